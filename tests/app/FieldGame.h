#pragma once

#include "app/visuals/GVBubble.h"
#include "game/GBubble.h"
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GRock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A game whose 9 × 12 grid holds plain bubbles of colour 0 and rocks in the
// listed cells (their visuals come from g_VisualSpace); it records the
// states it is sent to instead of entering them.
class FieldGame : public GGame {
public:
    void MakeGrid(const std::vector<int>& plain, const std::vector<int>& rocks = {})
    {
        grid = std::make_unique<GGrid>();
        grid->Create(this, &color_list, 9, 12, 9);
        for (int cell : plain) {
            Place(std::make_unique<GBubble>(0), cell);
        }
        for (int cell : rocks) {
            Place(GRock::Make(), cell);
        }
        grid->SetState(GRID_IDLE);
    }
    void SetState(int s) override { states.push_back(s); }
    GVBubble* VisualAt(int cell) const { return static_cast<GVBubble*>(grid->Cell(cell)->Visual()); }

    std::vector<int> states;

private:
    void Place(std::unique_ptr<GBubble> b, int cell)
    {
        const GVector2 centre = grid->CellCenter(cell);
        b->SetPosition(centre.x, centre.y);
        ASSERT_TRUE(grid->PlaceBubble(b, cell));
    }
};
