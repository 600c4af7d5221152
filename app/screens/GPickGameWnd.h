#pragma once

#include "app/screens/GInterface.h"
#include "render/ODepthTest.h"
#include "scene/OText.h"

// The choice of game kind and start level: strategy or arcade, from the
// first level up to the highest one started in either kind. On a first start
// there is no way back to the menu.
class GPickGameWnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/pick_game.yrn";
    static constexpr int KEY_ESCAPE = 27;

    GPickGameWnd();
    ~GPickGameWnd() override;

    // False, with no buttons, when the scene file cannot be read.
    bool Init(GIScreenOwner* newOwner, int keep, int command);
    void ShowLevel();
    void Update(float dt) override;
    void Draw() override;
    void OnKeyDown(int key, bool* allow) override;
    void OnChildClick(OControl* child, int key, bool* allow) override;

    // Null on a first start.
    O3DButton* GetBack() const { return back; }
    O3DButton* GetStrategy() const { return strategy; }
    O3DButton* GetArcade() const { return arcade; }
    O3DButton* GetLevelUp() const { return levelUp; }
    O3DButton* GetLevelDown() const { return levelDown; }
    OText& GetLevelText() { return levelText; }
    int GetLevel() const { return level; }

private:
    O3DButton* back = nullptr;
    O3DButton* strategy = nullptr;
    O3DButton* arcade = nullptr;
    O3DButton* levelUp = nullptr;
    O3DButton* levelDown = nullptr;
    OText levelText;
    int level = 0;
    int highestLevel = 0;
    // Kept here: the renderer holds on to the state it is given.
    ODepthTest noDepth{1, 0};
};
