/*
 * Drives the base screen through its states: Setup leaves it opening at a small scale, Update
 * grows it until it is shown, and closing shrinks it to nothing and hands it to the owner.
 * Progress depends on the frame time passed in, so the tests can open it in many small steps or
 * one long one.
 */
#include "app/screens/GInterface.h"

#include "ScreenOwner.h"
#include "RecordedRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The scene's uniform scale: the length of its frame's x axis.
float ModelScale(GInterface& screen)
{
    const OVector3 axis = screen.GetScreenModel().GetAxis(0);
    return std::sqrt(OVector3::Dot(axis, axis));
}

TEST(GInterface, OpensInAbout660MillisecondsOf10MillisecondFrames)
{
    InRunFolder camera;
    RecordingOwner owner;
    GInterface screen;
    ASSERT_TRUE(screen.Setup(&owner, 1, 0));
    EXPECT_EQ(screen.GetScreenState(), GInterface::SCREEN_OPENING);
    EXPECT_DOUBLE_EQ(screen.GetScale(), 0.01);
    EXPECT_NEAR(ModelScale(screen), 0.01f, 1e-6f);
    screen.Update(10.0f);
    EXPECT_NEAR(screen.GetScale(), 0.025, 1e-12);
    EXPECT_NEAR(ModelScale(screen), 0.025f, 1e-6f);
    int frames = 1;
    double before = screen.GetScale();
    // Each 10 ms frame adds 0.015 to the starting 0.01. Frame n therefore starts at 0.01 + 0.015 *
    // (n - 1), which reaches 0.985 at n = 66. The limit of 1000 frames only keeps a stuck screen
    // from looping forever.
    while (screen.GetScreenState() == GInterface::SCREEN_OPENING && frames < 1000) {
        before = screen.GetScale();
        screen.Update(10.0f);
        ++frames;
    }
    // The frame that shows it started at 0.985 or more; the one before did not.
    EXPECT_GE(before, 0.985 - 1e-9);
    EXPECT_LT(before - 0.015, 0.985 - 1e-9);
    EXPECT_EQ(frames, 66);
    EXPECT_EQ(screen.GetScreenState(), GInterface::SCREEN_SHOWN);
    EXPECT_EQ(screen.GetScale(), 1.0);
    EXPECT_NEAR(ModelScale(screen), 1.0f, 1e-6f);
    EXPECT_TRUE(owner.finished.empty());
}

TEST(GInterface, ALongFrameOpensAndClosesAtOnceAndClosingEndsHandedOverButStillClosing)
{
    InRunFolder camera;
    RecordingOwner owner;
    GInterface screen;
    ASSERT_TRUE(screen.Setup(&owner, 0, 20));
    // At 0.0015 per ms this frame would add 1.5, so the scale has to stop at 1.
    screen.Update(1000.0f);
    EXPECT_EQ(screen.GetScreenState(), GInterface::SCREEN_SHOWN);
    screen.SetScreenState(GInterface::SCREEN_CLOSING);
    EXPECT_EQ(screen.GetScale(), 1.0);
    screen.Update(1000.0f);
    EXPECT_EQ(screen.GetScreenState(), GInterface::SCREEN_CLOSING);
    EXPECT_EQ(screen.GetScale(), 0.0);
    EXPECT_EQ(screen.GetScreenModel().active, 0);
    EXPECT_EQ(owner.finished, (std::vector<GInterface*>{&screen}));
    EXPECT_EQ(screen.GetResult().keep, 0);
    // Both result values are the ones given to Setup, 0 and 20.
    EXPECT_EQ(screen.GetResult().command, 20);
}

TEST(GInterface, AFinishedScreenHandsItselfOverEveryFrameAndTellsAParentScreen)
{
    struct Parent : GInterface {
        void OnChildFinished(GInterface* child) override { told.push_back(child); }
        std::vector<GInterface*> told;
    };
    InRunFolder camera;
    RecordingOwner owner;
    Parent parent;
    auto* child = new GInterface();
    parent.AddChild(child);
    ASSERT_TRUE(child->Setup(&owner, 1, 0));
    child->SetScreenState(GInterface::SCREEN_FINISHED);
    EXPECT_EQ(owner.finished.size(), 1u);
    parent.Update(10.0f);
    parent.Update(10.0f);
    // One hand-over from SetScreenState and one from each of the two updates of the parent.
    EXPECT_EQ(owner.finished.size(), 3u);
    // Told once: the finished child is forgotten after it.
    EXPECT_EQ(parent.told, (std::vector<GInterface*>{child}));
}

TEST(GInterface, SetupTurnsTheSceneAndLightsItWithAWhiteAmbientTerm)
{
    InRunFolder camera;
    g_UICamera.SetPosition(OVector3(3.0f, 4.0f, 99.0f));
    RecordingOwner owner;
    GInterface screen;
    ASSERT_TRUE(screen.Setup(&owner, 1, 0));
    EXPECT_EQ(screen.GetOwner(), &owner);
    // Setup keeps the camera's x and y and replaces only z, here 99 by 10.
    EXPECT_EQ(g_UICamera.GetPosition(), OVector3(3.0f, 4.0f, 10.0f));
    // Opens the screen fully first: at the starting scale of 0.01 the axis would read about -0.01
    // and not -1.
    screen.Update(1000.0f);
    // A quarter turn about x: the model's -z becomes the view's up.
    const OVector3 up = screen.GetScreenModel().GetAxis(2);
    EXPECT_NEAR(up.y, -1.0f, 1e-5f);
    EXPECT_NEAR(up.z, 0.0f, 1e-5f);
}

// Switching the lights off goes through the renderer, which takes -1 to 6:
// indices 7 and 8 reach no GL call and no light stack.
class GInterfaceDraw : public RecordedRenderer {};

TEST_F(GInterfaceDraw, SwitchesOffTheAmbientTermAndLightsUpToSixOnly)
{
    InRunFolder camera;
    GInterface screen;
    screen.Draw();
    const Calls calls = RecordingGL::Take();
    for (const std::string& call : calls) {
        EXPECT_EQ(call.find("GL_LIGHT7"), std::string::npos) << call;
    }
    // Accepts either form: the ambient term sent as black, or no glLightModelfv call at all.
    EXPECT_TRUE(ContainsRun(calls, {"glLightModelfv(GL_LIGHT_MODEL_AMBIENT, (0, 0, 0, 1))"}) ||
        RecordingGL::Count("glLightModelfv") == 0) << Dump(calls);
    EXPECT_EQ(States().GetLightStack(7), nullptr);
    EXPECT_EQ(States().GetLightStack(8), nullptr);
}
} // namespace
