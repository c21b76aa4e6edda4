// Reference counting, autorelease pools and the safety net.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RecordPool.h"
#include "engine/base/Ref.h"
#include "support/harness/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Counts destructor runs, so the tests can tell exactly when a reference count, a pool drain or a
// scope end destroys an object. The tests build on this from plain retain and release, through
// nested autorelease pools, to the registry that asks forgetters about marked objects. The last
// ones cover RecordPool, where an object's slot remembers a record index that is believed only if
// the record's key agrees.
class Tracked : public Ref {
public:
    explicit Tracked(int* deaths) : _deaths(deaths) {}
    ~Tracked() override { ++*_deaths; }
private:
    // Borrowed: the counter must outlive the object, so tests declare it before any pool or object
    // that uses it.
    int* _deaths;
};

// Autoreleases another object from its destructor, as a container being freed may.
class ReleasesLater : public Ref {
public:
    explicit ReleasesLater(Ref* other) : _other(other) {}
    ~ReleasesLater() override { _other->autorelease(); }
private:
    // Not retained; the destructor passes the creator's single reference on to the pool.
    Ref* _other;
};

TEST(RefTest, CountStartsAtOneAndTheLastReleaseDeletes) {
    int deaths = 0;
    auto* r = new Tracked(&deaths);
    EXPECT_EQ(r->getReferenceCount(), 1u);
    r->retain();
    r->release();
    EXPECT_EQ(deaths, 0);
    r->release();
    EXPECT_EQ(deaths, 1);
}

// Releases itself once more while being destroyed: a double release caught at count 0.
class ReleasesInDestructor : public Ref {
public:
    ~ReleasesInDestructor() override { release(); }
};

TEST(RefDeathTest, ReleaseBelowZeroAbortsInTestBuilds) {
    // The statement runs in a child process, so the abort does not end the test run; the text is
    // matched against the child's error output.
    EXPECT_DEATH((new ReleasesInDestructor())->release(), "already 0");
}

TEST(AutoreleasePoolTest, ReleasesOncePerAutoreleaseAndDefersLateOnes) {
    int deaths = 0;
    AutoreleasePool pool;
    auto* twice = new Tracked(&deaths);
    // Brings the count to 2, to match the two autoreleases below. The pool keeps one entry per
    // autorelease, not per object.
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(pool.contains(twice));

    pool.clear();
    EXPECT_EQ(deaths, 1); // retained once, released twice
    EXPECT_EQ(pool.size(), 0u);
}

TEST(AutoreleasePoolTest, AnObjectAutoreleasedDuringADrainGoesToTheNextDrain) {
    int deaths = 0;
    AutoreleasePool pool;
    auto* late = new Tracked(&deaths);
    (new ReleasesLater(late))->autorelease();
    // This drain destroys the ReleasesLater, whose destructor adds late to the pool being drained.
    // That entry must wait, so late dies only in the second clear.
    pool.clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(pool.contains(late));
    pool.clear();
    EXPECT_EQ(deaths, 1);
}

TEST(AutoreleasePoolTest, ScopedPoolDrainsOnExitAndNests) {
    int deaths = 0;
    auto* outer = new Tracked(&deaths);
    {
        AutoreleasePool scoped;
        EXPECT_EQ(&AutoreleasePool::current(), &scoped);
        outer->autorelease();
        {
            AutoreleasePool inner;
            (new Tracked(&deaths))->autorelease();
        }
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
    // Both scoped pools are gone, so the current pool is the bottom one again.
    EXPECT_EQ(&AutoreleasePool::current(), &AutoreleasePool::bottom());
}

TEST(RefRegistryTest, ForgetRunsOnlyForMarkedObjectsAndLogsLeftovers) {
    std::vector<Ref*> asked;
    const int handle = RefRegistry::addForgetter("probe", [&](Ref* r) {
        asked.push_back(r);
        return true;
    });
    test::LogCapture logs;
    int deaths = 0;
    auto* plain = new Tracked(&deaths);
    plain->release();
    EXPECT_TRUE(asked.empty());

    auto* marked = new Tracked(&deaths);
    marked->markRegistered();
    marked->release();
    ASSERT_EQ(asked.size(), 1u);
    // Compares addresses only: the last reference is gone, so neither pointer may be dereferenced.
    EXPECT_EQ(asked[0], marked);
    EXPECT_EQ(logs.count("still registered with: probe"), 1);
    // The forgetter holds a reference to the local vector, so it has to be removed before the test
    // returns.
    RefRegistry::removeForgetter(handle);
}

struct Rec {
    // The tests never write this field; they set only value and leave the key to the pool.
    const void* key = nullptr;
    int value = 0;
};
using Pool = RecordPool<Rec, Ref::kSlotScheduler>;

TEST(RecordPoolTest, SlotsAreHintsCheckedAgainstTheKey) {
    int deaths = 0;
    Tracked a(&deaths), b(&deaths), c(&deaths);
    Pool pool;
    const uint32_t ra = pool.acquire(&a, &a);
    pool[ra].value = 1;
    EXPECT_EQ(pool.find(&a, &a), ra);
    EXPECT_EQ(pool.find(&b, &b), Pool::kNone) << "a fresh object's slot names no record";
    // Forges a slot in b that points at a's live record; only the key comparison can reject it.
    b.setSystemSlot(Ref::kSlotScheduler, ra);
    EXPECT_EQ(pool.find(&b, &b), Pool::kNone) << "a slot naming another object's record";

    pool.release(ra);
    EXPECT_EQ(pool.find(&a, &a), Pool::kNone) << "released";
    // c now owns the index that a's old slot may still name, so checking that the record is in use
    // would not be enough to refuse a.
    const uint32_t rc = pool.acquire(&c, &c);
    EXPECT_EQ(rc, ra) << "the freed record is reused";
    EXPECT_EQ(pool.find(&a, &a), Pool::kNone) << "a stale slot naming a reused record";
    EXPECT_EQ(pool.find(&c, &c), rc);

    int plain = 0; // a key that is no Ref goes through the index by key
    const uint32_t rp = pool.acquire(&plain, nullptr);
    EXPECT_EQ(pool.find(&plain, nullptr), rp);
    // The records of c and plain; the one for a was released.
    EXPECT_EQ(pool.live(), 2u);
    pool.clear();
    EXPECT_EQ(pool.find(&c, &c), Pool::kNone);
    EXPECT_EQ(pool.find(&plain, nullptr), Pool::kNone);
    EXPECT_EQ(pool.live(), 0u);
}

// Records made one after another lie one after another, whatever order the last ones went in.
TEST(RecordPoolTest, FreedRecordsAreReusedLowestIndexFirst) {
    Pool pool;
    int keys[5];
    std::vector<uint32_t> made;
    for (int& k : keys) made.push_back(pool.acquire(&k, nullptr));
    // A list that reused the last freed record first would hand out 2, 0, 4, 1, 3 here instead of
    // the original order.
    for (int i : {3, 1, 4, 0, 2}) pool.release(made[std::size_t(i)]);
    std::vector<uint32_t> again;
    for (int& k : keys) again.push_back(pool.acquire(&k, nullptr));
    EXPECT_EQ(again, made);
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end()));
}

TEST(RecordPoolTest, ASecondPoolOfTheSameKindKeepsItsOwnRecordsByKey) {
    int deaths = 0;
    Tracked a(&deaths);
    Pool first;
    const uint32_t r1 = first.acquire(&a, &a);
    {
        Pool second;
        int other = 0; // so that its records lie at other indices than the first pool's
        // If a took the same index in both pools, overwriting its slot would go unnoticed by the
        // checks below.
        second.acquire(&other, nullptr);
        const uint32_t r2 = second.acquire(&a, &a);
        EXPECT_EQ(second.find(&a, &a), r2);
        EXPECT_EQ(first.find(&a, &a), r1) << "the second pool left the slot alone";
        second.release(r2);
        EXPECT_EQ(second.find(&a, &a), Pool::kNone);
        EXPECT_EQ(first.find(&a, &a), r1);
    }
    Pool third; // made while the first still holds the slots
    third.acquire(&a, &a);
    EXPECT_EQ(first.find(&a, &a), r1);
}

} // namespace
} // namespace engine
