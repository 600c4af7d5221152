#pragma once

#include <memory>

class GIVTryLeft;
class OKeyValueStore;

// The shots the player may still waste in the strategy game before rows are
// pushed in. Each wrap shrinks the maximum by one; below 0 it starts over.
class GTryLeft {
public:
    // A count read from a level or a save is kept to what the row can show.
    static constexpr int MAX_TRIES = 9;

    GTryLeft();
    virtual ~GTryLeft();

    GTryLeft(const GTryLeft&) = delete;
    GTryLeft& operator=(const GTryLeft&) = delete;

    virtual void Update(double dt);
    virtual void Save(OKeyValueStore& store, const char* prefix) const;
    // False at the first missing key; the fields read before it stay changed.
    [[nodiscard]] virtual bool Load(OKeyValueStore& store, const char* prefix);

    bool Init(int n);
    // False when the tries ran out and rows are to be pushed in.
    bool UseTry();
    void ResetTries();
    void SetOriginalMaxTryLeft(int n);
    void Show();
    void Hide();
    void SetPosition(double x, double y);
    void AddToScene();
    void RemoveFromScene();

    int GetTryLeft() const { return TryLeft; }
    int GetMaxTryLeft() const { return MaxTryLeft; }
    int GetOriginalMaxTryLeft() const { return OriginalMaxTryLeft; }
    GIVTryLeft* Visual() const { return visual.get(); }

private:
    void ShowCounts();

    std::unique_ptr<GIVTryLeft> visual;
    int TryLeft = 0;
    int MaxTryLeft = 0;
    int OriginalMaxTryLeft = 0;
};
