/*
 * Checks a text store of keys, values and comments from parsing through typed access to saving.
 * Loading flattens nested sections into dotted keys and keeps each value as its source text; the
 * getters interpret that text only when asked, and the setters produce it. Saving rebuilds the
 * nesting from the dots, so a save followed by a load must give the same entries. A status shared
 * by these calls is 1 after a parse fault or a missing key, and the tests read it right after the
 * call they judge.
 */
#include "core/OKeyValueStore.h"

#include "platform/PRandom.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {
using Values = std::map<std::string, std::string>;

// Drops the comments so that a whole store can be compared with a literal map.
Values ValuesOf(const OKeyValueStore& store)
{
    Values values;
    for (const auto& [key, entry] : store.GetEntries()) {
        values[key] = entry.value;
    }
    return values;
}

// Entries read before a fault are kept, so each case states both the values and the status. Some
// texts end the parse early without counting as a fault.
TEST(OKeyValueStore, ParsesTheTextForms)
{
    struct Case {
        const char* name;
        std::string text;
        Values values;
        int status;
    };
    // A stray closing brace stops the parse with status 1, but a section still open at the end is
    // accepted. One brace closes a dotted name such as a.b as a whole, which puts y back at the
    // top level. Blanks before a value include line ends, so "a =" takes "b=1" from the next line
    // as its value. A line that starts with "=" ends the parse with status 0, and b after it is
    // not read. Braced lists lose the blanks and comments between their items.
    const Case cases[] = {
        {"empty", "", {}, 0},
        {"only blanks and comments", " \t// nothing here\n\n  // x=1\n", {}, 0},
        {"brace at top level", "a=1\n}\nb=2\n", {{"a", "1"}}, 1},
        {"unclosed section", "Sect = {\n\tx=1\n", {{"Sect.x", "1"}}, 0},
        {"nested sections", "A = { B = { x=1 } y=2 }\nz=-3\n",
         {{"A.B.x", "1"}, {"A.y", "2"}, {"z", "-3"}}, 0},
        {"dotted section name closes whole", "a.b = {\nx=1\n}\ny=2\n", {{"a.b.x", "1"}, {"y", "2"}}, 0},
        {"unclosed list", "a = [1 2\nb=3\n", {}, 1},
        {"list across lines", "a = [1 2\n3]\nb=2\n", {{"a", "[1 2\n3]"}, {"b", "2"}}, 0},
        {"escaped quote", "s=\"say \\\"hi\\\"\"\nb=1\n", {{"s", "\"say \\\"hi\\\"\""}, {"b", "1"}}, 0},
        {"quote after two backslashes ends", "s=\"a\\\\\" b=1\n", {{"s", "\"a\\\\\""}, {"b", "1"}}, 0},
        {"string across lines", "s=\"a\nb\"\n", {{"s", "\"a\nb\""}}, 0},
        {"unclosed string", "a=1\ns=\"abc\n", {{"a", "1"}}, 1},
        {"value on the next line", "a =\nb=1\n", {{"a", "b=1"}}, 0},
        {"braced list", "m = { [1 2] // x\n [3 4] }\nn=5\n", {{"m", "{[1 2][3 4]}"}, {"n", "5"}}, 0},
        {"unclosed braced list", "m = { [1 2]\n", {}, 1},
        {"CR is not a blank", "a=1\r\nb=2\r\n", {{"a", "1\r"}, {"b", "2\r"}}, 0},
        {"line starting with =", "a=1\n=2\nb=3\n", {{"a", "1"}}, 0},
        {"key without =", "a=1\nnext\nb=2\n", {{"a", "1"}}, 1},
        {"= at the end", "a=1\nb =  \n", {{"a", "1"}}, 1},
        {"token stops at brace", "S = {\nx=1}y=2\n", {{"S.x", "1"}, {"y", "2"}}, 0},
        {"later key replaces", "a=1\na=2\n", {{"a", "2"}}, 0},
        {"no final line end", "a=1", {{"a", "1"}}, 0},
    };
    for (const Case& c : cases) {
        OKeyValueStore store;
        store.LoadFromText(c.text.c_str());
        EXPECT_EQ(ValuesOf(store), c.values) << c.name;
        EXPECT_EQ(store.GetStatus(), c.status) << c.name;
    }
}

// A comment is the text after the "//", with its leading blank kept. One behind a section's
// opening brace is lost, while one behind the closing brace goes to the next key, here y, in place
// of that key's own.
TEST(OKeyValueStore, ReadsLineComments)
{
    OKeyValueStore store;
    store.LoadFromText("a=1   // one\n"
                       "S = {   // dropped with the section\n"
                       "\tx=2\n"
                       "}  // carried\n"
                       "y=3  // not read\n"
                       "z=4//\n"
                       "s=\"http://host\"\n");
    const auto& entries = store.GetEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.at("a").comment, " one");
    EXPECT_EQ(entries.at("S.x").comment, "");
    EXPECT_EQ(entries.at("y").comment, " carried");
    EXPECT_EQ(entries.at("z").comment, "");
    // The comment search does not respect quotes.
    EXPECT_EQ(entries.at("s").comment, "host\"");
    EXPECT_EQ(entries.at("s").value, "\"http://host\"");
}

// Each key takes the first "//" after it on its own line, however many keys share the line.
TEST(OKeyValueStore, LineCommentsOfKeysSharingALine)
{
    // The search starts behind the key and not behind its value. For q it therefore stops inside
    // the quoted string, while t and u, which come later, reach the "//" near the end of the line.
    // h shows that it does not go back to an earlier line.
    OKeyValueStore store;
    store.LoadFromText("a=1 b=2 // c\n"
                       "q=\"x//y\" t=1 u=2 // v // w\n"
                       "h=5\n");
    const auto& entries = store.GetEntries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries.at("a").comment, " c");
    EXPECT_EQ(entries.at("b").comment, " c");
    EXPECT_EQ(entries.at("q").comment, "y\" t=1 u=2 // v // w");
    EXPECT_EQ(entries.at("t").comment, " v // w");
    EXPECT_EQ(entries.at("u").comment, " v // w");
    EXPECT_EQ(entries.at("h").comment, "");
}

TEST(OKeyValueStore, ReloadReplacesEntries)
{
    OKeyValueStore store;
    store.LoadFromText("a=1\nb=2\n");
    store.LoadFromText("c=3\n");
    EXPECT_EQ(ValuesOf(store), (Values{{"c", "3"}}));
    store.Clear();
    EXPECT_TRUE(store.GetEntries().empty());
}

// Numbers are read from the front of the value text as far as they go: 12abc gives 12, and
// 0.250000 gives 0 as an integer. Only a lower-case 0x starts a hexadecimal number, so 0X1F gives
// 0. A value of 0xZZ returns the caller's default, yet the status stays 0 because the key exists.
TEST(OKeyValueStore, IntAndFloatGettersReadValuesOfAnyForm)
{
    OKeyValueStore store;
    store.LoadFromText("d=-12\nmixed=12abc\nhex=0x1F\nupper=0X1F\nbadhex=0xZZ\nbig=99999999999\n"
                       "fullhex=0xffffffff\nstr=\"7\"\nlist=[1 2]\nreal=0.250000\nhuge=1e39\nword=abc\n");
    struct IntCase {
        const char* key;
        int value;
    };
    // Decimal numbers stop at the largest int, but 0xffffffff wraps to -1. The quote in front of 7
    // is not a digit, so str gives 0.
    const IntCase ints[] = {{"d", -12},       {"mixed", 12}, {"hex", 31},      {"upper", 0},
                            {"badhex", 77},   {"big", INT_MAX}, {"fullhex", -1}, {"str", 0},
                            {"list", 0},      {"real", 0}};
    for (const IntCase& c : ints) {
        EXPECT_EQ(store.GetInt(c.key, 77), c.value) << c.key;
        EXPECT_EQ(store.GetStatus(), 0) << c.key;
    }
    EXPECT_EQ(store.GetInt("missing", 77), 77);
    EXPECT_EQ(store.GetStatus(), 1);

    EXPECT_FLOAT_EQ(store.GetFloat("real", 9.0f), 0.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("word", 9.0f), 0.0f);
    // 1e39 is beyond the largest float, about 3.4e38, and becomes infinity instead of failing.
    EXPECT_TRUE(std::isinf(store.GetFloat("huge", 9.0f)));
    // The missing key above had set the status to 1. A getter that finds its key sets it back to
    // 0.
    EXPECT_EQ(store.GetStatus(), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("missing", 9.0f), 9.0f);
    EXPECT_EQ(store.GetStatus(), 1);
}

TEST(OKeyValueStore, ListGettersCutItemsAtSeparators)
{
    OKeyValueStore store;
    // The literal is split after \xff because a hexadecimal escape takes in all the hex digits
    // that follow, and the 5 would become part of it.
    store.LoadFromText("plain=[3 0 12]\nempty=[]\nspaced=[  1   2 ]\nshort=x\n"
                       "controls=[\x01\x02 5 6]\nhigh=[\xff" "5]\ncomma=[1,2,,3]\nreals=[0.5 -1.5]\n");
    struct Case {
        const char* key;
        char separator;
        std::vector<int> ints;
        std::vector<float> floats;
    };
    // Runs of separators yield no empty items: [1,2,,3] has three. The integer reader cuts
    // fractions towards zero, so -1.5 gives -1. A value too short to be a list counts as an empty
    // one.
    const Case cases[] = {
        {"plain", ' ', {3, 0, 12}, {3, 0, 12}},
        {"empty", ' ', {}, {}},
        {"spaced", ' ', {1, 2}, {1, 2}},
        {"short", ' ', {}, {}},
        // Only the integer reader skips control bytes before the first item.
        {"controls", ' ', {5, 6}, {0, 5, 6}},
        {"high", ' ', {5}, {0}},
        {"comma", ',', {1, 2, 3}, {1, 2, 3}},
        {"reals", ' ', {0, -1}, {0.5f, -1.5f}},
    };
    for (const Case& c : cases) {
        int count = -1;
        std::unique_ptr<int[]> ints = store.GetIntList(c.key, count, c.separator);
        // An empty list still returns an array. A null result means that the key is missing, and
        // the count is then set to 0.
        ASSERT_NE(ints, nullptr) << c.key;
        EXPECT_EQ(std::vector<int>(ints.get(), ints.get() + count), c.ints) << c.key;
        std::unique_ptr<float[]> floats = store.GetFloatList(c.key, count, c.separator);
        ASSERT_NE(floats, nullptr) << c.key;
        EXPECT_EQ(std::vector<float>(floats.get(), floats.get() + count), c.floats) << c.key;
        EXPECT_EQ(store.GetStatus(), 0) << c.key;
    }
    int count = -1;
    EXPECT_EQ(store.GetIntList("missing", count, ' '), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(store.GetStatus(), 1);
    count = -1;
    EXPECT_EQ(store.GetFloatList("missing", count, ' '), nullptr);
    EXPECT_EQ(count, 0);
}

// An unknown escape such as \q keeps its backslash. An escaped zero byte ends the text for readers
// of the char pointer, while the std::string form carries all five bytes.
TEST(OKeyValueStore, StringGettersDecodeEscapes)
{
    OKeyValueStore store;
    store.LoadFromText("s=\"a\\nb\\tc\\\"d\\\\e\\qf\"\nnul=\"ab\\0cd\"\nbare=x\n");
    EXPECT_EQ(store.GetStdString("s", ""), "a\nb\tc\"d\\e\\qf");
    EXPECT_STREQ(store.GetString("s", "").get(), "a\nb\tc\"d\\e\\qf");
    EXPECT_STREQ(store.GetString("nul", "").get(), "ab");
    EXPECT_EQ(store.GetStdString("nul", ""), std::string("ab\0cd", 5));
    // A value without quotes is found but is not a string, so the result is empty and not the
    // default.
    EXPECT_EQ(store.GetStdString("bare", "d"), "");
    EXPECT_EQ(store.GetStatus(), 0);

    EXPECT_STREQ(store.GetString("missing", "dflt").get(), "dflt");
    EXPECT_EQ(store.GetStatus(), 1);
    // A null default is turned into an empty string, so the returned pointer can be read without a
    // check.
    EXPECT_STREQ(store.GetString("missing", nullptr).get(), "");
    EXPECT_EQ(store.GetStdString("missing", "dflt"), "dflt");
    EXPECT_EQ(store.GetStatus(), 1);
}

// Hexadecimal values are written without a 0x prefix, and floats with six decimals, which turns
// 1e-7 into 0.000000. A carriage return in a string is stored as it is, unlike a tab or line feed.
TEST(OKeyValueStore, SettersWriteTheValueText)
{
    OKeyValueStore store;
    const int three[] = {3, 0, -12};
    store.SetInt("i", -12, "");
    store.SetInt("h", 255, "", true);
    store.SetInt("n", -1, "", true);
    store.SetFloat("f", 0.25f, "");
    store.SetFloat("tiny", 1e-7f, "");
    store.SetIntList("l", three, 3, "c", ' ');
    // With a count of 0 the array may be null, and a null comment is accepted too.
    store.SetIntList("e", nullptr, 0, nullptr, ' ');
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop.
    store.SetString("s", std::string("q\"t\tl\nz\0b\\\r", 11), "");
    EXPECT_EQ(ValuesOf(store), (Values{{"i", "-12"},
                                       {"h", "ff"},
                                       {"n", "ffffffff"},
                                       {"f", "0.250000"},
                                       {"tiny", "0.000000"},
                                       {"l", "[3 0 -12]"},
                                       {"e", "[]"},
                                       {"s", "\"q\\\"t\\tl\\nz\\0b\\\\\r\""}}));
    EXPECT_EQ(store.GetEntries().at("l").comment, "c");
    int count = -1;
    EXPECT_NE(store.GetIntList("e", count, ' '), nullptr);
    EXPECT_EQ(count, 0);

    // Setters replace the comment and leave the status alone.
    store.GetInt("missing", 0);
    store.SetInt("l", 1, "");
    EXPECT_EQ(store.GetEntries().at("l").comment, "");
    EXPECT_EQ(store.GetStatus(), 1);
}

// GameKind starts with Game, but a K follows where the dot has to be. The prefix may bring its own
// dot, and an empty prefix matches nothing.
TEST(OKeyValueStore, HasSectionNeedsADotAfterThePrefix)
{
    OKeyValueStore store;
    store.SetInt("GameKind", 1, "");
    EXPECT_FALSE(store.HasSection("Game"));
    store.SetInt("Game.Score", 1, "");
    EXPECT_TRUE(store.HasSection("Game"));
    EXPECT_TRUE(store.HasSection("Game."));
    EXPECT_FALSE(store.HasSection(""));
    EXPECT_FALSE(store.HasSection("Gam"));
}

// Entries come out in byte order of their full keys, so capitals precede small letters and iLevel
// follows Other. Neighbours with a common prefix share one section.
TEST(OKeyValueStore, SavesNestedSectionsWithTabs)
{
    OKeyValueStore store;
    EXPECT_EQ(store.SaveToText(), "");
    store.SetInt("Game.Grid.W", 8, "");
    store.SetInt("Game.Score", 100, "");
    store.SetInt("iLevel", 2, " start level");
    store.SetInt("Other.Deep.Er.x", 1, "");
    store.GetInt("missing", 0);
    const std::string text = store.SaveToText();
    // The getter just before the save had set the status to 1; saving resets it.
    EXPECT_EQ(store.GetStatus(), 0);
    EXPECT_EQ(text, "Game = {\n"
                    "\tGrid = {\n"
                    "\t\tW=8\n"
                    "\t}\n"
                    "\tScore=100\n"
                    "}\n"
                    "Other = {\n"
                    "\tDeep = {\n"
                    "\t\tEr = {\n"
                    "\t\t\tx=1\n"
                    "\t\t}\n"
                    "\t}\n"
                    "}\n"
                    "iLevel=2            // start level\n");
    OKeyValueStore again;
    again.LoadFromText(text.c_str());
    EXPECT_EQ(again.GetStatus(), 0);
    EXPECT_EQ(ValuesOf(again), ValuesOf(store));
    EXPECT_EQ(again.GetEntries().at("iLevel").comment, " start level");
}

// The letters contain no dot, so only the caller decides how deep a key is nested.
std::string RandomName()
{
    static const char letters[] = "abcABC_019xyz";
    std::string name;
    int length = 1 + PRandom() % 4;
    for (int i = 0; i < length; ++i) {
        // The array size counts the closing zero byte, which must not be drawn.
        name += letters[PRandom() % (sizeof(letters) - 1)];
    }
    return name;
}

// Builds a store from random keys, values and comments, then checks that its saved text loads back
// to equal entries. The fixed seed makes each run build the same document, so a failure can be
// repeated.
TEST(OKeyValueStore, GeneratedDocumentSurvivesSaveAndLoad)
{
    PSeedRandom(1234);
    OKeyValueStore store;
    std::map<std::string, std::string> strings;
    for (int i = 0; i < 400; ++i) {
        std::string key = RandomName();
        for (int depth = PRandom() % 4; depth > 0; --depth) {
            key += "." + RandomName();
        }
        std::string comment;
        if (PRandom() % 2 == 0) {
            for (int n = PRandom() % 12; n > 0; --n) {
                // Draws from the 95 printable characters, blank to tilde. A line end would cut the
                // comment short when it is read back.
                comment += static_cast<char>(' ' + PRandom() % 95);
            }
        }
        // Short names repeat, and a later value replaces an earlier one. If the new value is not a
        // string, the old expected string must be gone.
        strings.erase(key);
        switch (PRandom() % 4) {
        // Subtracting 16384 gives both signs: a draw of 16383 makes the first part -65536.
        case 0: store.SetInt(key.c_str(), (PRandom() - 16384) * 65536 + PRandom(), comment.c_str()); break;
        case 1: store.SetFloat(key.c_str(), static_cast<float>(PRandom()) / 7.0f, comment.c_str()); break;
        case 2: {
            int values[5];
            int count = PRandom() % 6;
            // All five slots are filled even when fewer are used, so the array never holds unset
            // numbers.
            for (int& v : values) {
                v = PRandom() - 16000;
            }
            store.SetIntList(key.c_str(), values, count, comment.c_str(), ' ');
            break;
        }
        default: {
            // Any byte but "/": a "//" inside a string would be taken for a comment.
            std::string value;
            for (int n = PRandom() % 20; n > 0; --n) {
                char c = static_cast<char>(PRandom() % 256);
                value += c == '/' ? '!' : c;
            }
            store.SetString(key.c_str(), value, comment.c_str());
            strings[key] = value;
            break;
        }
        }
    }
    OKeyValueStore again;
    // Loading stops at the first zero byte. This works only because strings are saved with their
    // zero bytes escaped.
    again.LoadFromText(store.SaveToText().c_str());
    EXPECT_EQ(again.GetStatus(), 0);
    // With equal counts and each key found by at(), which throws for a missing one, the two stores
    // hold the same keys.
    ASSERT_EQ(again.GetEntries().size(), store.GetEntries().size());
    for (const auto& [key, entry] : store.GetEntries()) {
        const OKeyValueStore::Entry& read = again.GetEntries().at(key);
        EXPECT_EQ(read.value, entry.value) << key;
        EXPECT_EQ(read.comment, entry.comment) << key;
    }
    // Comparing values proves only that the escaped text survived; this also decodes it back to
    // the original bytes.
    for (const auto& [key, value] : strings) {
        EXPECT_EQ(again.GetStdString(key.c_str(), "?"), value) << key;
    }
}
}
