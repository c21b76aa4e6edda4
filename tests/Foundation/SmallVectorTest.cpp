// The in-place vector of the table rows' lists: growth past its room, copies and moves in both states, equality.
#include <cstdint>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "Foundation/SmallVector.h"

namespace {

using Ints = SmallVector<int32_t, 4>;

/** 1, 2, ..., count as both containers. */
std::vector<int32_t> counting(std::size_t count) {
    std::vector<int32_t> values(count);
    std::iota(values.begin(), values.end(), 1);
    return values;
}

Ints pushed(std::size_t count) {
    Ints v;
    for (const int32_t x : counting(count)) v.push_back(x);
    return v;
}

bool inPlace(const Ints& v) {
    const auto* self = reinterpret_cast<const unsigned char*>(&v);
    const auto* at = reinterpret_cast<const unsigned char*>(v.data());
    return at >= self && at < self + sizeof v;
}

// Sizes on both sides of the room of four: empty, inside, full, just past it, well past it.
const std::size_t kSizes[] = {0, 1, 4, 5, 9, 100};

TEST(SmallVector, KeepsEveryValueAsItGrowsPastItsRoom) {
    for (const std::size_t n : kSizes) {
        SCOPED_TRACE(n);
        const Ints v = pushed(n);
        EXPECT_EQ(v, counting(n));
        EXPECT_EQ(v.size(), n);
        EXPECT_EQ(v.empty(), n == 0);
        EXPECT_EQ(inPlace(v), n <= 4);
        EXPECT_GE(v.capacity(), n);
        EXPECT_EQ(std::span<const int32_t>(v).size(), n);
        if (n != 0) {
            EXPECT_EQ(v.front(), 1);
            EXPECT_EQ(v.back(), static_cast<int32_t>(n));
            EXPECT_EQ(v.at(n - 1), static_cast<int32_t>(n));
        }
        EXPECT_THROW((void)v.at(n), std::out_of_range);
    }
}

TEST(SmallVector, PushingItsOwnValueWhileGrowingCopiesItFirst) {
    Ints v{7, 8, 9, 10};
    v.push_back(v[0]);  // the fifth value moves everything to the heap
    v.push_back(v[4]);
    EXPECT_EQ(v, (std::vector<int32_t>{7, 8, 9, 10, 7, 7}));
}

TEST(SmallVector, CopiesAndMovesInBothStatesLeaveEachSideWhole) {
    for (const std::size_t n : kSizes) {
        SCOPED_TRACE(n);
        const std::vector<int32_t> want = counting(n);
        Ints source = pushed(n);

        Ints copied(source);
        EXPECT_EQ(copied, want);
        EXPECT_EQ(source, want);
        if (n != 0) {
            EXPECT_NE(copied.data(), source.data());
        }
        copied.push_back(-1);  // a copy owns its values
        EXPECT_EQ(source, want);

        Ints assigned = pushed(7);  // from the heap state to either
        assigned = source;
        EXPECT_EQ(assigned, want);
        Ints small{42};  // from the in-place state to either
        small = source;
        EXPECT_EQ(small, want);

        const int32_t* const block = source.data();
        Ints moved(std::move(source));
        EXPECT_EQ(moved, want);
        EXPECT_TRUE(source.empty());  // a moved-from list is empty
        if (n > 4) {
            EXPECT_EQ(moved.data(), block);  // the heap block changes hands
        }
        source.push_back(5);  // and usable again
        EXPECT_EQ(source, (std::vector<int32_t>{5}));

        Ints target = pushed(n > 4 ? 2 : 20);  // the other state, to be replaced
        target = std::move(moved);
        EXPECT_EQ(target, want);
        EXPECT_TRUE(moved.empty());
    }
}

TEST(SmallVector, AssigningItselfChangesNothing) {
    for (const std::size_t n : kSizes) {
        SCOPED_TRACE(n);
        Ints v = pushed(n);
        Ints& same = v;
        v = same;
        EXPECT_EQ(v, counting(n));
        v = std::move(same);
        EXPECT_EQ(v, counting(n));
        v.assign(v.begin(), v.end());
        EXPECT_EQ(v, counting(n));
    }
}

TEST(SmallVector, EqualityComparesValuesNotStorage) {
    const Ints heapHeld = [] {
        Ints v = pushed(9);
        v.clear();  // keeps its heap block
        for (const int32_t x : {1, 2}) v.push_back(x);
        return v;
    }();
    ASSERT_FALSE(inPlace(heapHeld));
    EXPECT_EQ(heapHeld, (Ints{1, 2}));
    EXPECT_EQ(Ints{}, Ints{});
    EXPECT_EQ(Ints{}, std::vector<int32_t>{});
    EXPECT_NE((Ints{1, 2}), (Ints{1, 2, 3}));
    EXPECT_NE((Ints{1, 2, 3}), (Ints{1, 2}));
    EXPECT_NE((Ints{1, 2}), (Ints{1, 3}));
    EXPECT_NE(pushed(9), pushed(8));
    EXPECT_EQ(pushed(9), counting(9));
    EXPECT_NE(pushed(9), counting(10));
}

// Texts too long to sit inside a string: every copy, move and growth must hand each heap
// block on exactly once (the address sanitizer's build sees leaks and double frees).
TEST(SmallVector, TextsSurviveGrowthCopiesAndMovesInBothStates) {
    using Texts = SmallVector<std::string, 2>;
    const auto text = [](std::size_t i) { return "a text too long for in-place storage #" + std::to_string(i); };
    for (const std::size_t n : {0u, 1u, 2u, 3u, 9u}) {
        SCOPED_TRACE(n);
        std::vector<std::string> want;
        Texts v;
        for (std::size_t i = 0; i < n; ++i) {
            want.push_back(text(i));
            v.emplace_back(text(i));
        }
        if (n != 0) {
            v.push_back(v.front());  // its own value, while it may grow
            want.push_back(want.front());
        }
        EXPECT_EQ(v, want);

        Texts copied(v);
        Texts assigned{"x", "y", "z"};
        assigned = v;
        Texts& same = assigned;
        assigned = same;
        Texts moved(std::move(copied));
        EXPECT_TRUE(copied.empty());
        Texts target{"old"};
        target = std::move(moved);
        EXPECT_EQ(v, want);
        EXPECT_EQ(assigned, want);
        EXPECT_EQ(target, want);
        target.resize(1);
        target.pop_back();
        EXPECT_TRUE(target.empty());
        v.clear();
        v.push_back(text(99));
        EXPECT_EQ(v, (std::vector<std::string>{text(99)}));
    }
}

TEST(SmallVector, TableIntListsOfAnyLengthDecodeWhole) {
    for (const std::size_t n : kSizes) {
        SCOPED_TRACE(n);
        std::string list;
        for (const int32_t x : counting(n)) list += (list.empty() ? "" : ",") + std::to_string(x);
        auto holder = ScDataManager::getMsgDispatcher().dispatch(R"({"s_petsLove":{"petsLove":[{"target":[)" + list +
                                                                 R"(],"rate":[-3]},{"target":[)" + list + "]}]}}");
        const auto* table = holder.as<GameData::s_petsLove>();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->petsLove.size(), 2u);
        for (const auto& row : table->petsLove) EXPECT_EQ(row.target, counting(n));
        EXPECT_EQ(table->petsLove[0].rate, (std::vector<int32_t>{-3}));
        EXPECT_TRUE(table->petsLove[1].rate.empty());
    }
}

}  // namespace
