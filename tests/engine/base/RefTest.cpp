// Reference counting, autorelease pools and the safety net.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "support/harness/LogCapture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Tracked : public Ref {
public:
    explicit Tracked(int* deaths) : _deaths(deaths) {}
    ~Tracked() override { ++*_deaths; }
private:
    int* _deaths;
};

// Autoreleases another object from its destructor, as a container being freed may.
class ReleasesLater : public Ref {
public:
    explicit ReleasesLater(Ref* other) : _other(other) {}
    ~ReleasesLater() override { _other->autorelease(); }
private:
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
    EXPECT_DEATH((new ReleasesInDestructor())->release(), "already 0");
}

TEST(AutoreleasePoolTest, ReleasesOncePerAutoreleaseAndDefersLateOnes) {
    int deaths = 0;
    AutoreleasePool pool;
    auto* twice = new Tracked(&deaths);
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
    EXPECT_EQ(asked[0], marked);
    EXPECT_EQ(logs.count("still registered with: probe"), 1);
    RefRegistry::removeForgetter(handle);
}

} // namespace
} // namespace engine
