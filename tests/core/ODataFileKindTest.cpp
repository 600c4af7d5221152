/*
 * Checks that a data file's kind is found from the last part of its path, in either letter case
 * and with either slash, and that unknown names give null.
 */
#include "core/ODataFileKind.h"

#include <gtest/gtest.h>
#include <string>

namespace {
TEST(ODataFileKind, KindsFollowTheFileName)
{
    struct Case {
        const char* path;
        const char* kind; // null: none
    };
    // mytop.dat ends in top.dat and game.sav.bak begins with game.sav, yet neither has a kind: the
    // whole file name must match.
    const Case cases[] = {
        {"DATA/bubbles.cfg", "config"}, {"data\\BUBBLES.CFG", "config"}, {"build/run/DATA/bubbles.cfg", "config"},
        {"game.sav", "save"},           {"./x/TMP.SAV", "save"},         {"Options.dat", "options"},
        {"top.dat", "top"},             {"mytop.dat", nullptr},          {"game.sav.bak", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const ODataFileKind* kind = FindDataFileKind(c.path);
        if (c.kind == nullptr) {
            EXPECT_EQ(kind, nullptr) << c.path;
        } else {
            ASSERT_NE(kind, nullptr) << c.path;
            EXPECT_STREQ(kind->name, c.kind) << c.path;
        }
    }
    EXPECT_EQ(FindDataFileKindByName("nothing"), nullptr);
    for (const ODataFileKind& kind : DataFileKinds()) {
        EXPECT_EQ(std::string(kind.key).size(), 8u) << kind.name;
    }
}
}
