/*
 * Checks object lifetime under reference counting: what create() returns belongs to the
 * autorelease pool until a drain, a strong handle carries it past that, and a weak handle only
 * watches.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"

namespace nubo {
namespace {

class Counted : public Ref {
public:
    // Shared by all tests in the process, so the tests that compare it set it to zero first.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};

class FailsInit : public Ref {
public:
    // The result decides whether create() hands out the object or null.
    bool init(bool ok) { return ok; }
};

TEST(Ref, CreatedObjectLivesUntilPoolDrains) {
    Counted::alive = 0;
    Counted* object = create<Counted>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Counted::alive, 1);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, StrongHandleKeepsObjectPastDrain) {
    Counted::alive = 0;
    RefPtr<Counted> held = create<Counted>();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Counted::alive, 1);
    held = nullptr;
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, FailedInitYieldsNothing) {
    EXPECT_EQ(create<FailsInit>(false), nullptr);
    EXPECT_NE(create<FailsInit>(true), nullptr);
    AutoreleasePool::instance().drain();
}

TEST(WeakPtr, ReadsEmptyOnceTargetDies) {
    WeakPtr<Counted> weak;
    {
        RefPtr<Counted> held = create<Counted>();
        weak = held.get();
        // After the drain the strong handle is the only owner left, so leaving the block destroys
        // the object.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(weak.get(), held.get());
    }
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace nubo
