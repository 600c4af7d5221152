/*
 * Declares a score holder that owns its text visual and cannot be copied.
 */
#pragma once

#include "game/GVector2.h"

#include <memory>

class GIVScore;

// One game's score and the text that shows it.
class GScoreCounter {
public:
    GScoreCounter();
    // Defined in the .cpp, because unique_ptr needs the complete GIVScore to delete it.
    ~GScoreCounter();

    GScoreCounter(const GScoreCounter&) = delete;
    GScoreCounter& operator=(const GScoreCounter&) = delete;

    void Create();
    void SetValue(int n);
    void Reset() { SetValue(0); }
    void SetSniperMode(bool sniper);
    void AddToScene();
    void SetPosition(const GVector2& at);
    int GetValue() const { return value; }
    // Null until Create; the counter keeps ownership.
    GIVScore* Visual() const { return text.get(); }

private:
    std::unique_ptr<GIVScore> text;
    int value = 0;
};
