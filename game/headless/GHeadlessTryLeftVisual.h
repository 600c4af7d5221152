/*
 * Stores the row's size, count, visibility and place for reading back; nothing moves, so Update is
 * empty.
 */
#pragma once

#include "game/GIVTryLeft.h"

// The tries counter's row without models.
class GHeadlessTryLeftVisual final : public GIVTryLeft {
public:
    void Init(int n) override { size = n; }
    // Keeps one digit: 9 stays 9, 10 becomes 0.
    void SetCount(int n) override { count = n % 10; }
    void ShowAll() override { visible = true; }
    void HideAll() override
    {
        // ShowAll does not bring the count back; SetCount has to.
        count = -1;
        visible = false;
    }
    void SetPosition(double px, double py) override
    {
        x = px;
        y = py;
    }
    void Update(double) override {}
    void AddToScene() override { inScene = true; }
    void RemoveFromScene() override { inScene = false; }

    int size = 0;
    bool visible = true;
    bool inScene = false;
    double x = 0, y = 0;
};
