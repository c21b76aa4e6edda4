// The message bridge to the Java side: outgoing envelopes, the selector registry and the incoming entry.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Ref;
class Dictionary;
} // namespace engine

namespace engine::platform {

/**
 * Sends {"calling_method_name": name, "calling_method_params": {...}} (params omitted when
 * null) to the Java side's "RecieveCppMessage". Dictionary becomes an object, Array an array,
 * String a string, Integer/Float/Double numbers and Bool booleans; other objects and texts
 * that are not valid UTF-8 are left out. The text is compact with keys in byte order.
 * Main thread only.
 */
void SendMessageWithParams(const std::string& name, Dictionary* params);

/** The envelope text SendMessageWithParams sends (any Ref as params; null leaves them out). */
std::string encodeEnvelope(const std::string& name, Ref* params);

/**
 * Parses an envelope. False (and nothing set) when the text is not JSON or has no string
 * name. Params: object → Dictionary, array → Array, scalars → String (integers in decimal,
 * reals in the shortest round-trip form, booleans "true"/"false"); JSON nulls are left out;
 * missing or null params give null. `params` is returned retained (count 1): the caller
 * releases it.
 */
bool decodeEnvelope(const char* text, std::string& name, Ref*& params);

/**
 * The selector registry that incoming messages are delivered to. Main thread only.
 * A message goes to the first selector of its name in registration order, looked up at
 * delivery, with (running scene, params); with none it is dropped with a log line.
 */
class NDKHelper {
public:
    using Handler = std::function<void(Node*, Ref*)>;

    template <class T>
    static void AddSelector(const std::string& group, const std::string& name, T* target,
                            void (T::*fn)(Node*, Ref*)) {
        addHandler(group, name, [target, fn](Node* sender, Ref* params) { (target->*fn)(sender, params); });
    }
    static void addHandler(const std::string& group, const std::string& name, Handler handler);
    static void RemoveSelectorsInGroup(const std::string& group);
    static void RemoveAllSelectors();
    static bool hasSelector(const std::string& name);

    /** Calls the first selector of `name` now; false when there is none (the message is dropped). */
    static bool deliver(const std::string& name, Ref* params);
};

} // namespace engine::platform

/**
 * The incoming native entry the Java side calls with an envelope (main thread). The message
 * is parsed now and delivered through the main-thread queue, never inside this call.
 * Unparsable text, or an envelope without a string name, is dropped with a log line.
 */
extern "C" void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(const char* envelope);
