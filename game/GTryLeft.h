#pragma once

#include <memory>

class GIVTryLeft;
class OKeyValueStore;

// The shots the player may still waste before rows are pushed in (strategy game).
class GTryLeft {
public:
    // Counts outside this are refused on load: the row shows the count mod 10
    // and would build that many bubbles.
    static constexpr int MAX_TRIES = 9;

    GTryLeft();
    virtual ~GTryLeft();

    GTryLeft(const GTryLeft&) = delete;
    GTryLeft& operator=(const GTryLeft&) = delete;

    virtual void Update(double dt);
    virtual void Save(OKeyValueStore& store, const char* prefix) const;
    [[nodiscard]] virtual bool Load(OKeyValueStore& store, const char* prefix);

    // n is clamped to 0..MAX_TRIES.
    bool Init(int n);
    // False when the tries ran out and the counter wrapped: rows are to be pushed in.
    bool UseTry();
    void ResetTries();
    void SetOriginalMaxTryLeft(int n) { OriginalMaxTryLeft = n; }
    void Show();
    void Hide();
    void SetPosition(double x, double y);
    void AddToScene();
    void RemoveFromScene();

    int GetTryLeft() const { return TryLeft; }
    int GetMaxTryLeft() const { return MaxTryLeft; }
    int GetOriginalMaxTryLeft() const { return OriginalMaxTryLeft; }
    GIVTryLeft* Visual() const { return visual.get(); }

    static int ClampTries(int n) { return n < 0 ? 0 : (n > MAX_TRIES ? MAX_TRIES : n); }

private:
    void ShowCounts();

    std::unique_ptr<GIVTryLeft> visual;
    int TryLeft = 0;
    int MaxTryLeft = 0;
    int OriginalMaxTryLeft = 0;
};
