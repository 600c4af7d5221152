#pragma once

#include <type_traits>

// A fresh count of 1 for a handle adopting an object. When none can be
// allocated the process ends with a log line: a handle without its count would
// leak or double-free, so nothing can go on.
int* ONewHandleCount(const char* where);

// A reference-counted handle of two words {object, count}, for resources
// shared between owners on the window thread (the count is a plain int).
// A raw pointer is adopted by exactly one handle; every further owner copies
// that handle. The last release deletes the object (through its virtual
// destructor where it has one) and frees the count.
template <class T>
class OPtr {
public:
    OPtr() = default;
    explicit OPtr(T* p) { Reset(p); }
    OPtr(const OPtr& h) { Assign(h.object, h.count); }

    // A handle of a derived type shares its count with the base handle.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    OPtr(const OPtr<U>& h)
    {
        CheckConvertible<U>();
        Assign(h.object, h.count);
    }

    ~OPtr() { Release(); }

    OPtr& operator=(const OPtr& h)
    {
        Assign(h.object, h.count);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    OPtr& operator=(const OPtr<U>& h)
    {
        CheckConvertible<U>();
        Assign(h.object, h.count);
        return *this;
    }
    OPtr& operator=(T* p)
    {
        Reset(p);
        return *this;
    }

    // Adopts p with a fresh count of 1; the pointer already held is a no-op.
    void Reset(T* p)
    {
        if (p == object) {
            return;
        }
        Release();
        if (p != nullptr) {
            count = ONewHandleCount("OPtr::Reset");
            object = p;
        }
    }

    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

    // The number of handles sharing the object; 0 for an empty handle.
    int GetCount() const { return count != nullptr ? *count : 0; }

private:
    template <class U>
    friend class OPtr;

    template <class U>
    static constexpr void CheckConvertible()
    {
        // Deleting a derived object through a base without a virtual
        // destructor would skip the derived part.
        static_assert(std::is_same_v<U, T> || std::has_virtual_destructor_v<T>,
                      "a base handle must be able to delete the derived object");
    }

    template <class U>
    void Assign(U* otherObject, int* otherCount)
    {
        T* converted = otherObject;
        if (converted == object) {
            return;
        }
        // Raise the new count first: releasing the old object may destroy
        // the handle being copied (head = head->next).
        if (converted != nullptr) {
            ++*otherCount;
        }
        Release();
        if (converted != nullptr) {
            object = converted;
            count = otherCount;
        }
    }

    // Kept out of line: inlined into neighbouring releases of one count, GCC
    // cannot see the count above 1 and warns of a use after free.
    [[gnu::noinline]] void Release()
    {
        // Clear the words first: the deleted object may reach this handle.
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
        delete oldObject;
        delete oldCount;
    }

    T* object = nullptr;
    int* count = nullptr;
};
