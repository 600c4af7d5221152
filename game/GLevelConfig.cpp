/*
 * Turns the decrypted configuration text into a key store, refuses it if its values are out of
 * range, and then answers queries for one selected game kind and level. SetLevel builds the key
 * prefix that the level getters put before their suffix, so what they return depends on the last
 * selection. Validate uses the same getters by selecting one level after another, and therefore
 * moves the selection. CreateRocks and the field getters expect a store that has passed these
 * checks.
 */
#include "game/GLevelConfig.h"

#include "core/ODataFileKind.h"
#include "core/OEncryptedFile.h"
#include "core/OLog.h"
#include "game/GColourCode.h"
#include "game/GRandomInt.h"
#include "game/GRock.h"

#include <cmath>
#include <set>

namespace {
// ModeKey(1, "FieldW") gives "mode1.FieldW", a key shared by all levels of that game kind.
std::string ModeKey(int mode, const char* field) { return "mode" + std::to_string(mode) + "." + field; }

// RandomRange's float arithmetic, drawn through the rules' source so that tests can script it.
float RockRange(float a, float b) { return a + (b - a) * static_cast<float>(GRandom01()); }
} // namespace

bool GLevelConfig::Load()
{
    const ODataFileKind* kind = FindDataFileKindByName("config");
    std::string text;
    // The test for a null kind has to stand first, as the key is read through it.
    if (!kind || !ReadEncryptedFile(FILE_NAME, text, kind->key)) {
        g_Log.Error("GLevelConfig::Load: %s cannot be read or decrypted", FILE_NAME);
        return false;
    }
    return LoadFromText(text);
}

bool GLevelConfig::LoadFromText(const std::string& text)
{
    store.LoadFromText(text.c_str());
    if (store.GetStatus() != 0) {
        g_Log.Error("GLevelConfig::Load: the text of %s does not parse", FILE_NAME);
        return false;
    }
    // After a failure here the store keeps the refused text and the selection stays where the
    // check stopped, so the caller must heed the result.
    if (!Validate()) {
        return false;
    }
    SetLevel(mode, level);
    return true;
}

void GLevelConfig::ReportLoadFailure(const std::function<void(int)>& exitProcess)
{
    g_Log.Error("%s", READ_FAILED_TEXT);
    ErrorBox("%s", OPEN_FAILED_TEXT);
    // An empty function is accepted: the failure is then logged and shown, and the call returns.
    if (exitProcess) {
        exitProcess(LOAD_FAILURE_EXIT_CODE);
    }
}

std::vector<int> GLevelConfig::LevelsInFile(int m, int n) const
{
    // A level's keys begin with its prefix as SetLevel spells it: no sign, no leading zero.
    const std::string head = ModeKey(m, "level");
    // A level has many keys but is wanted once, and the set also sorts by number, where key order
    // would put 10 before 2.
    std::set<int> levels;
    const std::map<std::string, OKeyValueStore::Entry>& entries = store.GetEntries();
    // Keys with the same beginning lie together in the sorted map, so the walk starts at the first
    // and stops at the first that differs.
    for (auto it = entries.lower_bound(head); it != entries.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, head.size(), head) != 0) {
            break;
        }
        size_t i = head.size();
        long long number = 0;
        // Stopping once number reaches n keeps a long run of digits from overflowing. With n =
        // 100, "level1234." stops at 123 and is rejected below.
        while (i < key.size() && key[i] >= '0' && key[i] <= '9' && number < n) {
            number = number * 10 + (key[i] - '0');
            ++i;
        }
        const size_t digits = i - head.size();
        const bool leadingZero = digits > 1 && key[head.size()] == '0';
        if (digits > 0 && !leadingZero && i < key.size() && key[i] == '.' && number < n) {
            levels.insert(int(number));
        }
    }
    return {levels.begin(), levels.end()};
}

bool GLevelConfig::Validate()
{
    const float d = GetGridDistance();
    // Written as negated comparisons so that a NaN, which fails every comparison, is refused too.
    if (!(d >= MIN_GRID_DISTANCE) || !(d <= MAX_GRID_DISTANCE)) {
        g_Log.Error("GLevelConfig::Validate: GridDistance %g is not within %g to %g", double(d),
                    double(MIN_GRID_DISTANCE), double(MAX_GRID_DISTANCE));
        return false;
    }
    for (int m = 0; m < GAME_KIND_COUNT; ++m) {
        const int n = store.GetInt(ModeKey(m, "num_levels").c_str(), 0);
        const int w = store.GetInt(ModeKey(m, "FieldW").c_str(), 0);
        const int h = store.GetInt(ModeKey(m, "FieldH").c_str(), 0);
        // A missing key reads as 0 and is refused here. The upper bounds also keep w * h below at
        // no more than 64 * 64 = 4096.
        if (n < 1 || w < 1 || h < 2 || w > MAX_FIELD_SIDE || h > MAX_FIELD_SIDE) {
            g_Log.Error("GLevelConfig::Validate: game kind %d has %d levels on %d x %d cells", m, n, w, h);
            return false;
        }
        const int cellCount = w * h;
        // Only the levels the file holds are checked: a missing one plays with defaults,
        // and a huge level count costs nothing.
        for (int l : LevelsInFile(m, n)) {
            // Points the getters below at this level and sets the prefix used in the log lines.
            SetLevel(m, l);
            const int rocks = GetLevelInt(".n_rocks");
            if (rocks < 0 || rocks > cellCount) {
                g_Log.Error("GLevelConfig::Validate: %s has %d rocks", prefix.c_str(), rocks);
                return false;
            }
            std::vector<int> list;
            GetColorList(list);
            if (int(list.size()) > MAX_COLOUR_LIST) {
                g_Log.Error("GLevelConfig::Validate: %s has %d colours, more than %d", prefix.c_str(),
                            int(list.size()), MAX_COLOUR_LIST);
                return false;
            }
            for (int c : list) {
                if (!IsNormalColour(c)) {
                    g_Log.Error("GLevelConfig::Validate: %s has colour %d", prefix.c_str(), c);
                    return false;
                }
            }
            // Reuses the list, which the getter clears first. A mask may have fewer entries than
            // the field has cells, but not more.
            GetLevelMask(list);
            if (int(list.size()) > cellCount) {
                g_Log.Error("GLevelConfig::Validate: %s has a mask of %d entries for %d cells", prefix.c_str(),
                            int(list.size()), cellCount);
                return false;
            }
        }
    }
    // Undoes the loop's selection, so a checked file starts at the first level of game kind 0.
    SetLevel(0, 0);
    return true;
}

void GLevelConfig::SetLevel(int m, int l)
{
    mode = m;
    level = l;
    // The level is not checked against the file; one without keys simply yields the getters'
    // defaults.
    prefix = "mode" + std::to_string(m) + ".level" + std::to_string(l);
    numLevels = store.GetInt(ModeKey(m, "num_levels").c_str(), 0);
}

int GLevelConfig::PlayedLevel(int r, int n)
{
    if (r < 0) {
        r = 0;
    }
    if (r < n) {
        return r;
    }
    // Requests past the end cycle through levels from the middle on. With n = 10, h and q are 4,
    // so r = 10 gives 4 + 10 % 4 = 6, r = 11 gives 7 and r = 12 gives 4. Validate's minimum of one
    // level keeps the result from being negative.
    const int h = (n - 1) / 2;
    // With one or two levels h is 0, and the modulo below needs a divisor other than zero.
    const int q = h != 0 ? h : 1;
    const int c = h + r % q;
    return c < n - 1 ? c : n - 1;
}

int GLevelConfig::PerColour(const std::vector<int>& list, int colourCount)
{
    if (list.empty()) {
        return 0;
    }
    // For the list 5, 8 a count of 1 gives 5, while 2 and 6 both give 8. A count of 0 or less
    // takes the first entry.
    const int i = colourCount - 1;
    if (i < 0) {
        return list.front();
    }
    return size_t(i) < list.size() ? list[size_t(i)] : list.back();
}

double GLevelConfig::PerColour(const std::vector<double>& list, int colourCount)
{
    if (list.empty()) {
        return 0.0;
    }
    const int i = colourCount - 1;
    if (i < 0) {
        return list.front();
    }
    return size_t(i) < list.size() ? list[size_t(i)] : list.back();
}

int GLevelConfig::GetFieldW() { return store.GetInt(ModeKey(mode, "FieldW").c_str(), 0); }

int GLevelConfig::GetFieldH() { return store.GetInt(ModeKey(mode, "FieldH").c_str(), 0); }

// This key has no mode part, so one pitch serves both game kinds.
float GLevelConfig::GetGridDistance() { return store.GetFloat("GridDistance", 0.0f); }

int GLevelConfig::GetLevelInt(const char* suffix, int defaultValue)
{
    // The suffix brings its own dot: "mode0.level3" and ".n_rocks" make "mode0.level3.n_rocks".
    return store.GetInt((prefix + suffix).c_str(), defaultValue);
}

float GLevelConfig::GetLevelFloat(const char* suffix, float defaultValue)
{
    return store.GetFloat((prefix + suffix).c_str(), defaultValue);
}

void GLevelConfig::GetLevelIntList(const char* suffix, std::vector<int>& list)
{
    // Cleared before the lookup, so when the store returns no array the caller gets an empty list
    // and not the previous level's entries.
    list.clear();
    int count = 0;
    const std::unique_ptr<int[]> values = store.GetIntList((prefix + suffix).c_str(), count, ' ');
    if (values) {
        list.assign(values.get(), values.get() + count);
    }
}

void GLevelConfig::GetLevelFloatList(const char* suffix, std::vector<double>& list)
{
    list.clear();
    int count = 0;
    const std::unique_ptr<float[]> values = store.GetFloatList((prefix + suffix).c_str(), count, ' ');
    if (values) {
        for (int i = 0; i < count; ++i) {
            list.push_back(double(values[size_t(i)]));
        }
    }
}

std::string GLevelConfig::GetBonusInfo() { return store.GetStdString((prefix + ".bonus_info").c_str(), ""); }

void GLevelConfig::CreateRocks(std::vector<std::unique_ptr<GRock>>& rocks)
{
    const int w = GetFieldW();
    const int h = GetFieldH();
    int k = GetLevelInt(".n_rocks");
    // Clamps the count to 0 up to the number of cells, the same range Validate accepts.
    if (k < 0) {
        k = 0;
    }
    if (k > w * h) {
        k = w * h;
    }
    const bool random = GetLevelInt(".random_rocks") != 0;
    const double d = GetGridDistance();
    // Half the width left after taking off six cells: w = 8 gives 1, so a random x lies between -1
    // and 1 pitches.
    const double hx = (w - 6) / 2.0;
    const double hy = (h - 6) / 2.0;
    rocks.reserve(rocks.size() + size_t(k));
    for (int i = 0; i < k; ++i) {
        std::unique_ptr<GRock> rock = GRock::Make();
        rock->SetColor(0, true);
        double x = 0, y = 0;
        if (random) {
            // Each random rock draws x first and then y, an order a scripted random source has to
            // follow.
            x = RockRange(float(-hx), float(hx)) * d;
            // Cutting toward zero puts y on a whole number of pitches, so a draw of -1.5 becomes
            // -2.5 and then -2; x keeps its fraction.
            y = std::trunc(RockRange(float(-hy), float(hy)) - 1.0) * d;
        } else {
            const std::string base = ".rock" + std::to_string(i);
            // Listed positions are whole numbers used as they stand, not multiplied by the pitch.
            x = GetLevelInt((base + ".x").c_str());
            y = GetLevelInt((base + ".y").c_str());
        }
        rock->SetPosition(x, y);
        rocks.push_back(std::move(rock));
    }
}
