// The XML property-list reader: expat events folded into a tree of Values, strict about structure.
#include "engine/files/PropertyList.h"

#include <expat.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::optional<Value> parseInteger(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return Value(0);
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (end != t.c_str() + t.size()) return std::nullopt;
    if (errno == ERANGE) return Value(std::strtod(t.c_str(), nullptr));
    if (v < INT_MIN || v > INT_MAX) return Value(static_cast<double>(v));
    return Value(static_cast<int>(v));
}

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
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!ctx) return std::nullopt;
    EVP_DecodeInit(ctx.get());
    std::string out;
    // The decoder takes int lengths: feed it in bounded chunks.
    constexpr size_t kChunk = 1 << 16;
    std::vector<unsigned char> buf(kChunk + 80);
    for (size_t at = 0; at < compact.size(); at += kChunk) {
        const size_t n = std::min(kChunk, compact.size() - at);
        int produced = 0;
        if (EVP_DecodeUpdate(ctx.get(), buf.data(), &produced,
                             reinterpret_cast<const unsigned char*>(compact.data() + at), static_cast<int>(n)) < 0) {
            return std::nullopt;
        }
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(produced));
    }
    int produced = 0;
    if (EVP_DecodeFinal(ctx.get(), buf.data(), &produced) < 0) return std::nullopt;
    out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(produced));
    return Value(std::move(out));
}

enum class Scalar { None, Key, String, Integer, Real, Date, Data, True, False };

Scalar scalarFor(const char* name) {
    static const struct { const char* name; Scalar kind; } kTable[] = {
        {"key", Scalar::Key},   {"string", Scalar::String}, {"integer", Scalar::Integer},
        {"real", Scalar::Real}, {"date", Scalar::Date},     {"data", Scalar::Data},
        {"true", Scalar::True}, {"false", Scalar::False},
    };
    for (const auto& row : kTable) {
        if (std::strcmp(row.name, name) == 0) return row.kind;
    }
    return Scalar::None;
}

// One open dict or array; its contents move into the parent when it closes, so no pointer
// into a growing container is ever held.
struct Frame {
    bool isDict = false;
    ValueMap map;
    ValueVector vec;
    std::optional<std::string> pendingKey;
};

class Builder {
public:
    explicit Builder(XML_Parser parser) : _parser(parser) {}

    void start(const char* name) {
        if (_failed) return;
        if (_scalar != Scalar::None) return fail("an element inside a scalar");
        if (std::strcmp(name, "plist") == 0) {
            if (_sawPlist || !_stack.empty() || _root) return fail("a misplaced <plist>");
            _sawPlist = true;
            return;
        }
        const bool dict = std::strcmp(name, "dict") == 0;
        if (dict || std::strcmp(name, "array") == 0) {
            if (static_cast<int>(_stack.size()) >= kPropertyListMaxDepth) return fail("nesting too deep");
            if (!canTakeValue()) return failNoPlace();
            _stack.emplace_back();
            _stack.back().isDict = dict;
            return;
        }
        const Scalar kind = scalarFor(name);
        if (kind == Scalar::None) return fail(std::string("an unknown element <") + name + ">");
        if (kind == Scalar::Key) {
            if (_stack.empty() || !_stack.back().isDict) return fail("a key outside a dict");
            if (_stack.back().pendingKey) return fail("two keys in a row");
        } else if (!canTakeValue()) {
            return failNoPlace();
        }
        _scalar = kind;
        _text.clear();
    }

    void end(const char* name) {
        if (_failed) return;
        if (_scalar != Scalar::None) return endScalar();
        if (std::strcmp(name, "plist") == 0) return;
        // dict or array: the start handler let nothing else open a frame.
        Frame frame = std::move(_stack.back());
        _stack.pop_back();
        if (frame.isDict) {
            if (frame.pendingKey) return fail("a key without a value");
            deliver(Value(std::move(frame.map)));
        } else {
            deliver(Value(std::move(frame.vec)));
        }
    }

    void text(const char* s, int len) {
        if (_failed) return;
        if (_scalar != Scalar::None) {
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
        XML_StopParser(_parser, XML_FALSE);
    }

    bool failed() const { return _failed; }
    const std::string& error() const { return _error; }
    bool complete() const { return _root.has_value() && _stack.empty(); }
    Value takeRoot() { return std::move(*_root); }

private:
    void failNoPlace() { fail(_stack.empty() ? "a second root value" : "a value without a key"); }

    bool canTakeValue() const {
        if (_stack.empty()) return !_root.has_value();
        return !_stack.back().isDict || _stack.back().pendingKey.has_value();
    }

    void endScalar() {
        const Scalar kind = _scalar;
        _scalar = Scalar::None;
        std::optional<Value> v;
        switch (kind) {
        case Scalar::Key:
            _stack.back().pendingKey = std::move(_text);
            return;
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

    void deliver(Value v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return;
        }
        Frame& top = _stack.back();
        if (top.isDict) {
            top.map[*top.pendingKey] = std::move(v);
            top.pendingKey.reset();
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

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char**) { static_cast<Builder*>(user)->start(name); }
void XMLCALL onEnd(void* user, const XML_Char* name) { static_cast<Builder*>(user)->end(name); }
void XMLCALL onText(void* user, const XML_Char* s, int len) { static_cast<Builder*>(user)->text(s, len); }
// A property list never declares entities; refusing them shuts out expansion attacks.
void XMLCALL onEntityDecl(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*) {
    static_cast<Builder*>(user)->fail("an entity declaration");
}

} // namespace

bool parsePropertyList(const char* data, size_t size, Value& root, std::string& error) {
    root = Value();
    if (size >= 6 && std::memcmp(data, "bplist", 6) == 0) {
        error = "binary property lists are not read";
        return false;
    }
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
    if (!parser) {
        error = "out of memory";
        return false;
    }
    Builder builder(parser.get());
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetEntityDeclHandler(parser.get(), onEntityDecl);

    constexpr size_t kChunk = 1 << 20;
    size_t at = 0;
    do {
        const size_t n = std::min(kChunk, size - at);
        const bool last = at + n == size;
        if (XML_Parse(parser.get(), size ? data + at : "", static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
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
    if (builder.failed()) {
        error = builder.error();
        return false;
    }
    if (!builder.complete()) {
        error = "no value";
        return false;
    }
    root = builder.takeRoot();
    return true;
}

} // namespace engine
