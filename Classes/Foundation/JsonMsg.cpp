// The table decoder: one streaming pass that fills the rows as the text is read, and the same rules over a DOM value.
#include "Foundation/JsonMsg.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace GameData::detail {
namespace {

/**
 * A RapidJSON handler that writes each value straight into its member. Values the schema
 * does not name are skipped by depth counting alone. A wrong kind does not stop the pass:
 * the text must still be read to its end (a syntax error anywhere wins), and of all wrong
 * kinds the one first in schema order is kept, which is the one a walk of the fields in
 * their own order would meet first.
 */
class TableHandler {
public:
    /** Reads a whole table text; the root member picks the schema through `lookup`. */
    TableHandler(SchemaLookup lookup, const void* context) : lookup_(lookup), context_(context) { borrow(); }

    /** Reads one value into `row`, as the value of a table's root member would be. */
    TableHandler(void* row, const RowInfo& info) : root_(Root::Schema), row_(row), info_(&info) { borrow(); }

    ~TableHandler() {
        if (object_ != nullptr) object_->release();
        giveBack();
    }

    TableHandler(const TableHandler&) = delete;
    TableHandler& operator=(const TableHandler&) = delete;

    /**
     * Lets the handler know the reader's text ends at `end` and that it tells, through `at`, where
     * it stands before each object's start and end, so that a table's row lists can be sized once
     * from the length of their first row instead of growing one doubling at a time.
     */
    void trackPosition(const char* end) { textEnd_ = end; }

    /** The reader stands at `p`, just past the `{` or `}` of the event it is about to send. */
    void at(const char* p) { cursor_ = p; }

    /** Makes the handler stop the reader once values nest deeper than `depth`. */
    void limitDepth(std::size_t depth) { maxDepth_ = depth; }
    bool stoppedTooDeep() const { return depth_ > maxDepth_; }

    /** Throws the document's fault, if any; otherwise hands over the table object (or null in row mode). */
    msg_t* finish() {
        if (!rootError_.empty()) throw std::runtime_error(rootError_);
        if (!error_.empty()) throw std::runtime_error(error_);
        return std::exchange(object_, nullptr);
    }

    bool Null() {
        switch (mode_) {
        case Mode::Root:
            return rootScalar(true);
        case Mode::IntList:
            ints_.push_back(0);
            break;
        case Mode::TextList:
            textEnds_.push_back(textChars_.size());
            break;
        case Mode::RowList:
            appendRow();
            break;
        default:
            break;  // a row keeps its default for null as for an absent key
        }
        return true;
    }
    bool Bool(bool) { return other(); }
    // Most numbers are elements of int lists: that case stays inline in the reader.
    bool Int(int i) {
        if (mode_ == Mode::IntList) {
            ints_.push_back(i);
            return true;
        }
        return integer(i);
    }
    bool Uint(unsigned u) {
        if (u <= kIntMax) {
            if (mode_ == Mode::IntList) {
                ints_.push_back(static_cast<int32_t>(u));
                return true;
            }
            // A row's int field, the next most common place of a number.
            if (mode_ == Mode::Row) {
                const Frame& f = frames_.back();
                if (f.field != nullptr && f.field->kind == FieldKind::Int) {
                    *static_cast<int32_t*>(f.field->member(f.target)) = static_cast<int32_t>(u);
                    return true;
                }
            }
            return integer(static_cast<int32_t>(u));
        }
        return other();
    }
    bool Int64(int64_t i) { return i >= kIntMin && i <= kIntMax ? integer(static_cast<int32_t>(i)) : other(); }
    bool Uint64(uint64_t u) { return u <= kIntMax ? integer(static_cast<int32_t>(u)) : other(); }
    bool Double(double) { return other(); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return other(); }  // not asked for

    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (mode_ == Mode::Row) {
            const Frame& f = frames_.back();
            if (f.field == nullptr) return true;
            if (f.field->kind == FieldKind::Text) {
                auto& out = *static_cast<std::string*>(f.field->member(f.target));
                // A fresh text is copied in one step (in place when short); assign's general path,
                // or building a text and moving it in, costs more per text.
                if (out.empty()) {
                    out.append(text, length);
                } else {
                    out.assign(text, length);
                }
                return true;
            }
        } else if (mode_ == Mode::TextList) {
            textChars_.append(text, length);
            textEnds_.push_back(textChars_.size());
            return true;
        } else if (mode_ == Mode::Skip) {
            return true;
        } else if (mode_ == Mode::Root) {
            return rootScalar(false);
        }
        return wrongKind(false);
    }

    [[gnu::always_inline]] bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (mode_ == Mode::Row) {  // other objects are skipped or the root
            Frame& f = frames_.back();
            const KeyIndex& index = *f.info->index;
            const int i = index.find(std::string_view(text, length), f.expect);
            if (i < 0 || (f.seen >> i & 1u) != 0) {
                f.field = nullptr;  // not the schema's, or not the first occurrence
                return true;
            }
            f.expect = index.after(static_cast<std::size_t>(i));
            f.seen |= uint64_t{1} << i;
            f.field = &f.info->fields[i];
            f.position = static_cast<uint32_t>(i);
            return true;
        }
        return mode_ == Mode::Root ? rootKey(text, length) : true;
    }

    bool StartObject() {
        if (++depth_ > maxDepth_) return false;
        switch (mode_) {
        case Mode::Skip:
            ++skip_;
            return true;
        case Mode::Root:
            return rootStart(true);
        case Mode::Row: {
            const Frame& f = frames_.back();
            if (f.field == nullptr) return beginSkip();
            if (f.field->kind != FieldKind::Row) break;
            pushRow(f.field->row(), f.field->member(f.target));
            return true;
        }
        case Mode::RowList: {
            const Frame& list = frames_.back();
            if (list.position == 0 && textEnd_ != nullptr && frames_.size() == 2) rowStart_ = cursor_ - 1;
            const FieldInfo& field = *list.field;
            pushRow(field.row(), appendRow());
            return true;
        }
        default:
            break;
        }
        return wrongKind(true);
    }

    bool EndObject(rapidjson::SizeType) {
        --depth_;
        if (mode_ == Mode::Skip) return endSkip();
        if (mode_ == Mode::Root) return rootEnd();
        const bool firstRow = rowStart_ != nullptr && frames_.size() == 3;
        pop();
        if (firstRow) sizeRowList();
        return true;
    }

    bool StartArray() {
        if (++depth_ > maxDepth_) return false;
        if (mode_ == Mode::Row) {
            const Frame& f = frames_.back();
            if (f.field == nullptr) return beginSkip();
            Mode mode;
            switch (f.field->kind) {
            case FieldKind::IntArray:
                mode = Mode::IntList;
                ints_.clear();
                break;
            case FieldKind::TextArray:
                mode = Mode::TextList;
                textChars_.clear();
                textEnds_.clear();
                break;
            case FieldKind::RowArray:
                mode = Mode::RowList;
                break;
            default:
                return wrongKind(true);
            }
            push(Frame{mode, 0, f.info, f.field->member(f.target), f.field, 0, 0});
            return true;
        }
        if (mode_ == Mode::Skip) {
            ++skip_;
            return true;
        }
        if (mode_ == Mode::Root) return rootStart(false);
        return wrongKind(true);
    }

    bool EndArray(rapidjson::SizeType) {
        --depth_;
        if (mode_ == Mode::Skip) return endSkip();
        if (mode_ == Mode::IntList) {
            // Sized once; a row decoded again adds to what it holds, as before.
            static_cast<kind::IntArray*>(frames_.back().target)->append(ints_.data(), ints_.size());
        } else if (mode_ == Mode::TextList) {
            auto& out = *static_cast<kind::TextArray*>(frames_.back().target);
            out.reserve(out.size() + textEnds_.size());
            std::size_t begin = 0;
            for (const std::size_t end : textEnds_) {
                out.emplace_back(textChars_.data() + begin, end - begin);
                begin = end;
            }
        } else if (mode_ == Mode::RowList && frames_.back().target == sized_) {
            frames_.back().field->trim(sized_);
            sized_ = nullptr;
        }
        return pop();  // the root array is always skipped
    }

private:
    static constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
    static constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

    /** Where the next value goes: outside every row, a row, a list, or nowhere. */
    enum class Mode : uint8_t { Root, Row, IntList, TextList, RowList, Skip };

    /** Outside every row: the root object and its members. */
    enum class Root : uint8_t { Begin, FirstKey, Schema, Rest, End };

    struct Frame {
        Mode mode;                // Row or one of the lists
        uint8_t expect;           // Row: the field whose key probably comes next (see KeyIndex::find)
        const RowInfo* info;      // Row: the row; lists: the row holding the list (its errors' stream)
        void* target;             // Row: the row; lists: the vector
        const FieldInfo* field;   // Row: the field whose value comes next, null to skip it; lists: the list's field
        uint64_t seen;            // Row: the fields whose key has been met
        uint32_t position;        // Row: the index of `field`; row lists: the elements begun
    };

    /** The working lists of this thread's last handler, lent to the next one. */
    struct Scratch {
        std::vector<Frame> frames;
        std::vector<int32_t> ints;
        std::string textChars;
        std::vector<std::size_t> textEnds;
        bool lent = false;
    };

    static Scratch& scratch() {
        thread_local Scratch kept;
        return kept;
    }

    // Tables are decoded one after another, many of them small: making these lists afresh
    // for each (and growing them one doubling at a time) was a good part of a small
    // table's time. A handler made while another of the thread holds them makes its own.
    void borrow() {
        Scratch& kept = scratch();
        if (!kept.lent) {
            kept.lent = true;
            borrowed_ = true;
            frames_.swap(kept.frames);
            ints_.swap(kept.ints);
            textChars_.swap(kept.textChars);
            textEnds_.swap(kept.textEnds);
        }
        frames_.reserve(8);
        ints_.reserve(32);
        textEnds_.reserve(8);
    }

    /** Hands the lists back emptied; after a huge list they are not kept. */
    void giveBack() noexcept {
        if (!borrowed_) return;
        constexpr std::size_t kKeptBytes = 64 * 1024;
        Scratch& kept = scratch();
        kept.lent = false;
        if (frames_.capacity() * sizeof(Frame) > kKeptBytes || ints_.capacity() * sizeof(int32_t) > kKeptBytes ||
            textChars_.capacity() > kKeptBytes || textEnds_.capacity() * sizeof(std::size_t) > kKeptBytes) {
            return;
        }
        frames_.clear();
        ints_.clear();
        textChars_.clear();
        textEnds_.clear();
        frames_.swap(kept.frames);
        ints_.swap(kept.ints);
        textChars_.swap(kept.textChars);
        textEnds_.swap(kept.textEnds);
    }

    /** Appends a row at its defaults to the row list at the top. */
    void* appendRow() {
        Frame& f = frames_.back();
        ++f.position;
        return f.field->append(f.target);
    }

    /**
     * After the first row of a list directly under the schema: room for as many rows as the
     * rest of the text would hold at that row's length. The room is bounded by a small
     * multiple of the bytes left, and a list that ends far below it gives the rest back.
     */
    void sizeRowList() {
        const auto rowBytes = static_cast<std::size_t>(cursor_ - rowStart_) + 1;  // with its comma
        const auto left = static_cast<std::size_t>(textEnd_ - cursor_);
        rowStart_ = nullptr;
        const Frame& list = frames_.back();
        // An eighth more and one spare: rows differ in length, and the first may be a longer one.
        list.field->reserve(list.target, 2 + (left + left / 8) / rowBytes, 4 * left);
        sized_ = list.target;
    }

    [[gnu::noinline]] bool integer(int32_t value) {
        if (mode_ == Mode::IntList) {
            ints_.push_back(value);
            return true;
        }
        if (mode_ == Mode::Row) {
            const Frame& f = frames_.back();
            if (f.field == nullptr) return true;
            if (f.field->kind == FieldKind::Int) {
                *static_cast<int32_t*>(f.field->member(f.target)) = value;
                return true;
            }
        }
        return other();
    }

    /** A scalar that no field takes except by mistake. */
    [[gnu::noinline]] bool other() {
        switch (mode_) {
        case Mode::Skip:
            return true;
        case Mode::Root:
            return rootScalar(false);
        case Mode::Row:
            if (frames_.back().field == nullptr) return true;
            break;
        default:
            break;
        }
        return wrongKind(false);
    }

    void settle() { mode_ = skip_ != 0 ? Mode::Skip : frames_.empty() ? Mode::Root : frames_.back().mode; }

    void push(const Frame& frame) {
        frames_.push_back(frame);
        mode_ = frame.mode;
    }

    void pushRow(const RowInfo& info, void* row) {
        push(Frame{Mode::Row, info.index->first(), &info, row, nullptr, 0, 0});
    }

    bool pop() {
        frames_.pop_back();
        settle();
        if (mode_ == Mode::Root) rootValueDone();
        return true;
    }

    bool beginSkip() {
        skip_ = 1;
        mode_ = Mode::Skip;
        return true;
    }

    bool endSkip() {
        if (--skip_ != 0) return true;
        settle();
        if (mode_ == Mode::Root) rootValueDone();
        return true;
    }

    /** The kind word of a wrong value at the top: of the field for a row, of the elements for a list. */
    static const char* kindWord(const Frame& f) {
        switch (f.mode) {
        case Mode::IntList:
            return "int32_t";
        case Mode::TextList:
            return "string";
        case Mode::RowList:
            return "Object";
        default:
            break;
        }
        switch (f.field->kind) {
        case FieldKind::Int:
            return "int32_t";
        case FieldKind::Text:
            return "string";
        case FieldKind::Row:
            return "Object";
        default:
            return "Array";
        }
    }

    /**
     * The value at the top is of a kind its field does not take. A list still counts it as an
     * element, so that the elements after it keep their places; a container is skipped.
     */
    bool wrongKind(bool container) {
        const Frame& f = frames_.back();
        fail(f.info->stream, f.field->key, kindWord(f));
        Null();
        return container ? beginSkip() : true;
    }

    /** Keeps this fault if it comes before the one kept so far in schema order. */
    void fail(const char* stream, const char* key, const char* word) {
        path_.clear();
        for (const Frame& f : frames_) {
            const bool top = &f == &frames_.back();
            switch (f.mode) {
            case Mode::IntList:
                path_.push_back(ints_.size());
                break;
            case Mode::TextList:
                path_.push_back(textEnds_.size());
                break;
            case Mode::RowList:
                path_.push_back(top ? f.position : f.position - 1u);
                break;
            default:
                path_.push_back(f.position);
                break;
            }
        }
        if (!error_.empty() && !std::lexicographical_compare(path_.begin(), path_.end(), errorPath_.begin(),
                                                             errorPath_.end())) {
            return;
        }
        errorPath_.swap(path_);
        char message[256];
        std::snprintf(message, sizeof message, "%s::%s[%s] field needed", stream, key, word);
        error_ = message;
    }

    /** After a whole value outside every row. */
    void rootValueDone() {
        if (root_ == Root::Schema) root_ = Root::Rest;
        if (root_ == Root::Begin) root_ = Root::End;
    }

    bool rootScalar(bool null) {
        switch (root_) {
        case Root::Begin:
            rootError_ = "json must has one field";
            root_ = Root::End;
            break;
        case Root::Schema:
            if (!null) fail(info_->stream, info_->stream, "Object");
            root_ = Root::Rest;
            break;
        default:
            break;  // members after the first are ignored
        }
        return true;
    }

    bool rootStart(bool object) {
        switch (root_) {
        case Root::Begin:
            if (object) {
                root_ = Root::FirstKey;
                return true;
            }
            rootError_ = "json must has one field";
            break;
        case Root::Schema:
            if (object) {
                pushRow(*info_, row_);
                return true;
            }
            fail(info_->stream, info_->stream, "Object");
            break;
        default:
            break;
        }
        return beginSkip();
    }

    bool rootKey(const char* text, rapidjson::SizeType length) {
        if (root_ != Root::FirstKey) return true;
        const std::string_view name(text, length);
        const SchemaEntry* entry = lookup_(context_, name);
        if (entry == nullptr) {
            char message[256];
            // The name is cut at an embedded NUL, as a C string would be.
            std::snprintf(message, sizeof message, "msg not supported<%s>", std::string(name).c_str());
            rootError_ = message;
            root_ = Root::Rest;
            return true;
        }
        object_ = entry->make(&row_);
        info_ = &entry->info();
        root_ = Root::Schema;
        return true;
    }

    bool rootEnd() {
        if (root_ == Root::FirstKey) rootError_ = "json must has one field";
        root_ = Root::End;
        return true;
    }

    SchemaLookup lookup_ = nullptr;
    const void* context_ = nullptr;
    Mode mode_ = Mode::Root;
    Root root_ = Root::Begin;
    msg_t* object_ = nullptr;
    void* row_ = nullptr;
    const RowInfo* info_ = nullptr;
    std::vector<Frame> frames_;
    // Row list sizing (see trackPosition): the reader's position, the first row's start, the list sized.
    const char* cursor_ = nullptr;
    const char* textEnd_ = nullptr;
    const char* rowStart_ = nullptr;
    void* sized_ = nullptr;
    std::size_t skip_ = 0;  // depth inside a value that is not decoded
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = SIZE_MAX;
    bool borrowed_ = false;  // the lists below are the thread's scratch, handed back at the end
    // The int or text list being read, stored in one piece at its end: lists are leaves.
    std::vector<int32_t> ints_;
    std::string textChars_;
    std::vector<std::size_t> textEnds_;
    std::vector<std::size_t> path_, errorPath_;
    std::string error_, rootError_;
};

/** Feeds a DOM value to `handler` as the reader would have, with its nesting on the heap. */
void replay(const rapidjson::Value& root, TableHandler& handler) {
    struct Open {
        const rapidjson::Value* value;
        rapidjson::SizeType next;
    };
    std::vector<Open> open;
    const rapidjson::Value* value = &root;
    for (;;) {
        if (value != nullptr) {
            if (value->IsObject()) {
                handler.StartObject();
                open.push_back({value, 0});
            } else if (value->IsArray()) {
                handler.StartArray();
                open.push_back({value, 0});
            } else if (value->IsNull()) {
                handler.Null();
            } else if (value->IsBool()) {
                handler.Bool(value->GetBool());
            } else if (value->IsString()) {
                handler.String(value->GetString(), value->GetStringLength(), true);
            } else if (value->IsInt()) {
                handler.Int(value->GetInt());
            } else if (value->IsUint()) {
                handler.Uint(value->GetUint());
            } else if (value->IsInt64()) {
                handler.Int64(value->GetInt64());
            } else if (value->IsUint64()) {
                handler.Uint64(value->GetUint64());
            } else {
                handler.Double(value->GetDouble());
            }
        }
        if (open.empty()) return;
        Open& top = open.back();
        if (top.value->IsObject()) {
            if (top.next == top.value->MemberCount()) {
                handler.EndObject(top.next);
                open.pop_back();
                value = nullptr;
                continue;
            }
            const auto& member = top.value->MemberBegin()[top.next++];
            handler.Key(member.name.GetString(), member.name.GetStringLength(), true);
            value = &member.value;
        } else {
            if (top.next == top.value->Size()) {
                handler.EndArray(top.next);
                open.pop_back();
                value = nullptr;
                continue;
            }
            value = &(*top.value)[top.next++];
        }
    }
}

/** Four hex digits at p as a number (p advanced past them), or -1. */
int readHex4(const char*& p, const char* end) {
    if (end - p < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *p++;
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

/**
 * The rest of a text from its first escape at p, written out after the plain part
 * [first, p) into a buffer of the thread's, `*text` pointing at it until the next call;
 * returns the position after the closing quote. Null at whatever the plain reader leaves to
 * the full one: a control byte, a bad escape, any surrogate (paired or not).
 */
[[gnu::noinline]] const char* readEscapedText(const char* p, const char* end, const char* first,
                                              const std::string** text) {
    thread_local std::string out;
    if (out.capacity() > 64 * 1024) std::string().swap(out);  // after a huge text, not kept
    out.assign(first, p);
    *text = &out;
    for (;;) {
        if (p == end) return nullptr;
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') break;
        if (c < 0x20) return nullptr;
        if (c != '\\') {
            out.push_back(*p++);
            continue;
        }
        if (++p == end) return nullptr;
        const char e = *p++;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out.push_back(e);
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            const int code = readHex4(p, end);
            if (code < 0 || (code >= 0xD800 && code <= 0xDFFF)) return nullptr;
            const auto u = static_cast<unsigned>(code);
            if (u < 0x80) {
                out.push_back(static_cast<char>(u));
            } else if (u < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (u >> 6)));
                out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xE0 | (u >> 12)));
                out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            }
            break;
        }
        default:
            return nullptr;
        }
    }
    return p + 1;
}

/**
 * Of the eight bytes of `word`, the high bit of each that is a quote, a backslash or a control
 * byte: none when there is none. A byte is zero where (x - 1) borrows into its high bit while
 * x's own is clear, and below 0x20 where subtracting 0x20 does the same. A borrow can also mark
 * bytes above a true one, never below it, so the lowest mark is always a true one.
 */
constexpr uint64_t plainRunStops(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    const uint64_t quote = word ^ (kOnes * '"');
    const uint64_t backslash = word ^ (kOnes * '\\');
    return (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((word - kOnes * 0x20) & ~word)) & kHighs;
}

/**
 * Reads the plain shape nearly every table text has, straight from the text: texts without
 * control bytes or escaped surrogates, integers of at most nine digits, nesting at most
 * kPlainDepth deep.
 * Every event goes to `handler` as RapidJSON's reader would send it for the same text.
 * Returns false at the first thing outside that shape (or at any syntax error), and the
 * caller then reads the whole text again with the full reader, which also names the error.
 */
template <class Handler>
bool readPlain(std::string_view text, Handler& handler) {
    constexpr std::size_t kPlainDepth = 32;
    const char* p = text.data();
    const char* const end = p + text.size();
    struct Level {
        bool object;
        rapidjson::SizeType count;  // members or elements begun
    };
    Level levels[kPlainDepth];
    std::size_t depth = 0;
    handler.trackPosition(end);

    // Past any spaces, the byte at p, or NUL at the end (a NUL outside a text fails wherever it
    // stands, as the end does). Generated tables hold no spaces: one comparison rules out all four,
    // and the byte read is the one the caller goes on to test.
    const auto next = [&]() -> char {
        for (;; ++p) {
            if (p == end) return '\0';
            const char c = *p;
            if (static_cast<unsigned char>(c) > ' ' || (c != ' ' && c != '\n' && c != '\r' && c != '\t')) return c;
        }
    };
    // At an opening quote: the text up to the closing one, or false.
    const auto readText = [&](const char*& begin, rapidjson::SizeType& length) {
        const char* q = ++p;
        bool stopped = false;
#if defined(__SSE2__)
        // Sixteen bytes at a time where the machine compares them in one step: most texts and
        // keys end within the first sixteen.
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        while (end - q >= 16) {
            const __m128i v = _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(q)));
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v);
            const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), control);
            const auto stops = static_cast<unsigned>(_mm_movemask_epi8(marks));
            if (stops != 0) {
                q += std::countr_zero(stops);
                stopped = true;
                break;
            }
            q += 16;
        }
#endif
        // Eight bytes at a time up to the closing quote (or an escape or a control byte), then
        // byte by byte; read in memory order, the word's lowest mark is the first such byte.
        while (!stopped && end - q >= 8) {
            uint64_t word;
            std::memcpy(&word, q, sizeof word);
            const uint64_t stops = plainRunStops(word);
            if (stops != 0) {
                if constexpr (std::endian::native == std::endian::little) q += std::countr_zero(stops) / 8;
                break;
            }
            q += 8;
        }
        for (;;) {
            if (q == end) return false;
            const auto c = static_cast<unsigned char>(*q);
            if (c == '"') break;
            if (c == '\\') {
                const std::string* unescaped = nullptr;
                const char* const after = readEscapedText(q, end, p, &unescaped);
                if (after == nullptr) return false;
                p = after;
                begin = unescaped->data();
                length = static_cast<rapidjson::SizeType>(unescaped->size());
                return true;
            }
            if (c < 0x20) return false;
            ++q;
        }
        begin = p;
        length = static_cast<rapidjson::SizeType>(q - p);
        p = q + 1;
        return true;
    };
    const auto literal = [&](std::string_view word) {
        if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
        p += word.size();
        return true;
    };
    const auto open = [&](bool object) {
        if (depth == kPlainDepth) return false;
        levels[depth++] = Level{object, 0};
        return true;
    };

    for (;;) {
        // A value starts at p, after any spaces.
        bool complete = true;  // false when a container was opened and is not empty
        switch (next()) {
        case '{':
            handler.at(++p);
            if (!handler.StartObject() || !open(true)) return false;
            if (next() == '}') {
                handler.at(++p);
                --depth;
                if (!handler.EndObject(0)) return false;
            } else {
                complete = false;
            }
            break;
        case '[':
            ++p;
            if (!handler.StartArray() || !open(false)) return false;
            if (next() == ']') {
                ++p;
                --depth;
                if (!handler.EndArray(0)) return false;
            } else {
                levels[depth - 1].count = 1;
                continue;  // the first element
            }
            break;
        case '"': {
            const char* begin = nullptr;
            rapidjson::SizeType length = 0;
            if (!readText(begin, length) || !handler.String(begin, length, false)) return false;
            break;
        }
        case 'n':
            if (!literal("null") || !handler.Null()) return false;
            break;
        case 't':
            if (!literal("true") || !handler.Bool(true)) return false;
            break;
        case 'f':
            if (!literal("false") || !handler.Bool(false)) return false;
            break;
        default: {
            if (p == end) return false;
            const bool minus = *p == '-';
            if (minus) ++p;
            const char* const digits = p;
            const char* const stop = p + std::min<std::ptrdiff_t>(end - p, 9);
            uint32_t value = 0;
            for (; p != stop; ++p) {
                const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
                if (digit > 9) break;
                value = value * 10 + digit;
            }
            const std::size_t count = static_cast<std::size_t>(p - digits);
            // Leading zeros, longer numbers, fractions and exponents are left to the full reader.
            if (count == 0 || (count > 1 && *digits == '0')) return false;
            if (p != end && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E')) return false;
            if (!(minus ? handler.Int(-static_cast<int32_t>(value)) : handler.Uint(value))) return false;
            break;
        }
        }
        // After a value, or inside a container just opened: its separators and ends.
        for (;;) {
            char c = next();
            if (depth == 0) return p == end;
            Level& level = levels[depth - 1];
            if (complete) {
                if (c == ',') {
                    ++p;
                    if (level.object) c = next();  // an element's spaces are passed at its start
                } else if (c == (level.object ? '}' : ']')) {
                    if (level.object) handler.at(p + 1);
                    ++p;
                    --depth;
                    if (!(level.object ? handler.EndObject(level.count) : handler.EndArray(level.count))) return false;
                    continue;
                } else {
                    return false;
                }
            }
            if (level.object) {
                const char* begin = nullptr;
                rapidjson::SizeType length = 0;
                if (c != '"' || !readText(begin, length) || !handler.Key(begin, length, false)) return false;
                if (next() != ':') return false;
                ++p;
            }
            ++level.count;
            break;
        }
    }
}

}  // namespace

void decodeRow(void* row, const RowInfo& info, const rapidjson::Value& value) {
    TableHandler handler(row, info);
    replay(value, handler);
    handler.finish();
}

msg_t* decodeTable(std::string_view text, SchemaLookup lookup, const void* context) {
    // Tables nest a few levels deep: the recursive reader, faster than the iterative one, reads
    // them with its depth bounded by the handler. Deeper texts are read again by the iterative
    // reader, which keeps its nesting on the heap, so hostile nesting cannot overflow the stack.
    constexpr std::size_t kRecursionDepth = 64;
    // Most texts take the plain reader's one pass; the rest, and every faulty text, the full reader's.
    {
        TableHandler handler(lookup, context);
        if (readPlain(text, handler)) return handler.finish();
    }
    for (const bool iterative : {false, true}) {
        TableHandler handler(lookup, context);
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(memory);
        rapidjson::Reader reader;
        if (iterative) {
            reader.Parse<rapidjson::kParseIterativeFlag>(in, handler);
        } else {
            handler.limitDepth(kRecursionDepth);
            reader.Parse(in, handler);
            if (handler.stoppedTooDeep()) continue;
        }
        // The stream reads a NUL as the end of the text, so a complete document followed by a
        // NUL and anything at all would parse: the whole text must have been read.
        if (reader.HasParseError() || in.Tell() != text.size()) throw std::runtime_error("json format not right");
        return handler.finish();
    }
    return nullptr;  // not reached: the iterative pass always ends the loop
}

}  // namespace GameData::detail
