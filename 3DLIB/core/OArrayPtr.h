#pragma once

#include "core/OPtr.h"

#include <cstddef>

// The array form of OPtr: object points at the first element of a block made
// with new[]; the last release runs every element's destructor and frees the
// block. The element count belongs to the owner: access is unchecked, because
// it sits on the hottest drawing paths. No conversion to a base type: delete[]
// through a base pointer is undefined.
template <class T>
class OArrayPtr {
public:
    OArrayPtr() = default;
    explicit OArrayPtr(T* p) { Reset(p); }
    OArrayPtr(const OArrayPtr& h) { Assign(h); }
    ~OArrayPtr() { Release(); }

    OArrayPtr& operator=(const OArrayPtr& h)
    {
        Assign(h);
        return *this;
    }
    OArrayPtr& operator=(T* p)
    {
        Reset(p);
        return *this;
    }

    // Adopts a block made with new[] with a fresh count of 1; the block
    // already held is a no-op.
    void Reset(T* p)
    {
        if (p == object) {
            return;
        }
        Release();
        if (p != nullptr) {
            count = ONewHandleCount("OArrayPtr::Reset");
            object = p;
        }
    }

    T* Get() const { return object; }
    T& operator[](std::ptrdiff_t i) const { return object[i]; }
    explicit operator bool() const { return object != nullptr; }

    // The number of handles sharing the block; 0 for an empty handle.
    int GetCount() const { return count != nullptr ? *count : 0; }

private:
    void Assign(const OArrayPtr& h)
    {
        if (h.object == object) {
            return;
        }
        // Copy and raise first: releasing the old block may destroy h.
        T* newObject = h.object;
        int* newCount = h.count;
        if (newObject != nullptr) {
            ++*newCount;
        }
        Release();
        object = newObject;
        count = newCount;
    }

    // Kept out of line: inlined into neighbouring releases of one count, GCC
    // cannot see the count above 1 and warns of a use after free.
    [[gnu::noinline]] void Release()
    {
        T* oldObject = object;
        int* oldCount = count;
        object = nullptr;
        count = nullptr;
        if (oldCount == nullptr) {
            return;
        }
        if (--*oldCount > 0) {
            return;
        }
        delete[] oldObject;
        delete oldCount;
    }

    T* object = nullptr;
    int* count = nullptr;
};
