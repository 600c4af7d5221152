#pragma once

#include "app/screens/GInterface.h"

// The help: five pages in one scene, paged with two arrows and three tabs,
// closed with OK, Space, Enter or Escape. It never asks for a command.
class GHelpWnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/help.yrn";
    static constexpr int PAGES = 5;
    static constexpr int KEY_SPACE = 32;
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_ESCAPE = 27;
    static const char* const PAGE_NODES[PAGES];

    // False, with no buttons, when the scene file cannot be read. A missing
    // page or arrow node is logged once and left out of the paging.
    bool Init(GIScreenOwner* newOwner, int keep, int command);
    void ShowPage();
    void OnKeyDown(int key, bool* allow) override;
    void OnChildClick(OControl* child, int key, bool* allow) override;

    int GetPage() const { return page; }
    O3DButton* GetOk() const { return ok; }
    O3DButton* GetUp() const { return up; }
    O3DButton* GetDown() const { return down; }
    O3DButton* GetBonusesTab() const { return bonusesTab; }
    O3DButton* GetModesTab() const { return modesTab; }
    O3DButton* GetLegendTab() const { return legendTab; }

private:
    void Close();

    O3DButton* ok = nullptr;
    O3DButton* up = nullptr;
    O3DButton* down = nullptr;
    O3DButton* bonusesTab = nullptr;
    O3DButton* modesTab = nullptr;
    O3DButton* legendTab = nullptr;
    // The scene's nodes, held by the scene; null when it lacks one.
    OModel* pages[PAGES] = {};
    OModel* upNode = nullptr;
    OModel* downNode = nullptr;
    int page = 0;
};
