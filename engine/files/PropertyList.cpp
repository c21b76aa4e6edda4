// The XML property-list reader: parser events folded into a tree of Values, strict about structure.
#include "engine/files/PropertyList.h"

#include "engine/files/PlainXml.h"

#include <expat.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Both entry points feed the same Builder: plainxml::read is handed it directly, while expat
// reaches it through the static callbacks. Builder keeps a stack of open containers and at most
// one open scalar, whose text is gathered until its end tag, converted by a parse helper and
// delivered to the container on top, or to the root when the stack is empty. The first failure
// latches and later events are ignored, so its reason is the one reported. Once the reader has
// accepted the whole document, finish turns the builder's state into the caller's result.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& s) {
    // The text kept is the half-open range [b, e): " 12 " ends with b = 1 and e = 3, giving "12".
    // For all-blank text b reaches e, so the second loop does not run and the result is empty.
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// No value means malformed text, while blank text counts as 0. "42" gives an int, "3000000000" a
// double, and "12x" nothing.
std::optional<Value> parseInteger(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return Value(0);
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // turn a small number into a double.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // Comparing with the full size also refuses text that stops at an embedded zero byte.
    if (end != t.c_str() + t.size()) return std::nullopt;
    // On overflow v is only the clamped limit, so the text is read again as a double.
    if (errno == ERANGE) return Value(std::strtod(t.c_str(), nullptr));
    if (v < INT_MIN || v > INT_MAX) return Value(static_cast<double>(v));
    return Value(static_cast<int>(v));
}

// Follows parseInteger's convention: blank text is 0.0, and an unread tail, like the "m" of
// "1.5m", gives no value.
std::optional<Value> parseReal(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return Value(0.0);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return std::nullopt;
    return Value(v);
}

std::optional<Value> parseData(const std::string& text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!isSpace(c)) compact.push_back(c);
    }
    // The context carries an incomplete group of characters from one chunk to the next, so chunk
    // borders need not fall on Base64 groups.
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!ctx) return std::nullopt;
    EVP_DecodeInit(ctx.get());
    std::string out;
    // The decoder takes int lengths: feed it in bounded chunks.
    constexpr size_t kChunk = 1 << 16;
    // Four characters decode to three bytes, so a chunk plus the few characters held over from the
    // last one yields under 50,000 bytes, well within the buffer.
    std::vector<unsigned char> buf(kChunk + 80);
    for (size_t at = 0; at < compact.size(); at += kChunk) {
        const size_t n = std::min(kChunk, compact.size() - at);
        int produced = 0;
        // Only a negative result is an error; 0 just tells that the data has reached its end.
        if (EVP_DecodeUpdate(ctx.get(), buf.data(), &produced,
                             reinterpret_cast<const unsigned char*>(compact.data() + at), static_cast<int>(n)) < 0) {
            return std::nullopt;
        }
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(produced));
    }
    int produced = 0;
    // Refuses leftover characters that do not complete a group of four: "QUI=" gives "AB", but
    // "QUI" fails here.
    if (EVP_DecodeFinal(ctx.get(), buf.data(), &produced) < 0) return std::nullopt;
    out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(produced));
    return Value(std::move(out));
}

// None has two uses: elementFor sets it for names that are not scalars, and Builder holds it while
// no scalar is open.
enum class Scalar { None, Key, String, Integer, Real, Date, Data, True, False };

// The element kinds by name: one length-and-bytes test each rather than a string compare per
// kind, as every element of a sheet passes through here.
enum class Element { Unknown, Plist, Dict, Array, Scalar };

// The first letter picks the candidates, so "date" is tested against "dict" and "date" only, then
// returns Element::Scalar with kind Date. `kind` carries meaning only with that result.
Element elementFor(std::string_view name, Scalar& kind) {
    kind = Scalar::None;
    // Needed before name[0] is read below.
    if (name.empty()) return Element::Unknown;
    const auto is = [&](const char* word, size_t len) {
        // The length test comes first and keeps memcmp inside the name.
        return name.size() == len && std::memcmp(name.data(), word, len) == 0;
    };
    switch (name[0]) {
        case 'k': if (is("key", 3)) kind = Scalar::Key; break;
        case 's': if (is("string", 6)) kind = Scalar::String; break;
        case 'd':
            if (is("dict", 4)) return Element::Dict;
            if (is("date", 4)) kind = Scalar::Date;
            else if (is("data", 4)) kind = Scalar::Data;
            break;
        case 'i': if (is("integer", 7)) kind = Scalar::Integer; break;
        case 'r': if (is("real", 4)) kind = Scalar::Real; break;
        case 't': if (is("true", 4)) kind = Scalar::True; break;
        case 'f': if (is("false", 5)) kind = Scalar::False; break;
        case 'a': if (is("array", 5)) return Element::Array; break;
        case 'p': if (is("plist", 5)) return Element::Plist; break;
        default: break;
    }
    // A name that shares only its first letter with a known one, such as "keys", leaves kind at
    // None and ends as Unknown.
    return kind == Scalar::None ? Element::Unknown : Element::Scalar;
}

// One open dict or array; its contents move into the parent when it closes, so no pointer
// into a growing container is ever held.
struct Frame {
    bool isDict = false;
    // Kept apart from pendingKey because an empty <key></key> is a key too, so an empty string
    // cannot stand for "no key".
    bool hasKey = false;
    ValueMap map;
    ValueVector vec;
    std::string pendingKey;
};

class Builder {
public:
    // The parser is null when expat is not driving; fail then has nothing to stop.
    explicit Builder(XML_Parser parser) : _parser(parser) { _stack.reserve(8); }

    void start(std::string_view name, const char** /*attributes*/) { start(name); }

    void start(std::string_view name) {
        if (_failed) return;
        // As nothing opens inside a scalar, end may take the next end event to be the scalar's
        // own.
        if (_scalar != Scalar::None) return fail("an element inside a scalar");
        Scalar kind = Scalar::None;
        const Element element = elementFor(name, kind);
        if (element == Element::Plist) {
            // The wrapper is accepted once, and only before any container or value.
            if (_sawPlist || !_stack.empty() || _root) return fail("a misplaced <plist>");
            _sawPlist = true;
            return;
        }
        if (element == Element::Dict || element == Element::Array) {
            // Tested before the push, so 256 frames may be open and the 257th is refused. Scalars
            // do not count.
            if (static_cast<int>(_stack.size()) >= kPropertyListMaxDepth) return fail("nesting too deep");
            // Checked at the opening tag, so that the matching deliver in end is sure to find a
            // place.
            if (!canTakeValue()) return failNoPlace();
            _stack.emplace_back();
            _stack.back().isDict = element == Element::Dict;
            return;
        }
        if (element == Element::Unknown) return fail("an unknown element <" + std::string(name) + ">");
        if (kind == Scalar::Key) {
            if (_stack.empty() || !_stack.back().isDict) return fail("a key outside a dict");
            if (_stack.back().hasKey) return fail("two keys in a row");
        } else if (!canTakeValue()) {
            return failNoPlace();
        }
        _scalar = kind;
        // The buffer may still hold a previous key swapped out by endScalar, or be a moved-from
        // string.
        _text.clear();
    }

    void end(std::string_view name) {
        if (_failed) return;
        if (_scalar != Scalar::None) return endScalar();
        // <plist> opened no frame, so popping here would touch an empty stack or the wrong
        // container.
        if (name == "plist") return;
        // dict or array: the start handler let nothing else open a frame.
        Frame frame = std::move(_stack.back());
        // Popped before delivery, so that deliver sees the parent on top, or an empty stack for
        // the root.
        _stack.pop_back();
        if (frame.isDict) {
            if (frame.hasKey) return fail("a key without a value");
            deliver(Value(std::move(frame.map)));
        } else {
            deliver(Value(std::move(frame.vec)));
        }
    }

    void text(const char* s, int len) {
        if (_failed) return;
        if (_scalar != Scalar::None) {
            // One run of text may arrive in several calls, hence the append.
            _text.append(s, static_cast<size_t>(len));
            return;
        }
        for (int i = 0; i < len; ++i) {
            if (!isSpace(s[i])) return fail("text outside a value");
        }
    }

    void fail(std::string why) {
        if (_failed) return;
        _failed = true;
        _error = std::move(why);
        // XML_FALSE makes the stop final and XML_Parse then returns an error. Expat may still send
        // a few events after this, which the _failed tests absorb.
        if (_parser) XML_StopParser(_parser, XML_FALSE);
    }

    bool failed() const { return _failed; }
    const std::string& error() const { return _error; }
    bool complete() const { return _root.has_value() && _stack.empty(); }
    // Call only when complete() is true, and once: the value is moved out.
    Value takeRoot() { return std::move(*_root); }

private:
    // canTakeValue refuses for two reasons, and the stack tells them apart: with no frame open the
    // root is taken, otherwise a dict lacks its key.
    void failNoPlace() { fail(_stack.empty() ? "a second root value" : "a value without a key"); }

    bool canTakeValue() const {
        if (_stack.empty()) return !_root.has_value();
        return !_stack.back().isDict || _stack.back().hasKey;
    }

    void endScalar() {
        const Scalar kind = _scalar;
        // Cleared before converting, so each way out of this method leaves no scalar open.
        _scalar = Scalar::None;
        std::optional<Value> v;
        switch (kind) {
        case Scalar::Key:
            // A swap keeps both buffers' capacity for the next key and text.
            _stack.back().pendingKey.swap(_text);
            _stack.back().hasKey = true;
            return;
        // Strings keep their blanks, whereas dates and numbers are trimmed.
        case Scalar::String: v = Value(std::move(_text)); break;
        case Scalar::Date: v = Value(trimmed(_text)); break;
        case Scalar::Integer: v = parseInteger(_text); break;
        case Scalar::Real: v = parseReal(_text); break;
        case Scalar::Data: v = parseData(_text); break;
        case Scalar::True: v = Value(true); break;
        case Scalar::False: v = Value(false); break;
        case Scalar::None: break;
        }
        if (!v) return fail("a malformed number or data block");
        deliver(std::move(*v));
    }

    // Expects canTakeValue() to have held when the element opened; it does not check again.
    void deliver(Value v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return;
        }
        Frame& top = _stack.back();
        if (top.isDict) {
            ValueMap& map = top.map;
            // Sheets list their keys in byte order: a key past the last one goes in at the end
            // with one comparison instead of a search. A repeated key keeps its last value.
            if (map.empty() || map.rbegin()->first < top.pendingKey) {
                // With "b" as the last key, "c" is appended here, while "a" or a second "b" takes
                // the other branch.
                map.emplace_hint(map.end(), std::move(top.pendingKey), std::move(v));
            } else {
                map.insert_or_assign(std::move(top.pendingKey), std::move(v));
            }
            // insert_or_assign leaves the key unmoved when it already exists, so it is emptied
            // explicitly.
            top.pendingKey.clear();
            top.hasKey = false;
        } else {
            top.vec.push_back(std::move(v));
        }
    }

    XML_Parser _parser;
    std::vector<Frame> _stack;
    std::optional<Value> _root;
    Scalar _scalar = Scalar::None;
    std::string _text;
    bool _sawPlist = false;
    bool _failed = false;
    std::string _error;
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char**) {
    static_cast<Builder*>(user)->start(std::string_view(name));
}
void XMLCALL onEnd(void* user, const XML_Char* name) { static_cast<Builder*>(user)->end(std::string_view(name)); }
void XMLCALL onText(void* user, const XML_Char* s, int len) { static_cast<Builder*>(user)->text(s, len); }
// A property list never declares entities; refusing them shuts out expansion attacks.
void XMLCALL onEntityDecl(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*) {
    static_cast<Builder*>(user)->fail("an entity declaration");
}

// Leaves `root` alone on failure; the callers have already reset it.
bool finish(Builder& builder, Value& root, std::string& error) {
    if (builder.failed()) {
        error = builder.error();
        return false;
    }
    // Reached by well-formed input without a value, such as an empty <plist>.
    if (!builder.complete()) {
        error = "no value";
        return false;
    }
    root = builder.takeRoot();
    return true;
}

} // namespace

bool parsePropertyListWithExpat(const char* data, size_t size, Value& root, std::string& error) {
    root = Value();
    // The size test comes first, so a null `data` with size 0 is not read.
    if (size >= 6 && std::memcmp(data, "bplist", 6) == 0) {
        error = "binary property lists are not read";
        return false;
    }
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
    if (!parser) {
        error = "out of memory";
        return false;
    }
    // Expat keeps this address as user data, so the builder must outlive every XML_Parse call.
    Builder builder(parser.get());
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetEntityDeclHandler(parser.get(), onEntityDecl);

    constexpr size_t kChunk = 1 << 20;
    size_t at = 0;
    // Runs once even for size 0, because expat needs a final call to report an empty document.
    do {
        const size_t n = std::min(kChunk, size - at);
        const bool last = at + n == size;
        if (XML_Parse(parser.get(), size ? data + at : "", static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            // A refusal by the builder also surfaces as an XML_Parse error, whose own text would
            // say only that parsing was aborted.
            if (builder.failed()) {
                error = builder.error();
            } else {
                error = std::string("malformed XML at line ") +
                        std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                        XML_ErrorString(XML_GetErrorCode(parser.get()));
            }
            return false;
        }
        at += n;
    } while (at < size);
    return finish(builder, root, error);
}

bool parsePropertyList(const char* data, size_t size, Value& root, std::string& error) {
    root = Value();
    if (size > 0) {
        // Plain documents (every sheet the game writes) are read without expat; anything else,
        // and every refusal of the XML itself, is expat's.
        Builder builder(nullptr);
        // When this returns false, the builder and its partial tree are dropped and expat starts
        // from the first byte. `root` is still none then, as only finish fills it.
        if (plainxml::read(data, size, builder)) return finish(builder, root, error);
    }
    return parsePropertyListWithExpat(data, size, root, error);
}

} // namespace engine
