// Vector, Array, Dictionary and PointArray ownership and lookups.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/base/Vector.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks what the containers own by reading reference counts, and what they return for missing
// keys and bad indexes. In the pooled tests the objects made with create() keep one reference in
// the local AutoreleasePool, so any count above 1 is owed to containers. PointArray is tested
// without a pool and is released by hand.
TEST(VectorTest, RetainsElementsAndReleasesOnEveryRemovalPath) {
    AutoreleasePool pool;
    auto* a = Integer::create(1);
    auto* b = Integer::create(2);
    Vector<Integer*> v;
    v.pushBack(a);
    v.pushBack(b);
    v.pushBack(a);
    v.pushBack(nullptr);
    // Null is not stored, so three of the four pushes count. The pool's reference plus two entries
    // for a give 3: a duplicate holds its own reference.
    EXPECT_EQ(v.size(), 3);
    EXPECT_EQ(a->getReferenceCount(), 3u);
    {
        Vector<Integer*> copy = v;
        // The copy retains both entries of a, 3 + 2 = 5. The move hands those references over, so
        // the count stays 5 until the block ends.
        EXPECT_EQ(a->getReferenceCount(), 5u);
        Vector<Integer*> moved = std::move(copy);
        EXPECT_EQ(a->getReferenceCount(), 5u);
    }
    EXPECT_EQ(v.getIndex(b), 1);
    // Only the first match goes: the count drops from 3 to 2 and b moves down to index 0.
    v.eraseObject(a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_EQ(v.at(0), b);
    v.erase(7); // out of range: nothing
    v.insert(0, a);
    EXPECT_EQ(v.front(), a);
    v.clear();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    EXPECT_EQ(v.getIndex(a), -1);
}

TEST(ArrayTest, CloneSharesElementsAndBadIndexesAreHarmless) {
    AutoreleasePool pool;
    Array* arr = Array::createWithCapacity(4);
    auto* s = String::create("x");
    arr->addObject(s);
    arr->addObject(Integer::create(3));
    Array* copy = arr->clone();
    EXPECT_EQ(copy->count(), 2);
    EXPECT_EQ(copy->getObjectAtIndex(0), s);
    // One reference each from the pool, arr and copy: the clone is shallow.
    EXPECT_EQ(s->getReferenceCount(), 3u);
    EXPECT_EQ(arr->getObjectAtIndex(-1), nullptr);
    EXPECT_EQ(arr->getObjectAtIndex(2), nullptr);
    arr->removeObjectAtIndex(5);
    arr->removeObject(s);
    EXPECT_FALSE(arr->containsObject(s));
    EXPECT_TRUE(copy->containsObject(s));
    EXPECT_EQ(arr->getLastObject(), copy->getLastObject());
}

TEST(DictionaryTest, KeepsInsertionOrderAndReplacesInPlace) {
    AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("1"), "zeta");
    d->setObject(String::create("2"), "alpha");
    d->setObject(String::create("3"), "zeta");
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(static_cast<String*>(d->objectForKey("zeta"))->str(), "3");
    EXPECT_EQ(d->objectForKey("missing"), nullptr);
    Array* keys = d->allKeys();
    ASSERT_EQ(keys->count(), 2);
    EXPECT_EQ(static_cast<String*>(keys->getObjectAtIndex(1))->str(), "alpha");
    // Setting null removes the key, leaving only alpha.
    d->setObject(nullptr, "zeta");
    EXPECT_EQ(d->count(), 1);
}

TEST(PointArrayTest, WorksOutsideThePoolAndClampsIndexes) {
    auto* p = new PointArray();
    p->initWithCapacity(2);
    // Capacity adds no points, so an empty array answers with a default Vec2 instead of clamping.
    EXPECT_EQ(p->getControlPointAtIndex(0), Vec2());
    p->addControlPoint(Vec2(1, 2));
    p->addControlPoint(Vec2(3, 4));
    EXPECT_EQ(p->getControlPointAtIndex(5), Vec2(3, 4));
    EXPECT_EQ(p->getControlPointAtIndex(-1), Vec2(1, 2));
    PointArray* r = p->reverse();
    EXPECT_EQ(r->getControlPointAtIndex(0), Vec2(3, 4));
    p->removeAll();
    EXPECT_EQ(p->count(), 0);
    // The reversed array is a separate object owned by the caller, and no pool would release it.
    r->release();
    p->release();
}

TEST(BoxedTest, StringFormatsAndConverts) {
    AutoreleasePool pool;
    String* s = String::createWithFormat("%d-%s", 42, "x");
    EXPECT_EQ(s->str(), "42-x");
    EXPECT_STREQ(s->getCString(), "42-x");
    // Conversion reads the leading digits and stops at the dash.
    EXPECT_EQ(s->intValue(), 42);
    EXPECT_FALSE(String::create("0")->boolValue());
    EXPECT_TRUE(String::create("yes")->boolValue());
}

} // namespace
} // namespace engine
