// The fake Java side: recording outgoing envelopes, scripted and delayed answers, the device record.
#include "platform/FakeJavaSide.h"

#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"

#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <jansson.h>

#include <cstdlib>

namespace engine::platform {
namespace {

// Plays the Java half of the message bridge. Envelopes from native code reach receive through the
// function installSink registers; each is recorded and matched to a script by name, and a reply
// goes through answer to the native handler, at once or some frames later. sendToNative uses that
// handler without a script. Messages are kept as a name plus compact JSON text, and each function
// releases the jansson values it creates.
std::string dump(json_t* value) {
    if (!value) return "";
    // JSON_ENCODE_ANY allows a bare string or number at the top level, and sorted keys make equal
    // values give equal text.
    char* text = json_dumps(value, JSON_COMPACT | JSON_SORT_KEYS | JSON_ENCODE_ANY);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

std::string envelopeText(const BridgeMessage& message) {
    json_t* root = json_object();
    // The _new setter takes over the value's reference, so releasing root frees everything.
    json_object_set_new(root, "calling_method_name", json_stringn(message.name.data(), message.name.size()));
    if (!message.params.empty()) {
        json_error_t error;
        // Parameters that do not parse are left out, and the envelope still goes with its name
        // alone.
        if (json_t* params = json_loads(message.params.c_str(), JSON_DECODE_ANY, &error)) {
            json_object_set_new(root, "calling_method_params", params);
        }
    }
    std::string out = dump(root);
    json_decref(root);
    return out;
}

} // namespace

FakeJavaSide& FakeJavaSide::getInstance() {
    static FakeJavaSide instance;
    return instance;
}

FakeJavaSide::FakeJavaSide() { reset(); }

void FakeJavaSide::reset() {
    _scripts.clear();
    _outgoing.clear();
    _device = DeviceRecord{};
    _delayFrames = 0;
    // Registered after the clear, so a reset drops other scripts but restores this one. The device
    // record is read when the message arrives, so a later setDevice is reflected.
    onMessage("CtoJava", [this](const std::string& params) -> std::optional<BridgeMessage> {
        json_error_t error;
        json_t* root = json_loads(params.c_str(), 0, &error);
        const json_t* called = root ? json_object_get(root, "to_be_called") : nullptr;
        const bool osCall = json_is_string(called) && std::string(json_string_value(called)) == "osCall";
        // Must follow the last use of called, which is borrowed from root; json_decref accepts
        // null.
        json_decref(root);
        if (!osCall) return std::nullopt;
        return BridgeMessage{"osCall", deviceJson()};
    });
}

void FakeJavaSide::installSink(JavaSide& java) {
    java.registerStatic("com/easyndk/classes/AndroidNDKHelper", "RecieveCppMessage", "(Ljava/lang/String;)V",
                        [this](const std::vector<JArg>& args) -> JResult {
                            receive(std::get<std::string>(args.at(0)));
                            return std::monostate{};
                        });
}

std::string FakeJavaSide::deviceJson() const {
    json_t* root = json_object();
    const std::pair<const char*, const std::string*> fields[] = {
        {"DeviceType", &_device.deviceType}, {"SysVersion", &_device.sysVersion}, {"UniqueID", &_device.uniqueId},
        {"H1", &_device.h1},                 {"language", &_device.language},     {"channel", &_device.channel},
    };
    for (const auto& [key, value] : fields) {
        // Empty fields are omitted: a record with only language "en" gives {"language":"en"}.
        if (!value->empty()) json_object_set_new(root, key, json_stringn(value->data(), value->size()));
    }
    std::string out = dump(root);
    json_decref(root);
    return out;
}

// A second script for the same name replaces the first.
void FakeJavaSide::onMessage(const std::string& name, Script script) { _scripts[name] = std::move(script); }

std::vector<BridgeMessage> FakeJavaSide::outgoingNamed(const std::string& name) const {
    std::vector<BridgeMessage> out;
    for (const auto& m : _outgoing) {
        if (m.name == name) out.push_back(m);
    }
    return out;
}

void FakeJavaSide::receive(const std::string& envelope) {
    json_error_t error;
    json_t* root = json_loads(envelope.c_str(), 0, &error);
    const json_t* name = root ? json_object_get(root, "calling_method_name") : nullptr;
    // An envelope that does not parse is still recorded, with an empty name and empty parameters.
    BridgeMessage message{json_is_string(name) ? json_string_value(name) : "",
                          dump(root ? json_object_get(root, "calling_method_params") : nullptr)};
    json_decref(root);
    // Recorded before the lookup, so messages without a script are kept too.
    _outgoing.push_back(message);
    const auto it = _scripts.find(message.name);
    if (it == _scripts.end()) return;
    const Script script = it->second;  // a copy: the script may rescript itself
    // An empty optional means that no reply is sent.
    if (auto reply = script(message.params)) answer(*reply, _delayFrames);
}

// With framesLeft 2, the call queues itself with 1, then with 0, and then delivers. The message is
// captured by value because the caller's copy is gone by then.
void FakeJavaSide::answer(const BridgeMessage& message, int framesLeft) {
    if (framesLeft <= 0) {
        Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(envelopeText(message).c_str());
        return;
    }
    // Each pass through the queue is one frame later.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this, message, framesLeft] { answer(message, framesLeft - 1); });
}

void FakeJavaSide::sendToNative(const std::string& name, const std::string& jsonParams) {
    assertMainThread("FakeJavaSide::sendToNative");
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(envelopeText({name, jsonParams}).c_str());
}

} // namespace engine::platform
