// JavaSide: the registry of the Java side's static methods, with signature checks and a log of every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine::platform {

using JArg = std::variant<bool, int32_t, int64_t, float, double, std::string, std::vector<uint8_t>>;
using JResult = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;
using JHandler = std::function<JResult(const std::vector<JArg>&)>;

/** One attempted call, found or not. `mismatch` marks arguments or a result of the wrong kind. */
struct JCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<JArg> args;
    bool found = false;
    bool mismatch = false;
};

/** What a lookup fills in; the call forms take it back. */
struct StaticMethod {
    std::string classPath;
    std::string method;
    std::string signature;
    bool valid = false;
};

/**
 * A signature parsed into argument and return kinds. Parameters: Z bool, I int32, J int64,
 * F float, D double, Ljava/lang/String; text, [B bytes. Returns: V, Z, I, J, F, D and the text.
 * Anything else makes the signature invalid.
 */
struct JSignature {
    enum class Kind { Void, Bool, Int, Long, Float, Double, String, Bytes };
    std::vector<Kind> params;
    Kind result = Kind::Void;
    bool valid = false;

    static JSignature parse(const std::string& signature);
    /** True when the arguments match the parameters in number and kind. */
    bool accepts(const std::vector<JArg>& args) const;
    /** True when the handler's answer has the return kind (monostate for V). */
    bool returns(const JResult& result) const;
};

/**
 * Main thread only. Methods are keyed by (class path, method, signature), compared exactly.
 * A missing method: the lookup returns false and the call forms answer false, 0 or "" (void
 * calls do nothing); the attempt is still logged with found = false. Arguments that do not
 * fit the signature, or a handler answer of the wrong kind, are logged with mismatch = true,
 * answer the default and go to the mismatch handler (the test harness fails the test).
 */
class JavaSide {
public:
    static JavaSide& getInstance();

    void registerStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                        JHandler handler);
    void unregisterStatic(const std::string& classPath, const std::string& method, const std::string& signature);
    bool isRegistered(const std::string& classPath, const std::string& method, const std::string& signature) const;
    /** Drops every method and the calls log, then reinstalls the defaults (the bridge sink). */
    void reset();

    const std::vector<JCall>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    /** The calls of one method name, in order. */
    std::vector<JCall> callsOf(const std::string& method) const;

    using MismatchHandler = std::function<void(const JCall&)>;
    /** Null restores the default, which logs one line. */
    void setMismatchHandler(MismatchHandler handler);

    // The JNI-style calls the game's Java bridge is written against. Null texts count as "".
    // Calls through a StaticMethod whose lookup failed answer the default and are not logged
    // again (the lookup was).
    bool getStaticMethodInfo(StaticMethod& out, const char* classPath, const char* method, const char* signature);
    void callStaticVoid(const StaticMethod& method, std::vector<JArg> args);
    bool callStaticBool(const StaticMethod& method, std::vector<JArg> args);
    int32_t callStaticInt(const StaticMethod& method, std::vector<JArg> args);
    int64_t callStaticLong(const StaticMethod& method, std::vector<JArg> args);
    std::string callStaticString(const StaticMethod& method, std::vector<JArg> args);
    // Lookup and call in one.
    void callStaticVoid(const char* classPath, const char* method, const char* signature, std::vector<JArg> args);
    bool callStaticBool(const char* classPath, const char* method, const char* signature, std::vector<JArg> args);
    int32_t callStaticInt(const char* classPath, const char* method, const char* signature, std::vector<JArg> args);
    int64_t callStaticLong(const char* classPath, const char* method, const char* signature, std::vector<JArg> args);
    std::string callStaticString(const char* classPath, const char* method, const char* signature,
                                 std::vector<JArg> args);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    JavaSide();
    void installDefaults();
    // Logs the call and runs its handler; the result is monostate when it must answer the default.
    JResult invoke(const StaticMethod& method, std::vector<JArg> args);
    JResult invoke(const std::string& classPath, const std::string& method, const std::string& signature,
                   std::vector<JArg> args);

    std::map<Key, JHandler> _methods;
    std::vector<JCall> _calls;
    MismatchHandler _mismatch;
};

} // namespace engine::platform
