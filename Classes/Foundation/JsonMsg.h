// The data-table codec's building blocks: schema base classes, field kinds and tables, the decoders and the holder.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Foundation/SmallVector.h"
#include "engine/base/Ref.h"

/**
 * Root of every decoded table object. The reference count starts at 1 (see engine::Ref).
 * Copying gives a fresh object with its own count of 1: tables are copied by value into
 * the keeper's data set, and the count of the source must not travel with its content.
 */
class JsonMsgBase : public engine::Ref {
public:
    JsonMsgBase() = default;
    JsonMsgBase(const JsonMsgBase&) noexcept : engine::Ref() {}
    JsonMsgBase& operator=(const JsonMsgBase&) noexcept { return *this; }
    ~JsonMsgBase() override = default;

    virtual std::string encode_json() const = 0;
};

namespace GameData {

/** Base of every schema class and row type. Tables are never written back. */
class msg_t : public JsonMsgBase {
public:
    std::string encode_json() const override { return {}; }
};

/**
 * The six field kinds, as member types. Every field starts at `initial<K>()`: -1 for an
 * int, empty for texts and arrays, a row's own defaults for a row.
 */
namespace kind {
using Int = int32_t;
using Text = std::string;
// Room for four in place: nearly every int list of the catalogues holds one to four ids.
using IntArray = SmallVector<int32_t, 4>;
// Room for two in place: text lists (languages, effect names) mostly hold one or two.
using TextArray = SmallVector<std::string, 2>;
template <class R>
using Row = R;
template <class R>
using RowArray = std::vector<R>;

template <class T>
T initial() {
    if constexpr (std::is_same_v<T, int32_t>) {
        return -1;
    } else {
        return T{};
    }
}
}  // namespace kind

/** A row type or schema class described by a field list (see GAMEDATA_ROW). */
template <class R>
concept RowType = std::is_base_of_v<msg_t, R> && requires {
    R::kFieldCount;
    R::kStream;
};

namespace detail {

/**
 * An open-addressing table from a row's keys to their field indexes, built at compile time,
 * so that finding a member's field costs one hash and, nearly always, one comparison.
 */
class KeyIndex {
public:
    static constexpr std::size_t kSlots = 256;  // a power of two, well above four times the largest row

    template <std::size_t N>
    constexpr explicit KeyIndex(const std::array<std::string_view, N>& keys) : keys_(keys.data()), count_(N) {
        static_assert(N < kSlots / 4 && N < 255, "row too large for its key index");
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t slot = hash(keys[i]);
            while (slots_[slot] != 0) slot = (slot + 1) & (kSlots - 1);
            slots_[slot] = static_cast<uint8_t>(i + 1);
        }
        // The keys in name order, each pointing at the next (the last at none).
        std::array<uint8_t, kSlots / 4> order{};
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t j = i;
            for (; j > 0 && keys[i] < keys[order[j - 1]]; --j) order[j] = order[j - 1];
            order[j] = static_cast<uint8_t>(i);
        }
        if constexpr (N > 0) {
            first_ = order[0];
            for (std::size_t j = 0; j < N; ++j) after_[order[j]] = static_cast<uint8_t>(j + 1 < N ? order[j + 1] : N);
        }
    }

    /** The field index of `name`, or -1 when the row has no such key. */
    constexpr int find(std::string_view name) const {
        for (std::size_t slot = hash(name);; slot = (slot + 1) & (kSlots - 1)) {
            const uint8_t entry = slots_[slot];
            if (entry == 0) return -1;
            if (same(keys_[entry - 1], name)) return entry - 1;
        }
    }

    /**
     * As find, trying first the field `guess` (any value; the row's field count or more names
     * none): exporters write a row's keys in name order, so the key after the one just read is
     * nearly always its follower in that order, and one comparison replaces the hash.
     */
    constexpr int find(std::string_view name, std::size_t guess) const {
        if (guess < count_ && same(keys_[guess], name)) return static_cast<int>(guess);
        return find(name);
    }

    /** The field whose key comes first in name order, a guess for a row's first key. */
    constexpr uint8_t first() const { return first_; }
    /** The field whose key follows field i's in name order (the field count after the last). */
    constexpr uint8_t after(std::size_t i) const { return after_[i]; }

private:
    // n bytes as a number, compared for equality only (so in the machine's own byte order).
    template <std::size_t N>
    static constexpr uint64_t load(const char* p) {
        if (std::is_constant_evaluated()) {
            uint64_t v = 0;
            for (std::size_t i = 0; i < N; ++i) v |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
            return v;
        }
        std::conditional_t<N == 8, uint64_t, uint32_t> v;
        std::memcpy(&v, p, N);
        return v;
    }

    // Keys are short: two loads of each, overlapping in the middle, compare them whole, with
    // no call to memcmp and no loop whose end a row's keys of mixed lengths would mispredict.
    static constexpr bool same(std::string_view a, std::string_view b) {
        const std::size_t n = a.size();
        if (n != b.size()) return false;
        const char* x = a.data();
        const char* y = b.data();
        if (n >= 8 && n <= 16) return load<8>(x) == load<8>(y) && load<8>(x + n - 8) == load<8>(y + n - 8);
        if (n >= 4 && n < 8) return load<4>(x) == load<4>(y) && load<4>(x + n - 4) == load<4>(y + n - 4);
        if (n > 0 && n < 4) return x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1];
        return a == b;
    }

    static constexpr std::size_t hash(std::string_view key) {
        std::size_t h = key.size() * 0x9E3779B1u;
        if (!key.empty()) {
            h ^= static_cast<unsigned char>(key.front()) * 131u;
            h ^= static_cast<unsigned char>(key.back()) * 31u;
            h ^= static_cast<unsigned char>(key[key.size() / 2]) * 7u;
            h ^= static_cast<unsigned char>(key[(key.size() * 3) / 4]) * 3u;
        }
        return (h ^ (h >> 8)) & (kSlots - 1);
    }

    const std::string_view* keys_;
    std::size_t count_;
    std::array<uint8_t, kSlots> slots_{};
    std::array<uint8_t, kSlots / 4> after_{};
    uint8_t first_ = 0;
};

enum class FieldKind : uint8_t { Int, Text, IntArray, TextArray, Row, RowArray };

struct RowInfo;

/** One field of a row as the type-free decoder sees it. */
struct FieldInfo {
    const char* key;
    FieldKind kind;
    // Where the member lies in its row: a plain offset, as every value of a table is stored
    // through it and a call through a pointer per value cost the decoder a good part of its time.
    uint32_t offset;
    const RowInfo& (*row)();      // Row and RowArray: the nested row type
    void* (*append)(void* list);  // RowArray: appends a row at its defaults and returns it
    // RowArray: makes room for `rows` rows, at most `budget` bytes of them
    void (*reserve)(void* list, std::size_t rows, std::size_t budget);
    void (*trim)(void* list);  // RowArray: gives back room beyond twice the rows held

    void* member(void* row) const { return static_cast<char*>(row) + offset; }
};

/** A row type's stream name, its fields in schema order and their key index. */
struct RowInfo {
    const char* stream;
    const FieldInfo* fields;
    const KeyIndex* index;
};

template <class T>
struct FieldKindOf;
template <>
struct FieldKindOf<int32_t> : std::integral_constant<FieldKind, FieldKind::Int> {};
template <>
struct FieldKindOf<std::string> : std::integral_constant<FieldKind, FieldKind::Text> {};
template <>
struct FieldKindOf<kind::IntArray> : std::integral_constant<FieldKind, FieldKind::IntArray> {};
template <>
struct FieldKindOf<kind::TextArray> : std::integral_constant<FieldKind, FieldKind::TextArray> {};
template <RowType R>
struct FieldKindOf<R> : std::integral_constant<FieldKind, FieldKind::Row> {};
template <RowType R>
struct FieldKindOf<std::vector<R>> : std::integral_constant<FieldKind, FieldKind::RowArray> {};

/** The field of member `Member` of row type R, which lies `offset` bytes into the row. */
template <class R, auto Member>
constexpr FieldInfo makeField(const char* key, std::size_t offset) {
    using M = std::remove_reference_t<decltype(std::declval<R&>().*Member)>;
    FieldInfo field{key, FieldKindOf<M>::value, static_cast<uint32_t>(offset), nullptr, nullptr, nullptr, nullptr};
    if constexpr (FieldKindOf<M>::value == FieldKind::Row) {
        field.row = &M::rowInfo;
    } else if constexpr (FieldKindOf<M>::value == FieldKind::RowArray) {
        using E = typename M::value_type;
        field.row = &E::rowInfo;
        field.append = [](void* list) -> void* { return &static_cast<M*>(list)->emplace_back(); };
        field.reserve = [](void* list, std::size_t rows, std::size_t budget) {
            auto& v = *static_cast<M*>(list);
            rows = std::min(rows, budget / sizeof(E));
            if (rows > v.capacity()) v.reserve(rows);
        };
        field.trim = [](void* list) {
            auto& v = *static_cast<M*>(list);
            if (v.capacity() / 2 > v.size()) v.shrink_to_fit();
        };
    }
    return field;
}

/**
 * Decodes `row` (described by `info`) from `value`: key by key in the row's own order, the
 * first wrong key throwing "<stream>::<key>[<kind>] field needed", cut to 255 characters.
 * A null value leaves the row at its defaults; any other non-object throws
 * "<stream>::<stream>[Object] field needed". The walk keeps its nesting on the heap.
 */
void decodeRow(void* row, const RowInfo& info, const rapidjson::Value& value);

/**
 * A schema class a table text may name: makes its object (count 1, its address as the
 * schema class stored in `*row`) and describes it.
 */
struct SchemaEntry {
    msg_t* (*make)(void** row);
    const RowInfo& (*info)();
};

/** The entry for a root member's name, or null when no schema has that name. */
using SchemaLookup = const SchemaEntry* (*)(const void* context, std::string_view name);

/**
 * Decodes one table text in a single streaming pass and returns the new schema object,
 * which the caller owns. Errors and their precedence are those of msg_dispatcher_t::dispatch.
 */
msg_t* decodeTable(std::string_view text, SchemaLookup lookup, const void* context);

}  // namespace detail

/**
 * A schema object and the one reference it holds on it, or null. Adopting a raw pointer
 * takes over a reference the caller already owns (a new object's count of 1); copying
 * retains, and the holder releases its reference when it ends.
 */
template <class T>
class MyAutoReleaseObj {
public:
    MyAutoReleaseObj() = default;
    explicit MyAutoReleaseObj(T* adopted) noexcept : obj_(adopted) {}
    MyAutoReleaseObj(const MyAutoReleaseObj& other) noexcept : obj_(other.obj_) {
        if (obj_ != nullptr) obj_->retain();
    }
    MyAutoReleaseObj(MyAutoReleaseObj&& other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
    // Two assignments rather than one by value: clang 14 leaves the by-value parameter of
    // `holder = {}` undestroyed, leaking the reference it took over.
    MyAutoReleaseObj& operator=(const MyAutoReleaseObj& other) noexcept {
        MyAutoReleaseObj copy(other);
        std::swap(obj_, copy.obj_);
        return *this;
    }
    MyAutoReleaseObj& operator=(MyAutoReleaseObj&& other) noexcept {
        MyAutoReleaseObj taken(std::move(other));
        std::swap(obj_, taken.obj_);
        return *this;
    }
    ~MyAutoReleaseObj() {
        if (obj_ != nullptr) obj_->release();
    }

    T* get() const noexcept { return obj_; }
    T* operator->() const noexcept { return obj_; }
    T& operator*() const noexcept { return *obj_; }
    explicit operator bool() const noexcept { return obj_ != nullptr; }

    /** The object as schema class S, or null when it is empty or of another class. */
    template <class S>
    S* as() const noexcept {
        return obj_ != nullptr ? dynamic_cast<S*>(obj_) : nullptr;
    }

    /** Gives up the reference without releasing it; the caller now owns it. */
    T* detach() noexcept { return std::exchange(obj_, nullptr); }

private:
    T* obj_ = nullptr;
};

}  // namespace GameData

// A field list is an X-macro `LIST(F)` of `F(Kind, member, "key")` entries, one per key, in
// the order the keys are decoded. GAMEDATA_ROW turns it, inside the class body, into the
// members (with their defaults), the key table, a visitor over (key, member pointer), the
// decoder's field table and the declaration of parse; the decoder and the tests both walk
// that one list.
#define GAMEDATA_FIELD_MEMBER(K, member, key) \
    ::GameData::kind::K member = ::GameData::kind::initial<::GameData::kind::K>();
#define GAMEDATA_FIELD_COUNT(K, member, key) +1
#define GAMEDATA_FIELD_KEY(K, member, key) std::string_view(key),
#define GAMEDATA_FIELD_VISIT(K, member, key) visit(key, &Self::member);
#define GAMEDATA_FIELD_INFO(K, member, key) ::GameData::detail::makeField<Self, &Self::member>(key, offsetof(Self, member)),

#define GAMEDATA_ROW(Name, stream, LIST)                                                          \
    LIST(GAMEDATA_FIELD_MEMBER)                                                                   \
    using Self = Name;                                                                            \
    /* Rows are made by the thousand: a constructor of their own skips the zero fill that */     \
    /* value-initialising a row would do first (every member has its initialiser anyway). */     \
    Name() noexcept {}                                                                            \
    static constexpr const char* kStream = stream;                                                \
    static constexpr std::size_t kFieldCount = 0 LIST(GAMEDATA_FIELD_COUNT);                      \
    static constexpr std::array<std::string_view, kFieldCount> kKeys{{LIST(GAMEDATA_FIELD_KEY)}}; \
    template <class Visit>                                                                        \
    static void forEachField(Visit&& visit) {                                                     \
        LIST(GAMEDATA_FIELD_VISIT)                                                                \
    }                                                                                             \
    /** The field list as the decoder reads it. */                                                \
    static const ::GameData::detail::RowInfo& rowInfo() {                                         \
        static constexpr ::GameData::detail::KeyIndex index(kKeys);                               \
        /* Rows are polymorphic, so not of standard layout; both compilers give the offset of */ \
        /* a member of a class without virtual bases, which is all a row has. */                 \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")   \
        static constexpr ::GameData::detail::FieldInfo fields[] = {LIST(GAMEDATA_FIELD_INFO)};    \
        _Pragma("GCC diagnostic pop")                                                             \
        static constexpr ::GameData::detail::RowInfo info{kStream, fields, &index};               \
        return info;                                                                              \
    }                                                                                             \
    /** Decodes this object's keys from `value` (see GameData::detail::decodeRow). */             \
    void parse(const rapidjson::Value& value);

/** Defines parse for a class declared with GAMEDATA_ROW. */
#define GAMEDATA_DEFINE_PARSE(Type) \
    void Type::parse(const rapidjson::Value& value) { ::GameData::detail::decodeRow(this, rowInfo(), value); }
