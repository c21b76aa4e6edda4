// The static-method registry: signature parsing, dispatch to handlers, the calls log.
#include "platform/JavaSide.h"

#include "platform/FakeJavaSide.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

namespace engine::platform {
namespace {

// Calls are routed by an exact class path, method and signature key to a registered handler, and
// each one is checked against the kinds its signature spells out. The callStatic forms all pass
// through invoke, which logs the attempt, runs the handler if the arguments fit and checks its
// result. Misses and mismatches come back as monostate, which each typed form turns into its own
// default. Lookups made through getStaticMethodInfo log only their failures, so a miss appears
// once in the log. Registration, lookup and calls belong on the main thread, and the method table
// and log are shared by every user of the singleton.
constexpr const char* kStringType = "Ljava/lang/String;";

// Reads one type code at pos and moves pos past it; on failure pos and out stay as they were.
// isReturn admits V and rules out the byte array, so "V" is refused as a parameter and "[B" as a
// return.
bool parseKind(const std::string& s, std::size_t& pos, bool isReturn, JSignature::Kind& out) {
    if (pos >= s.size()) return false;
    switch (s[pos]) {
        case 'V':
            if (!isReturn) return false;
            out = JSignature::Kind::Void;
            ++pos;
            return true;
        case 'Z': out = JSignature::Kind::Bool; ++pos; return true;
        case 'I': out = JSignature::Kind::Int; ++pos; return true;
        case 'J': out = JSignature::Kind::Long; ++pos; return true;
        case 'F': out = JSignature::Kind::Float; ++pos; return true;
        case 'D': out = JSignature::Kind::Double; ++pos; return true;
        case 'L':
            // The whole class name including the semicolon must match, so any other object type
            // makes the signature invalid.
            if (s.compare(pos, std::char_traits<char>::length(kStringType), kStringType) != 0) return false;
            out = JSignature::Kind::String;
            pos += std::char_traits<char>::length(kStringType);
            return true;
        case '[':
            if (isReturn || pos + 1 >= s.size() || s[pos + 1] != 'B') return false;
            out = JSignature::Kind::Bytes;
            pos += 2;
            return true;
        default:
            return false;
    }
}

// Kinds must match exactly, with no widening: an int32_t passed for J is refused even though its
// value would fit.
bool argIs(const JArg& arg, JSignature::Kind kind) {
    switch (kind) {
        case JSignature::Kind::Bool: return std::holds_alternative<bool>(arg);
        case JSignature::Kind::Int: return std::holds_alternative<int32_t>(arg);
        case JSignature::Kind::Long: return std::holds_alternative<int64_t>(arg);
        case JSignature::Kind::Float: return std::holds_alternative<float>(arg);
        case JSignature::Kind::Double: return std::holds_alternative<double>(arg);
        case JSignature::Kind::String: return std::holds_alternative<std::string>(arg);
        case JSignature::Kind::Bytes: return std::holds_alternative<std::vector<uint8_t>>(arg);
        case JSignature::Kind::Void: return false;
    }
    return false;
}

// Building a std::string from a null pointer is undefined behaviour, so null is caught here.
std::string text(const char* s) { return s ? s : ""; }

} // namespace

// Walks the text once. For "(Ljava/lang/String;I)V" pos goes from 1 to 19 after the text type, to
// 20 after I, to 21 past the bracket and to 22, the full length, after V. An early return can
// leave some params filled in, so valid must be checked before the other fields are used.
JSignature JSignature::parse(const std::string& signature) {
    JSignature sig;
    std::size_t pos = 0;
    // The empty test has to come first, because the second operand reads a character and also
    // steps past it.
    if (signature.empty() || signature[pos++] != '(') return sig;
    while (pos < signature.size() && signature[pos] != ')') {
        Kind kind;
        if (!parseKind(signature, pos, false, kind)) return sig;
        sig.params.push_back(kind);
    }
    // The loop also ends when the text runs out, as in "(I", which has no closing bracket.
    if (pos >= signature.size()) return sig;
    ++pos;  // ')'
    // Requiring pos to reach the end rejects trailing text such as "()VV".
    if (!parseKind(signature, pos, true, sig.result) || pos != signature.size()) return sig;
    sig.valid = true;
    return sig;
}

// An invalid signature accepts nothing, not even an empty argument list.
bool JSignature::accepts(const std::vector<JArg>& args) const {
    if (!valid || args.size() != params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!argIs(args[i], params[i])) return false;
    }
    return true;
}

bool JSignature::returns(const JResult& r) const {
    switch (result) {
        case Kind::Void: return std::holds_alternative<std::monostate>(r);
        case Kind::Bool: return std::holds_alternative<bool>(r);
        case Kind::Int: return std::holds_alternative<int32_t>(r);
        case Kind::Long: return std::holds_alternative<int64_t>(r);
        case Kind::Float: return std::holds_alternative<float>(r);
        case Kind::Double: return std::holds_alternative<double>(r);
        case Kind::String: return std::holds_alternative<std::string>(r);
        // parse never yields Bytes as a result kind, and JResult has no alternative for it.
        case Kind::Bytes: return false;
    }
    return false;
}

JavaSide& JavaSide::getInstance() {
    static JavaSide instance;
    return instance;
}

JavaSide::JavaSide() { installDefaults(); }

// Hands over *this because the first call comes from the constructor, while getInstance is still
// building its static; entering getInstance again at that point would be undefined.
void JavaSide::installDefaults() { FakeJavaSide::getInstance().installSink(*this); }

void JavaSide::registerStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                              JHandler handler) {
    assertMainThread("JavaSide::registerStatic");
    // Registering the same key again replaces the handler, while another signature of the same
    // method is a separate entry.
    _methods[{classPath, method, signature}] = std::move(handler);
}

void JavaSide::unregisterStatic(const std::string& classPath, const std::string& method, const std::string& signature) {
    assertMainThread("JavaSide::unregisterStatic");
    _methods.erase({classPath, method, signature});
}

bool JavaSide::isRegistered(const std::string& classPath, const std::string& method,
                            const std::string& signature) const {
    return _methods.count({classPath, method, signature}) != 0;
}

// Handlers added on top of the defaults, such as the store's, are gone afterwards and must be
// installed again. The defaults go in last, since clearing after them would remove the sink too.
void JavaSide::reset() {
    assertMainThread("JavaSide::reset");
    _methods.clear();
    _calls.clear();
    _mismatch = nullptr;
    installDefaults();
}

// Matches on the method name alone, across classes and signatures. The result is a copy, so it
// stays usable when the log grows or is cleared.
std::vector<JCall> JavaSide::callsOf(const std::string& method) const {
    std::vector<JCall> out;
    for (const auto& call : _calls) {
        if (call.method == method) out.push_back(call);
    }
    return out;
}

void JavaSide::setMismatchHandler(MismatchHandler handler) { _mismatch = std::move(handler); }

bool JavaSide::getStaticMethodInfo(StaticMethod& out, const char* classPath, const char* method,
                                   const char* signature) {
    assertMainThread("JavaSide::getStaticMethodInfo");
    out = StaticMethod{text(classPath), text(method), text(signature), false};
    // Records the state at lookup time only. If the method is unregistered later, a call through
    // this record still reaches the registry and is logged as not found.
    out.valid = isRegistered(out.classPath, out.method, out.signature);
    if (!out.valid) {
        // Logged here too, so tests see that the game looked for a method it never called.
        _calls.push_back({out.classPath, out.method, out.signature, {}, false, false});
    }
    return out.valid;
}

JResult JavaSide::invoke(const StaticMethod& m, std::vector<JArg> args) {
    // A failed lookup was logged when it was made; calling through it does nothing more.
    if (!m.valid) return std::monostate{};
    return invoke(m.classPath, m.method, m.signature, std::move(args));
}

JResult JavaSide::invoke(const std::string& classPath, const std::string& method, const std::string& signature,
                         std::vector<JArg> args) {
    assertMainThread("JavaSide::call");
    // The log entry takes its own copy of the arguments, as the originals are still needed for the
    // handler.
    JCall call{classPath, method, signature, args, false, false};
    const auto it = _methods.find({classPath, method, signature});
    if (it == _methods.end()) {
        _calls.push_back(std::move(call));
        return std::monostate{};
    }
    call.found = true;
    const JSignature sig = JSignature::parse(signature);
    JResult result;
    if (sig.accepts(args)) {
        // A copy: the handler may unregister or replace itself.
        const JHandler handler = it->second;
        // The entry is not in the log yet, so calls the handler makes itself are logged ahead of
        // this one.
        result = handler(args);
        call.mismatch = !sig.returns(result);
    } else {
        // The handler is not run at all when the arguments do not fit.
        call.mismatch = true;
    }
    // Taken after the handler has run, because nested calls or a clearing of the log change the
    // size.
    const std::size_t index = _calls.size();
    _calls.push_back(std::move(call));
    if (_calls[index].mismatch) {
        // The mismatch handler may make calls or clear the log, either of which could invalidate a
        // reference into the vector.
        const JCall copy = _calls[index];
        if (_mismatch) {
            _mismatch(copy);
        } else {
            log("java: %s.%s%s called with arguments or an answer that do not fit", copy.classPath.c_str(),
                copy.method.c_str(), copy.signature.c_str());
        }
        // The ill-fitting result is dropped, so the typed forms answer their default.
        return std::monostate{};
    }
    return result;
}

void JavaSide::callStaticVoid(const StaticMethod& m, std::vector<JArg> args) {
    invoke(m, std::move(args));
}

// The default also covers a call form that differs from the signature: an "()I" method whose
// handler returns 7 passes the registry's check, yet this form finds no bool and answers false.
bool JavaSide::callStaticBool(const StaticMethod& m, std::vector<JArg> args) {
    const JResult r = invoke(m, std::move(args));
    const bool* v = std::get_if<bool>(&r);
    return v ? *v : false;
}

int32_t JavaSide::callStaticInt(const StaticMethod& m, std::vector<JArg> args) {
    const JResult r = invoke(m, std::move(args));
    const int32_t* v = std::get_if<int32_t>(&r);
    return v ? *v : 0;
}

int64_t JavaSide::callStaticLong(const StaticMethod& m, std::vector<JArg> args) {
    const JResult r = invoke(m, std::move(args));
    const int64_t* v = std::get_if<int64_t>(&r);
    return v ? *v : 0;
}

// The text is copied out because r ends with this function.
std::string JavaSide::callStaticString(const StaticMethod& m, std::vector<JArg> args) {
    const JResult r = invoke(m, std::move(args));
    const std::string* v = std::get_if<std::string>(&r);
    return v ? *v : std::string();
}

// valid is set to true without a lookup so that invoke goes on to the registry, which finds or
// logs the method itself. With false, invoke would return before logging anything.
void JavaSide::callStaticVoid(const char* c, const char* m, const char* s, std::vector<JArg> args) {
    callStaticVoid(StaticMethod{text(c), text(m), text(s), true}, std::move(args));
}

bool JavaSide::callStaticBool(const char* c, const char* m, const char* s, std::vector<JArg> args) {
    return callStaticBool(StaticMethod{text(c), text(m), text(s), true}, std::move(args));
}

int32_t JavaSide::callStaticInt(const char* c, const char* m, const char* s, std::vector<JArg> args) {
    return callStaticInt(StaticMethod{text(c), text(m), text(s), true}, std::move(args));
}

int64_t JavaSide::callStaticLong(const char* c, const char* m, const char* s, std::vector<JArg> args) {
    return callStaticLong(StaticMethod{text(c), text(m), text(s), true}, std::move(args));
}

std::string JavaSide::callStaticString(const char* c, const char* m, const char* s, std::vector<JArg> args) {
    return callStaticString(StaticMethod{text(c), text(m), text(s), true}, std::move(args));
}

} // namespace engine::platform
