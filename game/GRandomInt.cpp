/*
 * Draws random numbers for the game, all through GRandomRaw, so one scripted source steers the
 * ranged and the fractional draws alike.
 */
#include "game/GRandomInt.h"

#include "platform/PRandom.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {
// Window thread only; empty outside tests.
std::function<int()>& ScriptedSource()
{
    static std::function<int()> source;
    return source;
}
} // namespace

int GRandomRaw()
{
    const std::function<int()>& source = ScriptedSource();
    return source ? source() : PRandom();
}

int GRandomInt(int lo, int hi)
{
    // The wide type keeps hi - lo + 1 from overflowing. For 3 to 7 the span is 5, and a raw draw
    // of 12 gives 3 + 2 = 5.
    const long long span = static_cast<long long>(hi) - lo + 1;
    if (span <= 0) {
        return lo;
    }
    return static_cast<int>(lo + GRandomRaw() % span);
}

int GRandomIntToSum(int a, int b)
{
    const long long sum = std::clamp<long long>(static_cast<long long>(a) + b, -1, INT_MAX);
    return GRandomInt(0, static_cast<int>(sum));
}

double GRandom01() { return GRandomRaw() / 32767.0; }

void GSetRandomSource(std::function<int()> source) { ScriptedSource() = std::move(source); }
