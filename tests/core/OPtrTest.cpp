/*
 * Checks two reference-counted handles, OPtr for single objects and OArrayPtr for blocks made with
 * new[], by counting how often objects are destroyed. The later OPtr tests use objects that hold
 * handles to themselves or to their successors, where the order of steps inside one assignment
 * decides whether memory is still valid. Counters are declared before the handles, because objects
 * still alive at the end of a test write to them as they die.
 */
#include "core/OPtr.h"

#include "core/OArrayPtr.h"

#include <gtest/gtest.h>

namespace {
// Counts destructions so a test sees exactly when and how often objects die.
struct Counted {
    explicit Counted(int* deaths) : deaths(deaths) {}
    virtual ~Counted() { ++*deaths; }
    int* deaths;
};

struct Derived : Counted {
    Derived(int* deaths, int* derivedDeaths) : Counted(deaths), derivedDeaths(derivedDeaths) {}
    // Runs before ~Counted, so one complete destruction raises both counters.
    ~Derived() override { ++*derivedDeaths; }
    int* derivedDeaths;
};

// A second base puts the Counted part at a different address than the object.
struct Other {
    virtual ~Other() = default;
    int pad = 0;
};
// Other comes first among the bases, so converting a Shifted pointer to a Counted pointer moves
// the address.
struct Shifted : Other, Counted {
    explicit Shifted(int* deaths) : Counted(deaths) {}
};

// Stops the build if a handle gains a member or a virtual function.
static_assert(sizeof(OPtr<Counted>) == 2 * sizeof(void*), "a handle is two words");
static_assert(sizeof(OArrayPtr<float>) == 2 * sizeof(void*), "a handle is two words");

TEST(OPtr, EmptyHandles)
{
    OPtr<Counted> empty;
    OPtr<Counted> reset(nullptr);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(reset.Get(), nullptr);
    EXPECT_EQ(empty.GetCount(), 0);
    empty = reset;
    EXPECT_FALSE(empty);
}

TEST(OPtr, CopiesShareTheCountAndTheLastReleaseDeletesOnce)
{
    int deaths = 0;
    // The first handle lives on the heap so that it can be ended while the copy goes on.
    auto* first = new OPtr<Counted>(new Counted(&deaths));
    OPtr<Counted> copy(*first);
    EXPECT_EQ(copy.Get(), first->Get());
    EXPECT_EQ(copy.GetCount(), 2);
    delete first;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(copy.GetCount(), 1);
    copy = nullptr;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST(OPtr, SamePointerAssignmentIsANoOp)
{
    int deaths = 0;
    auto* raw = new Counted(&deaths);
    OPtr<Counted> a(raw);
    // Releasing before comparing would take the count from 1 to 0, delete the object and then
    // adopt a dead pointer.
    a.Reset(raw);
    a = raw;
    EXPECT_EQ(a.GetCount(), 1);
    OPtr<Counted> b(a);
    a = b;
    b = a;
    OPtr<Counted>& self = a;
    a = self;
    // Two handles hold the object, however many assignments went between them.
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(deaths, 0);
}

TEST(OPtr, AssigningAnotherObjectReleasesTheOld)
{
    int deathsX = 0;
    int deathsY = 0;
    OPtr<Counted> a(new Counted(&deathsX));
    OPtr<Counted> b(new Counted(&deathsY));
    // The count of the first object falls to 0 and deletes it, while that of the second rises from
    // 1 to 2.
    a = b;
    EXPECT_EQ(deathsX, 1);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(b.GetCount(), 2);

    OPtr<Counted> empty;
    a = empty;
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.GetCount(), 1);
    b = empty;
    EXPECT_EQ(deathsY, 1);
}

TEST(OPtr, DerivedConvertsToBaseSharingOneCount)
{
    int deaths = 0;
    int derivedDeaths = 0;
    OPtr<Counted> base;
    {
        OPtr<Derived> derived(new Derived(&deaths, &derivedDeaths));
        base = derived;
        EXPECT_EQ(derived.GetCount(), 2);
        base = derived; // already held: no change
        EXPECT_EQ(base.GetCount(), 2);
        OPtr<Counted> constructed(derived);
        EXPECT_EQ(derived.GetCount(), 3);
    }
    // Two of the three handles ended with the block, and base alone keeps the object.
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(base.GetCount(), 1);
    base = nullptr;
    EXPECT_EQ(derivedDeaths, 1); // deleted through the virtual destructor
    EXPECT_EQ(deaths, 1);
}

TEST(OPtr, ConversionComparesTheAdjustedPointer)
{
    int deaths = 0;
    OPtr<Shifted> shifted(new Shifted(&deaths));
    OPtr<Counted> base(shifted);
    ASSERT_NE(static_cast<void*>(base.Get()), static_cast<void*>(shifted.Get()));
    // The same object is already held, but at the Counted address. Comparing it with the
    // unconverted Shifted address would make it look like a different one.
    base = shifted;
    EXPECT_EQ(base.GetCount(), 2);
    shifted = nullptr;
    EXPECT_EQ(deaths, 0);
    // The delete starts from an address inside the object; the virtual destructor finds the whole
    // of it.
    base = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(OPtr, ReleasingAnObjectThatHoldsItsOwnLastHandleIsSafe)
{
    // A node whose child list refers back to it: the release must not touch
    // the handle after the object is gone.
    struct Node {
        OPtr<Node> next;
    };
    OPtr<Node> head(new Node);
    head->next = head;
    EXPECT_EQ(head.GetCount(), 2);
    Node* raw = head.Get();
    // The count goes from 2 to 1, so the node lives on through its own handle and raw stays valid.
    head = nullptr;
    // This release deletes the node that contains the handle being assigned. The handle must be
    // emptied before the delete, or its own destructor would release the node again.
    raw->next = nullptr; // breaks the cycle; ASan reports any misuse
}

TEST(OPtr, AssigningAHandleHeldInsideTheReleasedObject)
{
    // head = head->next: releasing the old head destroys the very handle that
    // is being copied, which must not take the next node with it.
    struct Node {
        explicit Node(int* deaths) : deaths(deaths) {}
        ~Node() { ++*deaths; }
        int* deaths;
        OPtr<Node> next;
        OArrayPtr<OPtr<Node>> children;
    };
    int deaths = 0;
    OPtr<Node> head(new Node(&deaths));
    head->next = new Node(&deaths);
    Node* second = head->next.Get();
    // The second node has to gain a count before the first one dies: 1 to 2, then back to 1 when
    // the old head takes its next handle with it.
    head = head->next;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(head.Get(), second);
    EXPECT_EQ(head.GetCount(), 1);

    head->children = new OPtr<Node>[1];
    OArrayPtr<OPtr<Node>> list = head->children;
    head = nullptr; // the list alone keeps the block alive
    EXPECT_EQ(deaths, 2);
    list[0] = new Node(&deaths);
    list[0]->children = new OPtr<Node>[1];
    list[0]->children[0] = new Node(&deaths);
    // The old block holds the third node, whose own block holds a fourth. Dropping the old block
    // destroys the third, while the inner block, already counted for list, survives with the
    // fourth.
    list = list[0]->children; // the list held by an element of the released block
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0].GetCount(), 1);
}

TEST(OArrayPtr, LastReleaseRunsEveryElementDestructor)
{
    struct Element {
        ~Element() { ++*deaths; }
        int* deaths = nullptr;
    };
    int deaths = 0;
    OArrayPtr<Element> block(new Element[5]);
    for (int i = 0; i < 5; ++i) {
        // Set before any release, since the destructor writes through this pointer.
        block[i].deaths = &deaths;
    }
    OArrayPtr<Element> copy(block);
    block = nullptr;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(&copy[3], copy.Get() + 3);
    copy = OArrayPtr<Element>();
    EXPECT_EQ(deaths, 5);
}

TEST(OArrayPtr, ChildListReleaseDropsEachChildsCount)
{
    int deaths = 0;
    OPtr<Counted> keptElsewhere(new Counted(&deaths));
    OArrayPtr<OPtr<Counted>> children(new OPtr<Counted>[2]);
    children[0] = keptElsewhere;
    children[1] = new Counted(&deaths);
    EXPECT_EQ(keptElsewhere.GetCount(), 2);
    // Copying the handle shares the block and not its elements, so the children's own counts do
    // not change.
    OArrayPtr<OPtr<Counted>> clone = children;
    children = nullptr;
    EXPECT_EQ(deaths, 0);
    clone = nullptr;
    // The child held only by the block dies; the other falls from 2 to 1.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(keptElsewhere.GetCount(), 1);
}

TEST(OArrayPtr, PlainElementsAndSameBlockReset)
{
    float* raw = new float[4]{1, 2, 3, 4};
    OArrayPtr<float> values(raw);
    values.Reset(raw);
    values = raw;
    EXPECT_EQ(values.GetCount(), 1);
    // Reading an element shows that the block outlived being assigned to its own handle.
    EXPECT_EQ(values[2], 3.0f);
}
} // namespace
