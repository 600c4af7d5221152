/*
 * Holds the best scores of one game kind as two parallel arrays, sorted downwards, and stores them
 * as key-value text in a file that both kinds share. Insert finds a place, shifts the lower rows
 * down and writes the new one. It relies on that sorting, which Load takes over from the file
 * unchecked. Nothing reaches the disk until Save is called.
 */
#include "app/GTop10Table.h"

#include "app/GOptions.h"
#include "core/OEncryptedFile.h"
#include "core/OKeyValueStore.h"
#include "core/OLog.h"

#include <cstdio>

namespace {
const char* const EMPTY_NAME = "Leer";
const char* const NO_NAME = "Ohne Namen";

// Field "name" of kind 1 at row 0 gives "top1.name0".
std::string RowKey(const char* field, int kind, int row)
{
    char key[64];
    std::snprintf(key, sizeof(key), "top%d.%s%d", kind, field, row);
    return key;
}
}

GTop10Table::GTop10Table()
{
    Clear();
}

void GTop10Table::Clear()
{
    names.fill(EMPTY_NAME);
    scores.fill(0);
}

bool GTop10Table::Qualifies(int score) const
{
    // Not "at least row 9's": an equal score finds no row left for it.
    return score > 0 && score > scores[ROWS - 1];
}

int GTop10Table::Insert(std::string& name, int score)
{
    if (score <= 0) {
        return -1;
    }
    CutPlayerName(name);
    // Climbs from the bottom past every lower score. With 50, 40, 40 and then zeros, a new 40
    // stops below row 2 and gets place 3.
    int place = ROWS;
    while (place > 0 && scores[static_cast<size_t>(place - 1)] < score) {
        --place;
    }
    if (place == ROWS) {
        return -1;
    }
    // Runs upwards from the last row so that each row is copied before it is overwritten; the old
    // last row drops out.
    for (int row = ROWS - 1; row > place; --row) {
        names[static_cast<size_t>(row)] = names[static_cast<size_t>(row - 1)];
        scores[static_cast<size_t>(row)] = scores[static_cast<size_t>(row - 1)];
    }
    names[static_cast<size_t>(place)] = name.empty() ? NO_NAME : name;
    scores[static_cast<size_t>(place)] = score;
    return place;
}

bool GTop10Table::Save(int kind) const
{
    OKeyValueStore store;
    std::string text;
    // If the read fails the store stays empty, and the file then gets just this kind's rows.
    if (ReadDataFile(FILE_NAME, text)) {
        store.LoadFromText(text.c_str());
    }
    for (int row = 0; row < ROWS; ++row) {
        store.SetString(RowKey("name", kind, row).c_str(), Name(row), "");
        store.SetInt(RowKey("score", kind, row).c_str(), Score(row), "");
    }
    return WriteDataFile(FILE_NAME, store.SaveToText());
}

bool GTop10Table::Load(int kind)
{
    std::string text;
    if (!ReadDataFile(FILE_NAME, text)) {
        Clear();
        return false;
    }
    OKeyValueStore store;
    store.LoadFromText(text.c_str());
    for (int row = 0; row < ROWS; ++row) {
        std::string name = store.GetString(RowKey("name", kind, row).c_str(), nullptr).get();
        CutPlayerName(name);
        names[static_cast<size_t>(row)] = std::move(name);
        scores[static_cast<size_t>(row)] = store.GetInt(RowKey("score", kind, row).c_str(), 0);
    }
    return true;
}

GTop10Table& Top10TableOfKind(int kind)
{
    if (kind != 0 && kind != 1) {
        g_Log.Error("Top10TableOfKind: game kind %d is neither 0 nor 1; using the arcade table", kind);
        kind = 1;
    }
    return g_Top10Tables[kind];
}
