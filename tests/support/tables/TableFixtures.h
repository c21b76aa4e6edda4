// Data-table fixtures written from the schemas' own field lists: complete tables, damaged fields, deep comparison.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Foundation/JsonMsg.h"

namespace engine::test::tables {

template <class T>
struct IsRowVector : std::false_type {};
template <GameData::RowType R>
struct IsRowVector<std::vector<R>> : std::true_type {};

/** The member type behind a member pointer of row R. */
template <class R, class Member>
using FieldType = std::remove_reference_t<decltype(std::declval<R&>().*std::declval<Member>())>;

/** The kind word the "field needed" error uses for a value of this member type. */
template <class M>
const char* kindWord() {
    if constexpr (std::is_same_v<M, int32_t>) {
        return "int32_t";
    } else if constexpr (std::is_same_v<M, std::string>) {
        return "string";
    } else if constexpr (GameData::RowType<M>) {
        return "Object";
    } else {
        return "Array";
    }
}

/** The kind word for one element of an array member. */
template <class M>
const char* elementKindWord() {
    using E = typename M::value_type;
    if constexpr (std::is_same_v<E, int32_t>) {
        return "int32_t";
    } else if constexpr (std::is_same_v<E, std::string>) {
        return "string";
    } else {
        return "Object";
    }
}

inline std::string fieldNeeded(std::string_view stream, std::string_view key, std::string_view kind) {
    return std::string(stream) + "::" + std::string(key) + "[" + std::string(kind) + "] field needed";
}

/** Calls `f.template operator()<R>()` for R and every row type nested in it (repeats allowed). */
template <GameData::RowType R, class F>
void forEachRowType(F& f) {
    f.template operator()<R>();
    R::forEachField([&](const char*, auto member) {
        using M = FieldType<R, decltype(member)>;
        if constexpr (GameData::RowType<M>) {
            forEachRowType<M>(f);
        } else if constexpr (IsRowVector<M>::value) {
            forEachRowType<typename M::value_type>(f);
        }
    });
}

/** How the one damaged field of a fixture is spoiled. */
enum class Damage {
    Value,    // the field itself has the wrong kind (a string where an object is expected, ...)
    Element,  // an array field holds one valid element, then one of the wrong kind
};

/**
 * Writes a table in which every key of every row is set, two rows per row array, with
 * distinct values, and fills `expected` with the same values. Optionally the field visited
 * `damageAt`-th (depth first, counting from 0) is spoiled instead, and `expectedError` names
 * the error the decoder must report for it.
 */
class TableWriter {
public:
    bool reversed = false;
    int damageAt = -1;
    Damage damage = Damage::Value;

    int visited = 0;
    std::string expectedError;

    template <GameData::RowType S>
    std::string document(S& expected) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key(S::kStream);
        row(writer, expected);
        writer.EndObject();
        return buffer.GetString();
    }

    template <GameData::RowType R, class W>
    void row(W& w, R& expected) {
        w.StartObject();
        for (std::size_t n = 0; n < R::kFieldCount; ++n) {
            const std::size_t wanted = reversed ? R::kFieldCount - 1 - n : n;
            std::size_t i = 0;
            R::forEachField([&](const char* key, auto member) {
                if (i++ == wanted) field<R>(w, key, expected.*member);
            });
        }
        w.EndObject();
    }

private:
    int32_t next_ = 1;

    std::string text(const char* key) { return std::string(key) + "#" + std::to_string(next_++); }

    template <class R, class W, class M>
    void field(W& w, const char* key, M& out) {
        w.Key(key);
        const bool spoil = visited++ == damageAt;
        if (spoil && damage == Damage::Value) {
            expectedError = fieldNeeded(R::kStream, key, kindWord<M>());
            if constexpr (std::is_same_v<M, int32_t>) {
                w.String("3");
            } else if constexpr (std::is_same_v<M, std::string>) {
                w.Int(5);
            } else if constexpr (GameData::RowType<M>) {
                w.String("x");
            } else {
                w.StartObject();
                w.EndObject();
            }
            return;
        }
        if constexpr (std::is_same_v<M, int32_t>) {
            out = next_++;
            w.Int(out);
        } else if constexpr (std::is_same_v<M, std::string>) {
            out = text(key);
            w.String(out.c_str(), static_cast<rapidjson::SizeType>(out.size()));
        } else if constexpr (GameData::RowType<M>) {
            row(w, out);
        } else {
            using E = typename M::value_type;
            w.StartArray();
            for (int i = 0; i < 2; ++i) {
                if (spoil && i == 1) {
                    expectedError = fieldNeeded(R::kStream, key, elementKindWord<M>());
                    if constexpr (std::is_same_v<E, int32_t>) {
                        w.String("1");
                    } else {
                        w.Int(7);
                    }
                    break;
                }
                E& element = out.emplace_back();
                if constexpr (std::is_same_v<E, int32_t>) {
                    element = next_++;
                    w.Int(element);
                } else if constexpr (std::is_same_v<E, std::string>) {
                    element = text(key);
                    w.String(element.c_str(), static_cast<rapidjson::SizeType>(element.size()));
                } else {
                    row(w, element);
                }
            }
            w.EndArray();
        }
    }
};

/** Writes one row of R whose every key has the wrong kind, keys in reverse schema order. */
template <GameData::RowType R>
std::string allKeysWrong() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (std::size_t n = R::kFieldCount; n-- > 0;) {
        std::size_t i = 0;
        R::forEachField([&](const char* key, auto member) {
            using M = FieldType<R, decltype(member)>;
            if (i++ != n) return;
            w.Key(key);
            if constexpr (std::is_same_v<M, int32_t>) {
                w.Double(1.5);
            } else if constexpr (std::is_same_v<M, std::string>) {
                w.Bool(true);
            } else {
                w.Int(9);
            }
        });
    }
    w.EndObject();
    return buffer.GetString();
}

/** Expects every field of `actual` to equal the one of `expected`, nested rows included. */
template <GameData::RowType R>
void expectSameRow(const R& actual, const R& expected, const std::string& where) {
    R::forEachField([&](const char* key, auto member) {
        using M = FieldType<R, decltype(member)>;
        const std::string here = where + "." + key;
        const M& a = actual.*member;
        const M& e = expected.*member;
        if constexpr (GameData::RowType<M>) {
            expectSameRow(a, e, here);
        } else if constexpr (IsRowVector<M>::value) {
            ASSERT_EQ(a.size(), e.size()) << here;
            for (std::size_t i = 0; i < a.size(); ++i) expectSameRow(a[i], e[i], here + "[" + std::to_string(i) + "]");
        } else {
            EXPECT_EQ(a, e) << here;
        }
    });
}

/** Expects every field of `row` to hold its kind's default (-1, empty, nested defaults). */
template <GameData::RowType R>
void expectDefaults(const R& row, const std::string& where) {
    R::forEachField([&](const char* key, auto member) {
        using M = FieldType<R, decltype(member)>;
        const M& value = row.*member;
        if constexpr (std::is_same_v<M, int32_t>) {
            EXPECT_EQ(value, -1) << where << "." << key;
        } else if constexpr (GameData::RowType<M>) {
            expectDefaults(value, where + "." + key);
        } else {
            EXPECT_TRUE(value.empty()) << where << "." << key;
        }
    });
}

}  // namespace engine::test::tables
