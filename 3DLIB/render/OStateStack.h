#pragma once

#include <cassert>
#include <type_traits>
#include <vector>

class OMaterial;
class OTexture;

// The states of one kind that a render target has put in force, with the push
// level each was set at. A push only raises the depth; Set takes a new entry
// only when it runs deeper than the entry in force; a pop marks deeper entries
// invalid, and Apply re-applies the newest entry still valid. All storage is
// made at construction.
template <typename T>
class OStateStack {
public:
    static constexpr unsigned SIZE = 50;
    static constexpr unsigned MAX_DEPTH = SIZE - 1;

    struct Entry {
        T state;
        int level;
    };

    // Every entry starts as a copy of the kind's default state, at level 0.
    explicit OStateStack(const T& prototype)
    {
        entries.reserve(SIZE);
        for (unsigned i = 0; i < SIZE; ++i) {
            entries.push_back(Entry{prototype, 0});
        }
        current = cache = &entries.front();
        last = &entries.back();
    }

    OStateStack(const OStateStack&) = delete;
    OStateStack& operator=(const OStateStack&) = delete;

    void Push()
    {
        if (depth < MAX_DEPTH) {
            ++depth;
        }
    }

    void Pop()
    {
        if (depth > 0) {
            --depth;
            if (static_cast<int>(depth) < validLevel) {
                validLevel = static_cast<int>(depth);
            }
        }
    }

    // Ignored while the stack re-applies one of its own entries: the renderer's
    // setter reached through that Apply must not store it again.
    void Set(const T& state)
    {
        if (busy) {
            return;
        }
        while (current != First() && current->level > validLevel) {
            --current;
        }
        if (current->level < static_cast<int>(depth) && current != last) {
            ++current;
        }
        CopyElement(*current, state);
        current->level = static_cast<int>(depth);
        if (validLevel < static_cast<int>(depth)) {
            validLevel = static_cast<int>(depth);
        }
    }

    // The state set last, even when its level has been popped.
    T& Top() { return current->state; }
    // The newest state still valid: what Apply would restore.
    T& Current() { return FindTop()->state; }

    bool IsCurrentValid() const { return current->level <= validLevel; }

    void Apply()
    {
        if (IsCurrentValid()) {
            return;
        }
        Entry* e = FindTop();
        busy = 1;
        e->state.Apply();
        busy = 0;
        current = e;
    }

    // Entries keep their contents; texture stacks let go of their images first.
    void Reset()
    {
        ReleaseTextures();
        current = cache = First();
        depth = 0;
        validLevel = 0;
        busy = 0;
    }

    void ReleaseTextures()
    {
        if constexpr (std::is_same_v<T, OTexture>) {
            for (Entry& e : entries) {
                e.state.ReleaseImage();
            }
        }
    }

    // A material entry takes the flags, colours and shininess only, never the
    // textures, so that the stacks keep no material texture alive; every other
    // kind copies whole.
    static void CopyElement(Entry& entry, const T& state)
    {
        if constexpr (std::is_same_v<T, OMaterial>) {
            entry.state.CopyStateFrom(state);
        } else {
            entry.state = state;
        }
    }

    unsigned GetDepth() const { return depth; }
    int GetValidLevel() const { return validLevel; }
    // The entry Top reads, for tests and the renderer's comparisons.
    const Entry& GetCurrentEntry() const { return *current; }
    int GetCurrentIndex() const { return static_cast<int>(current - &entries.front()); }

private:
    Entry* First() { return &entries.front(); }

    Entry* FindTop()
    {
        if (cache != nullptr && cache->level == validLevel) {
            return cache;
        }
        Entry* e = current;
        while (e != First() && e->level > validLevel) {
            --e;
        }
        cache = e;
        return e;
    }

    std::vector<Entry> entries;
    Entry* current = nullptr;
    Entry* last = nullptr;
    Entry* cache = nullptr;
    unsigned depth = 0;
    int validLevel = 0;
    unsigned char busy = 0;
};
