#include "ui/O3DEdit.h"

#include "RecordingControl.h"
#include "Events.h"
#include "ScreenFixture.h"
#include "scene/GlyphFixture.h"
#include "ui/O3DInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int HOME = 36;

// A screen that keeps Home for itself.
class ClaimingScreen : public RecordingGroup {
public:
    using RecordingGroup::RecordingGroup;
    void OnChildKeyDown(OControl* child, int key, bool* allow) override
    {
        RecordingGroup::OnChildKeyDown(child, key, allow);
        if (key == HOME) {
            *allow = false;
        }
    }
};

class O3DEditTest : public ScreenTest {
protected:
    O3DEditTest()
    {
        screen = new ClaimingScreen(&log, "screen");
        ui.AddChild(screen);
        field = new O3DEdit(&scene, "name_normal", nullptr, nullptr, "name_text");
        field->SetName("field");
        ok = new O3DButton(&scene, "next_normal", "next_active", nullptr, nullptr);
        ok->SetName("ok");
        screen->AddChild(field);
        screen->AddChild(ok);
        field->GetLabel()->glyphs = MakeGlyphTable("abcd ");
        field->SetText("abcd");
    }
    void Press(int key) { ::Press(ui, key); }
    void Type(int ch)
    {
        bool allow = true;
        ui.OnChar(ch, &allow);
        EXPECT_FALSE(allow); // never passed on as a default
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    std::vector<std::string> log;
    O3DInterface ui;
    ClaimingScreen* screen;
    O3DEdit* field;
    O3DButton* ok;
};

TEST_F(O3DEditTest, TheFocusShowsTheCursorAtTheEnd)
{
    OText* label = field->GetLabel();
    EXPECT_EQ(field->GetState() & EDIT_EDITABLE, EDIT_EDITABLE);
    EXPECT_FALSE(label->IsEditing());
    Press(9);
    ASSERT_EQ(ui.GetFocusedControl(), field);
    EXPECT_EQ(field->GetState() & EDIT_EDITING, EDIT_EDITING);
    EXPECT_TRUE(label->IsEditing());
    EXPECT_EQ(label->GetCursor(), 4);
    Press(9);
    EXPECT_EQ(ui.GetFocusedControl(), ok);
    EXPECT_EQ(field->GetState() & EDIT_EDITING, 0u);
    EXPECT_FALSE(label->IsEditing());

    // A field that is not editable takes the focus without the cursor.
    field->SetState(EDIT_EDITABLE, false);
    field->SetState(CTRL_FOCUS, true);
    EXPECT_FALSE(label->IsEditing());
}

TEST_F(O3DEditTest, EditingKeysStayInTheField)
{
    field->SetState(CTRL_FOCUS, true);
    OText* label = field->GetLabel();
    Press(37); // Left
    EXPECT_EQ(label->GetCursor(), 3);
    Press(8); // Backspace
    EXPECT_EQ(label->GetText(), "abd");
    EXPECT_EQ(label->GetCursor(), 2);
    Press(39); // Right
    EXPECT_EQ(label->GetCursor(), 3);
    Press(46); // Delete at the end: nothing
    EXPECT_EQ(label->GetText(), "abd");
    EXPECT_EQ(ui.GetFocusedControl(), field);
    EXPECT_EQ(field->GetState() & CTRL_PRESSED, 0u);

    // Space is typed through its character and clicks nothing.
    Press(32);
    Type(' ');
    EXPECT_EQ(label->GetText(), "abd ");
    Type('e'); // no glyph: refused
    EXPECT_EQ(label->GetText(), "abd ");
    EXPECT_FALSE(Logged("screen <field> click 32"));
    EXPECT_TRUE(Logged("screen <field> char 32")); // the screen saw it first

    // The screen's keys never reach the label.
    Press(HOME);
    EXPECT_EQ(label->GetCursor(), 4);

    Press(13); // Enter is not the field's
    EXPECT_TRUE(Logged("screen <field> click 13"));
    Press(40); // Down moves on
    EXPECT_EQ(ui.GetFocusedControl(), ok);
}
}
