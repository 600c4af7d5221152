#pragma once

#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GPhysicalSpace.h"
#include "game/GWall.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"

#include <string>
#include <vector>

class GBubble;

// The headless presentation, made current for one test.
struct HeadlessPresentation {
    GHeadlessVisualSpace scene;
    GHeadlessShell shell;
};

// A game that records what the grid reports.
class RecordingGame : public GGame {
public:
    void ScoreBurstBubble(GBubble*) override { burst++; }
    void ScoreDroppedBubble(GBubble*) override { dropped++; }
    bool UpdateColours() override
    {
        colourChecks++;
        return true;
    }
    int burst = 0;
    int dropped = 0;
    int colourChecks = 0;
};

// Grids written as text, one string per row:
//   '.' empty, '0'..'5' plain colours, 'W' joker, 'K' black, 'R' rock,
//   bonus kinds in colour 0 unless a digit follows in the lower-case form:
//   'L' remove line, 'M' multiply score, 'F' finish level, 'H' show path,
//   'T' timer bomb, 'D' destroy colour, 'E' explode bombs, 'P' repaint,
//   'U' turtle, 'S' superman. Lower-case 'l','m',... take colour 1.
// The grid is left idle as after a level build.
GBubble* MakeFixtureBubble(char letter, GGrid* grid, GGame* game);
// New bubbles draw from colours (none: an empty list).
void FillGrid(GGrid& grid, GGame* game, const std::vector<std::string>& rows, std::vector<int>* colours = nullptr);
// The field as text in the same letters (bonus kinds as their upper-case letter).
std::vector<std::string> GridText(const GGrid& grid);

// A field of the rows' size at the start-up pitch with the game's four walls
// (the top one stops the shot, the others reflect it) and physics over it.
// Shared with the presentation's tests, which trace over it.
struct FixtureField {
    explicit FixtureField(const std::vector<std::string>& rows);
    FixtureField(const FixtureField&) = delete;
    FixtureField& operator=(const FixtureField&) = delete;

    RecordingGame game;
    GGrid grid;
    GWall wallRecords[4];
    GWall* walls[4] = {&wallRecords[0], &wallRecords[1], &wallRecords[2], &wallRecords[3]};
    GPhysicalSpace space{&grid, walls, 4};
};
