/*
 * Checks the generated screen files both as raw data and through the screen windows that use them.
 * The ScreenData tests walk the manifest, read each scene and inspect its nodes, while the
 * ScreenRun tests open windows on the fixture's root and query their controls and the log. The
 * fixture tracks one open screen, so Close precedes each Open in the loops, and Show must run
 * before rectangles or hits are tested. g_Options is global state, which is why the tests that
 * change it assign a fresh GOptions at their end.
 */
#include "app/screens/GAreYouSureWnd.h"
#include "app/screens/GBonusInfoWnd.h"
#include "app/screens/GClosingWnd.h"
#include "app/screens/GHiScoreWnd.h"
#include "app/screens/GIntroWnd.h"
#include "app/screens/GHelpWnd.h"
#include "app/screens/GMenuWnd.h"
#include "app/screens/GOptionsWnd.h"
#include "app/screens/GPickGameWnd.h"
#include "app/GOptions.h"
#include "app/screens/GQuitTheGameWnd.h"
#include "app/screens/GTop10Wnd.h"

#include "LevelSet.h"
#include "Manifest.h"
#include "ScreenLayout.h"
#include "ScreenOwner.h"
#include "core/OChunkReader.h"
#include "core/OLog.h"
#include "core/OMatrix4.h"
#include "ui/O3DSlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
// The length test comes first because size() - 4 would wrap on a shorter name. "menu.yrn" has 8
// characters, so the comparison starts at 4, while a bare ".yrn" has exactly 4 and is refused. A
// file that lists no nodes is refused too, as there would be nothing to look up in it.
bool IsScreenFile(const MkFile& file)
{
    return file.gameName.size() > 4 && file.gameName.compare(file.gameName.size() - 4, 4, ".yrn") == 0
        && !file.nodes.empty();
}

// Each screen file of the manifest, read from the run folder as a screen
// reads it; the number of files.
int ForEachScreenScene(const std::function<void(const MkFile&, OGroupModel&)>& check)
{
    // Must live until the loop ends, since the manifest names are opened relative to the folder it
    // enters. Its destructor brings back the former folder and UI camera.
    InRunFolder run;
    EXPECT_TRUE(run.entered);
    int files = 0;
    for (const MkFile& file : MkManifest()) {
        if (!IsScreenFile(file)) {
            continue;
        }
        // Counted before the file is opened, so an unreadable one still counts and shows up as its
        // own failure, not as a low total.
        ++files;
        SCOPED_TRACE(file.gameName);
        OChunkReader reader;
        EXPECT_EQ(reader.Open(file.gameName), 1);
        OGroupModel scene;
        if (!scene.Read(reader, 0)) {
            ADD_FAILURE() << "unreadable";
            continue;
        }
        // A failed ASSERT inside the callback returns from that callback alone, so the remaining
        // files are still visited.
        check(file, scene);
    }
    return files;
}

TEST(ScreenData, EveryListedNodeIsInItsGeneratedFile)
{
    const int files = ForEachScreenScene([](const MkFile& file, OGroupModel& scene) {
        for (const MkNode& node : file.nodes) {
            EXPECT_TRUE(scene.FindModel(node.name.c_str())) << node.name << " (" << node.role << ")";
        }
    });
    // A lower bound, so that an empty or badly filtered manifest can't let the test pass without
    // looking at a file.
    EXPECT_GE(files, 5);
}

// A slider's thumb moves with the group it hangs in: posed at track times 0
// and 1, that group puts each of the thumb's looks at two distinct points.
TEST(ScreenData, EachSliderThumbsGroupMovesItBetweenTwoPoints)
{
    int thumbs = 0;
    ForEachScreenScene([&thumbs](const MkFile& file, OGroupModel& scene) {
        for (const MkNode& node : file.nodes) {
            const OPtr<OModel> look = scene.FindModel(node.name.c_str());
            // rfind with position 0 can match only at the start, which makes it a prefix test. A
            // node that isn't found is skipped here because the test above already reports it, and
            // that check has to precede look.Get(). Groups are skipped as well, leaving the drawn
            // looks.
            if (node.name.rfind("slider_", 0) != 0 || !look || dynamic_cast<OGroupModel*>(look.Get()) != nullptr) {
                continue;
            }
            ++thumbs;
            SCOPED_TRACE(node.name);
            auto* group = dynamic_cast<OGroupModel*>(look->parent);
            ASSERT_NE(group, nullptr);
            // The thumb needs a group of its own below the scene: were its parent the scene
            // itself, moving that parent would move everything in the file.
            ASSERT_NE(group, &scene);
            OVector3 at[2];
            for (int t = 0; t < 2; ++t) {
                // Start and end are the same time, so the group is posed at one moment instead of
                // running through a span.
                group->PlayRange(static_cast<float>(t), static_cast<float>(t), group->GetMaxTimeScale());
                OMatrix4 world;
                look->GetWorldMatrix(world);
                // Elements 12 to 14 hold the translation, so what is compared is the look's origin
                // in world space, with the group's pose included.
                at[t] = OVector3(world.m[12], world.m[13], world.m[14]);
            }
            EXPECT_GT((at[1] - at[0]).Length(), 1.0f);
        }
    });
    // Counts looks, not sliders, so a slider adds one for each of its looks.
    EXPECT_EQ(thumbs, 6);
}

// Each button's looks, one at a time, as the screen shows them after its
// set-up: the same non-empty rectangle, inside the 1024 x 768 view.
TEST_F(ScreenRun, EachButtonsThreeLooksGiveOneRectangleInsideTheView)
{
    // Each Open call returns a different window type. Wrapping them as functions that return the
    // common base lets one loop run them, and delays each opening until the previous screen is
    // closed.
    const std::function<GInterface*()> screens[] = {
        [this] { return Open<GMenuWnd>(); },
        [this] { return Open<GAreYouSureWnd>(); },
        [this] { return Open<GQuitTheGameWnd>(); },
        [this] { return Open<GClosingWnd>(); },
        [this] { return Open<GHelpWnd>(); },
        [this] { return Open<GTop10Wnd>(); },
        [this] { return Open<GHiScoreWnd>(); },
        [this] {
            // With its back button.
            g_Options.iFirstStart = false;
            // The option has to be set before this call, because Open runs Init at once.
            return Open<GPickGameWnd>();
        },
        [this] { return Open<GOptionsWnd>(); },
    };
    for (const auto& open : screens) {
        Close();
        GInterface* opened = open();
        Show();
        for (OControl* child : opened->GetChildren()) {
            // A slider by its thumb.
            auto* slider = dynamic_cast<O3DSlider*>(child);
            // A slider isn't measured itself; its thumb stands in for it. Every other child has to
            // be an O3DButton, and the assertion below fails on one that is neither instead of
            // passing over it.
            auto* button = slider != nullptr ? slider->GetThumb() : dynamic_cast<O3DButton*>(child);
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->GetShownModel() ? button->GetShownModel()->GetName() : "none");
            float rect[3][4] = {};
            // The 0 entry stands for the look at rest, which later serves as the reference for the
            // other two.
            const unsigned inputs[3] = {0, CTRL_HOVER, CTRL_PRESSED};
            for (int look = 0; look < 3; ++look) {
                // Both bits are cleared first so the looks never mix: without this, the pressed
                // pass would still carry the hover bit from the pass before it.
                button->SetState(CTRL_HOVER | CTRL_PRESSED, false);
                if (inputs[look] != 0) {
                    button->SetState(inputs[look], true);
                }
                const float r[4] = {button->x0, button->y0, button->x1, button->y1};
                std::copy(r, r + 4, rect[look]);
                EXPECT_LT(r[0], r[2]);
                EXPECT_LT(r[1], r[3]);
                EXPECT_GE(r[0], 0.0f);
                EXPECT_GE(r[1], 0.0f);
                EXPECT_LE(r[2], 1024.0f);
                EXPECT_LE(r[3], 768.0f);
            }
            for (int look = 1; look < 3; ++look) {
                for (int i = 0; i < 4; ++i) {
                    // Half a unit of tolerance per edge: left edges at 100.0 and 100.4 agree,
                    // 100.0 and 100.6 don't.
                    EXPECT_NEAR(rect[look][i], rect[0][i], 0.5f) << look;
                }
            }
            button->SetState(CTRL_HOVER | CTRL_PRESSED, false);
        }
    }
    g_Options = GOptions();
}

// The layout the end-to-end tests click by: each button's centre, as
// listed for its screen's file, hits that button once the screen is shown.
TEST_F(ScreenRun, LayoutCentresHitTheirControlsOnceTheScreenIsShown)
{
    std::vector<MkNodeCentre> layout;
    ASSERT_TRUE(MkScreenLayout(layout));
    // Returns a pointer into layout, valid as long as the vector isn't changed, or null when the
    // pair isn't listed. The window's file name goes through MkWrittenName so that it has the same
    // form as the names in the layout.
    const auto centreOf = [&layout](const char* gameName, const char* node) -> const MkNodeCentre* {
        for (const MkNodeCentre& centre : layout) {
            if (centre.file == MkWrittenName(gameName) && centre.node == node) {
                return &centre;
            }
        }
        return nullptr;
    };
    const std::pair<const char*, std::function<GInterface*()>> screens[] = {
        {GMenuWnd::FILE_NAME, [this] { return Open<GMenuWnd>(); }},
        {GAreYouSureWnd::FILE_NAME, [this] { return Open<GAreYouSureWnd>(); }},
        {GQuitTheGameWnd::FILE_NAME, [this] { return Open<GQuitTheGameWnd>(); }},
        {GClosingWnd::FILE_NAME, [this] { return Open<GClosingWnd>(); }},
        {GHelpWnd::FILE_NAME, [this] { return Open<GHelpWnd>(); }},
        {GTop10Wnd::FILE_NAME, [this] { return Open<GTop10Wnd>(); }},
        {GHiScoreWnd::FILE_NAME, [this] { return Open<GHiScoreWnd>(); }},
        {GPickGameWnd::FILE_NAME,
            [this] {
                g_Options.iFirstStart = false;
                return Open<GPickGameWnd>();
            }},
    };
    int checked = 0;
    for (const auto& [file, open] : screens) {
        SCOPED_TRACE(file);
        Close();
        GInterface* opened = open();
        Show();
        for (OControl* child : opened->GetChildren()) {
            auto* control = dynamic_cast<O3DButton*>(child);
            const OModel* shown = control != nullptr ? control->GetShownModel() : nullptr;
            // Comparing with the whole mask demands all its bits; a plain non-zero test would also
            // accept a control that has only some of them. Children that aren't buttons or show no
            // model are passed over, since they have no node name to look up.
            if (shown == nullptr || (child->GetState() & CTRL_HIT_MASK) != CTRL_HIT_MASK) {
                continue;
            }
            SCOPED_TRACE(shown->GetName());
            const MkNodeCentre* centre = centreOf(file, shown->GetName());
            // A clickable button without a listed centre is a failure, not a skip, as the
            // end-to-end tests couldn't reach it.
            ASSERT_NE(centre, nullptr);
            // The window counts y down, the controls up.
            EXPECT_EQ(opened->HitTest(centre->x, MK_LAYOUT_HEIGHT - 1 - centre->y), child)
                << centre->x << "," << centre->y;
            ++checked;
        }
    }
    // Keeps the skips above from emptying the test unnoticed.
    EXPECT_GE(checked, 20);
    g_Options = GOptions();
}

TEST_F(ScreenRun, EveryScreenInitsOnTheGeneratedDataWithoutALoggedError)
{
    // Taken as a baseline, so errors logged before this point don't count against the screens.
    const int errors = g_Log.GetErrorCount();
    const std::function<bool()> inits[] = {
        [this] { return OpenIntro() != nullptr; },
        [this] { return Open<GMenuWnd>() != nullptr; },
        [this] { return Open<GAreYouSureWnd>() != nullptr; },
        [this] { return Open<GQuitTheGameWnd>() != nullptr; },
        [this] { return Open<GClosingWnd>() != nullptr; },
        [this] { return Open<GHelpWnd>() != nullptr; },
        [this] { return Open<GTop10Wnd>() != nullptr; },
        [this] { return Open<GHiScoreWnd>() != nullptr; },
        // A first start, then a later opening.
        [this] { return Open<GPickGameWnd>() != nullptr; },
        [this] { return Open<GPickGameWnd>() != nullptr; },
        [this] { return Open<GOptionsWnd>() != nullptr; },
    };
    for (const auto& init : inits) {
        // Does nothing on the first pass, when no screen is open. The last screen is left to the
        // fixture's destructor.
        Close();
        EXPECT_TRUE(init());
    }
    EXPECT_EQ(g_Log.GetErrorCount(), errors);
    g_Options = GOptions();
}
} // namespace

namespace {
// Every bonus-information name the generated levels give opens its screen.
TEST_F(ScreenRun, EachBonusInfoOfTheLevelSetOpensWithItsBoxAndOk)
{
    const int errors = g_Log.GetErrorCount();
    const std::vector<std::string> names = LevelSetBonusInfoNames();
    EXPECT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(MkFindFile("data/" + name), nullptr);
        // A local window that is never added to the root, so it goes away at the end of each pass
        // and Close has no part in it. The fixture's Open can't be used because its Init call has
        // no place for the file name.
        GBonusInfoWnd info;
        ASSERT_TRUE(info.Init(&owner, 1, 0, name));
        EXPECT_EQ(info.GetChildren().size(), 2u);
        EXPECT_NE(info.GetOk()->GetShownModel(), nullptr);
    }
    EXPECT_EQ(g_Log.GetErrorCount(), errors);
}
} // namespace
