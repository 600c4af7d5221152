#pragma once

#include <array>
#include <cassert>
#include <string>

// One high-score table of ten rows, row 0 the best, kept in "top.dat" together
// with the other game kind's table. Unused rows hold "Leer" and 0; a score of
// 0 never enters, so it marks an unused row.
class GTop10Table {
public:
    static constexpr int ROWS = 10;
    static constexpr const char* FILE_NAME = "top.dat";

    GTop10Table();

    void Clear();
    // True exactly when Insert would enter the score.
    bool Qualifies(int score) const;
    // Cuts name in place to the player-name length (unless the score is not
    // positive), then enters a row below any of equal score. Returns the row,
    // or -1 when nothing was entered.
    int Insert(std::string& name, int score);

    // Writes the rows as the rows of game kind kind, keeping the file's other
    // keys. False, with the write's error line, when the file cannot be
    // written; the old file then stays as it was.
    bool Save(int kind) const;
    // Takes the file's rows of kind in their order: a missing name is "", a
    // missing score 0. False, with the table cleared, when the file cannot be read.
    bool Load(int kind);

    const std::string& Name(int row) const
    {
        assert(row >= 0 && row < ROWS);
        return names[static_cast<size_t>(row)];
    }
    int Score(int row) const
    {
        assert(row >= 0 && row < ROWS);
        return scores[static_cast<size_t>(row)];
    }

private:
    std::array<std::string, ROWS> names;
    std::array<int, ROWS> scores{};
};

// Indexed by game kind: 0 strategy, 1 arcade. Reach them through Top10TableOfKind.
extern GTop10Table g_Top10Tables[2];

// The table of a game kind; a kind outside 0-1 gets the arcade table, logged.
GTop10Table& Top10TableOfKind(int kind);
