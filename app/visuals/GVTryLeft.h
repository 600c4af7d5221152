#pragma once

#include "app/visuals/GVBubble.h"
#include "game/GIVTryLeft.h"
#include "game/GVector2.h"

#include <memory>
#include <vector>

// The tries left in the strategy game: a row of small plain bubbles on the
// water. The first `count` show; a change of the count bursts the ones beyond
// it and raises the missing ones. The bubbles float and draw as the scene's
// own bubble visuals.
class GVTryLeft : public GIVTryLeft {
public:
    static constexpr double BUBBLE_SIZE = 0.6;
    static constexpr double JITTER = 0.15;
    static constexpr int COUNT_LIMIT = 10;

    ~GVTryLeft() override;

    void Init(int n) override;
    void SetPosition(double x, double y) override;
    // The count is kept below 10 (the remainder keeps n's sign).
    void SetCount(int n) override;
    void ShowAll() override;
    void HideAll() override;
    void Update(double dt) override;
    void AddToScene() override;
    void RemoveFromScene() override;
    void RegisterBubbles();
    void UnregisterBubbles();

    std::vector<std::unique_ptr<GVBubble>> bubbles;
    bool shown = true;
    GVector2 position;
};
