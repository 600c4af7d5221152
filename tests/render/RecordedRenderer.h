#pragma once

#include "FakeSurface.h"
#include "LogCapture.h"
#include "RecordingGL.h"
#include "render/OGLRenderer.h"
#include "render/ORenderStates.h"
#include "render/OVideoBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

// True when expected occurs in calls as a contiguous run.
inline bool ContainsRun(const Calls& calls, const Calls& expected)
{
    for (size_t start = 0; start + expected.size() <= calls.size(); ++start) {
        bool match = true;
        for (size_t i = 0; i < expected.size() && match; ++i) {
            match = calls[start + i] == expected[i];
        }
        if (match) {
            return true;
        }
    }
    return false;
}

inline std::string Dump(const Calls& calls)
{
    std::string text;
    for (const std::string& call : calls) {
        text += call + "\n";
    }
    return text;
}

// A renderer opened on a window without a system behind it; its calls are
// recorded, and the recording starts empty after the opening.
class RecordedRenderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingGL::Reset();
        Configure();
        ASSERT_TRUE(window.Create("test", "test", 64, 64, 0));
        renderer = std::make_unique<OGLRenderer>(RecordingGL::Table());
        ASSERT_TRUE(renderer->Open(&window, &request));
        opening = RecordingGL::Take();
    }
    void TearDown() override
    {
        renderer.reset();
        g_TextureNames.clear();
    }
    virtual void Configure() {}

    ORenderStates& States() { return *renderer->GetCurrentStates(); }

    LogCapture log;
    SurfaceWindow window;
    OVideoBuffer request;
    std::unique_ptr<OGLRenderer> renderer;
    Calls opening;
};

