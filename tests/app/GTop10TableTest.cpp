/*
 * Checks the score table on three levels: in memory, through the encrypted file top.dat, and
 * through the accessor that picks a table for a kind. Most tests build a table with TableOf, act
 * on it and compare RowsOf with a complete list of expected rows, so a change in an unrelated row
 * also fails. The file tests make a TempFolder first, because Save and Load work on the relative
 * name top.dat, which both kinds share. The last test takes away write access to that folder and
 * runs the saves in a child process, so the parent keeps its own rights.
 */
#include "app/GTop10Table.h"

#include "app/GOptions.h"
#include "core/OEncryptedFile.h"
#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using Rows = std::vector<std::pair<std::string, int>>;

// Reads every row through the accessors, unused ones included, so one comparison covers names,
// scores, order and padding.
Rows RowsOf(const GTop10Table& table)
{
    Rows rows;
    for (int row = 0; row < GTop10Table::ROWS; ++row) {
        rows.emplace_back(table.Name(row), table.Score(row));
    }
    return rows;
}

// Fills a table through Insert, so the rows obey its rules: a score that does not qualify, such as
// 0, fails the expectation here. List rows from best to worst if the result is to match the list.
GTop10Table TableOf(const Rows& rows)
{
    GTop10Table table;
    for (const auto& [name, score] : rows) {
        // Insert takes the name by reference and may shorten it, so it gets a copy and the
        // caller's list stays as it was.
        std::string copy = name;
        EXPECT_GE(table.Insert(copy, score), 0) << name;
    }
    return table;
}

Rows EmptyRows(const std::string& name)
{
    return Rows(GTop10Table::ROWS, {name, 0});
}

// The keys of top.dat as its text holds them.
std::vector<std::string> KeysOfFile()
{
    std::string text;
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns one.
    EXPECT_TRUE(ReadEncryptedFile("top.dat", text, "PLUVIRAX"));
    OKeyValueStore store;
    store.LoadFromText(text.c_str());
    std::vector<std::string> keys;
    for (const auto& entry : store.GetEntries()) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Builds the keys Save writes for one kind, sorted as text to match the order KeysOfFile gives:
// top0.name0 to top0.name9, then top0.score0 to top0.score9.
std::vector<std::string> KeysOfKind(int kind)
{
    std::vector<std::string> keys;
    for (int row = 0; row < GTop10Table::ROWS; ++row) {
        keys.push_back("top" + std::to_string(kind) + ".name" + std::to_string(row));
        keys.push_back("top" + std::to_string(kind) + ".score" + std::to_string(row));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(GTop10Table, QualifiesAnswersWhatInsertDoes)
{
    GTop10Table fresh;
    EXPECT_EQ(RowsOf(fresh), EmptyRows("Leer"));
    EXPECT_TRUE(fresh.Qualifies(1));
    std::string name = "first";
    EXPECT_EQ(fresh.Insert(name, 1), 0);

    // Equal scores stay above the new one.
    GTop10Table table = TableOf({{"a", 500}, {"b", 400}, {"c", 400}, {"d", 300}});
    name = "e";
    EXPECT_EQ(table.Insert(name, 400), 3);
    Rows expected = {{"a", 500}, {"b", 400}, {"c", 400}, {"e", 400}, {"d", 300}};
    // Four inserts and "e" make five rows; the padding turns the list into a full table for the
    // comparison.
    expected.resize(GTop10Table::ROWS, {"Leer", 0});
    EXPECT_EQ(RowsOf(table), expected);

    Rows full;
    for (int row = 0; row < GTop10Table::ROWS; ++row) {
        // Scores run from 1000 down to 100 in the last row, so 100 only ties with it and is
        // refused, while 101 takes row 9.
        full.emplace_back("row" + std::to_string(row), 1000 - 100 * row);
    }
    const GTop10Table fullTable = TableOf(full);
    struct Case {
        int score;
        bool qualifies;
        int row;
    };
    for (const Case& c : {Case{99, false, -1}, Case{100, false, -1}, Case{101, true, 9}, Case{0, false, -1},
                          Case{-5, false, -1}, Case{1001, true, 0}}) {
        // Each case starts from its own copy, since a successful Insert would shift the rows for
        // the next one.
        GTop10Table t = fullTable;
        EXPECT_EQ(t.Qualifies(c.score), c.qualifies) << c.score;
        std::string newName = "new";
        EXPECT_EQ(t.Insert(newName, c.score), c.row) << c.score;
        Rows after = full;
        if (c.row >= 0) {
            // Models the insert on the plain list: 1001 goes in at row 0, everything moves down
            // one and the old last row drops out.
            after.insert(after.begin() + c.row, {"new", c.score});
            after.pop_back();
        }
        EXPECT_EQ(RowsOf(t), after) << c.score;
    }
}

TEST(GTop10Table, InsertCutsLongNamesAndNamesEmptyOnes)
{
    GTop10Table table;
    const std::string forty(40, 'x');
    std::string name = forty;
    EXPECT_EQ(table.Insert(name, 0), -1);
    EXPECT_EQ(name, forty) << "a score of 0 leaves the name alone";

    EXPECT_EQ(table.Insert(name, 50), 0);
    // The cut to 29 characters is written back to the caller's string, not just stored in the
    // table.
    EXPECT_EQ(name, std::string(29, 'x'));
    EXPECT_EQ(table.Name(0), name);

    std::string empty;
    // The substitute name goes into the table only; unlike the cut, it is not written back.
    EXPECT_EQ(table.Insert(empty, 20), 1);
    EXPECT_EQ(table.Name(1), "Ohne Namen");
    EXPECT_EQ(empty, "");

    table.Clear();
    EXPECT_EQ(RowsOf(table), EmptyRows("Leer"));
}

TEST(GTop10Table, BothKindsShareTheFile)
{
    TempFolder folder;
    // A quote, a backslash and percent signs would break a save that did not escape its text or
    // that used the name as a format string. The later Load(0) must return the name unchanged.
    const GTop10Table strategy = TableOf({{"quote \" back \\ per %s %d", 300}, {"b", 200}});
    const GTop10Table arcade = TableOf({{"c", 70}, {"d", 60}, {"e", 50}});

    // With no readable file a save holds only its own kind.
    folder.Write("top.dat", "damaged");
    ASSERT_TRUE(strategy.Save(0));
    EXPECT_EQ(KeysOfFile(), KeysOfKind(0));

    GTop10Table loaded;
    // Load succeeds because the file itself is readable, even though it holds no row of kind 1.
    ASSERT_TRUE(loaded.Load(1));
    EXPECT_EQ(RowsOf(loaded), EmptyRows("")) << "missing rows are empty, not \"Leer\"";

    ASSERT_TRUE(arcade.Save(1));
    // Saving kind 1 must keep the rows of kind 0. Keys of kind 0 sort before those of kind 1, so
    // appending keeps the list in file order.
    std::vector<std::string> all = KeysOfKind(0);
    for (const std::string& key : KeysOfKind(1)) {
        all.push_back(key);
    }
    EXPECT_EQ(KeysOfFile(), all);
    ASSERT_TRUE(loaded.Load(0));
    EXPECT_EQ(RowsOf(loaded), RowsOf(strategy));
    ASSERT_TRUE(loaded.Load(1));
    EXPECT_EQ(RowsOf(loaded), RowsOf(arcade));
}

TEST(GTop10Table, LoadTakesTheRowsAsTheFileHasThem)
{
    TempFolder folder;
    // These rows could not come from Insert: the name is too long, 5 stands above 50, and row 2
    // has a score but no name. Load cuts the name to 29 characters but neither sorts nor fills in
    // a name.
    const std::string text = "top0.name0=\"" + std::string(35, 'n') +
                             "\"\ntop0.score0=5\ntop0.name1=\"second\"\ntop0.score1=50\ntop0.score2=7\n";
    ASSERT_TRUE(WriteEncryptedFile("top.dat", text, "PLUVIRAX"));
    GTop10Table table;
    ASSERT_TRUE(table.Load(0));
    Rows expected = {{std::string(29, 'n'), 5}, {"second", 50}, {"", 7}};
    expected.resize(GTop10Table::ROWS, {"", 0});
    EXPECT_EQ(RowsOf(table), expected);

    // A damaged or missing file clears the table.
    std::string bytes = folder.Read("top.dat");
    // One flipped bit is enough to make the whole file count as damaged.
    bytes[3] = static_cast<char>(bytes[3] ^ 0x40);
    folder.Write("top.dat", bytes);
    EXPECT_FALSE(table.Load(0));
    EXPECT_EQ(RowsOf(table), EmptyRows("Leer"));
    std::remove("top.dat");
    // Puts a row in again, so that the clearing done by the next failed Load can be seen.
    table = TableOf({{"x", 1}});
    EXPECT_FALSE(table.Load(1));
    EXPECT_EQ(RowsOf(table), EmptyRows("Leer"));
}

TEST(GTop10Table, TheAccessorKeepsKindsInsideTheTables)
{
    struct Case {
        int kind;
        int table;
        int errors;
    };
    // Kinds 0 and 1 get their own table without an error. Other values log one error and get table
    // 1.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 1, 1}, Case{-1, 1, 1}, Case{7, 1, 1}}) {
        // The log is global and may already hold errors, so only the increase is compared.
        const int before = g_Log.GetErrorCount();
        EXPECT_EQ(&Top10TableOfKind(c.kind), &g_Top10Tables[c.table]) << c.kind;
        EXPECT_EQ(g_Log.GetErrorCount() - before, c.errors) << c.kind;
    }
}

// The exit code of body run in a child process that may not write into the
// current folder (root writes anywhere, so a root parent's child runs as nobody).
int ExitCodeWithoutWriteAccess(const std::function<int()>& body)
{
    const uid_t NOBODY = 65534;
    // Results of -1 mean the setup failed or the child did not exit normally; 100 means it could
    // not give up root.
    if (chmod(".", 0555) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(NOBODY) != 0) {
            _exit(100);
        }
        // _exit skips the exit handlers and stream buffers inherited from the parent, which would
        // otherwise run or be written twice.
        _exit(body());
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    // Restored even when the fork or the wait failed, so the folder can be changed again.
    chmod(".", 0755);
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts the lines that hold both texts. An empty text is found in every line and so sets no
// condition.
int CountLines(const std::string& text, const std::string& a, const std::string& b)
{
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    }
    return count;
}

TEST(GTop10Table, SavesIntoAFolderThatCannotBeWrittenFailAndKeepTheOldFiles)
{
    TempFolder folder;
    ASSERT_TRUE(GOptions().Save());
    ASSERT_TRUE(TableOf({{"old", 10}}).Save(1));
    const std::string options = folder.Read("options.dat");
    const std::string top = folder.Read("top.dat");

    // The log writes into this folder through a file it opened before.
    g_Log.Close();
    g_Log.EnsureOpen();
    // Only the exit code comes back from the child, so each failed save sets its own bit: 1 for
    // the options, 2 for the table, 3 for both. The changed level and the new row make the data
    // differ from the old files.
    const int failed = ExitCodeWithoutWriteAccess([] {
        GOptions changed;
        changed.iLevel = 9;
        const GTop10Table table = TableOf({{"new", 20}});
        return (changed.Save() ? 0 : 1) | (table.Save(1) ? 0 : 2);
    });
    g_Log.Close();
    EXPECT_EQ(failed, 3) << "both saves report the failure";

    const std::string log = folder.Read("Report.html");
    EXPECT_EQ(CountLines(log, "Error:", "options.dat"), 1) << log;
    EXPECT_EQ(CountLines(log, "Error:", "top.dat"), 1) << log;
    // With no second text this counts every error line, so the two above are the only ones.
    EXPECT_EQ(CountLines(log, "Error:", ""), 2) << log;
    EXPECT_EQ(folder.Read("options.dat"), options);
    EXPECT_EQ(folder.Read("top.dat"), top);
}
}
