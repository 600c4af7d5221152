#pragma once

// What the rules see of the tries counter's row of bubbles.
class GIVTryLeft {
public:
    virtual ~GIVTryLeft() = default;

    int count = 0;   // shown count
    int maximum = 0;

    virtual void Init(int n) = 0;
    virtual void SetCount(int n) = 0;
    virtual void ShowAll() = 0;
    virtual void HideAll() = 0;
    virtual void SetPosition(double x, double y) = 0;
    virtual void Update(double dt) = 0;
    virtual void AddToScene() = 0;
    virtual void RemoveFromScene() = 0;
};
