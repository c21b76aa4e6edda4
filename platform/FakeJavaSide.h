// FakeJavaSide: the stand-in for the app's Java side of the bridge, with the device record it reports.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

class JavaSide;

/** What "osCall" reports. An empty value leaves its key out of the answer. */
struct DeviceRecord {
    std::string deviceType = "test-device";
    std::string sysVersion = "1.0";
    std::string uniqueId = "test-unique-0001";
    std::string h1 = "test-h1";
    std::string language = "en";
    std::string channel = "google_play";
};

/** A message crossing the bridge; `params` is compact JSON text, "" when there were none. */
struct BridgeMessage {
    std::string name;
    std::string params;
};

/**
 * Installed by default (JavaSide's reset reinstalls it). It takes every envelope the game
 * sends to "RecieveCppMessage" into outgoing(), and may answer through the incoming native
 * entry: at once inside the send, or `setReplyDelayFrames(n)` frames later. Either way the
 * game's selector runs in a later frame. "CtoJava" with "to_be_called" = "osCall" is
 * answered by "osCall" with the device record unless a script for "CtoJava" replaces that.
 * Main thread only.
 */
class FakeJavaSide {
public:
    using Script = std::function<std::optional<BridgeMessage>(const std::string& paramsJson)>;

    static FakeJavaSide& getInstance();

    /** Scripts the answer to one outgoing name (replacing an earlier script). */
    void onMessage(const std::string& name, Script script);
    void setReplyDelayFrames(int frames) { _delayFrames = frames < 0 ? 0 : frames; }
    /** The Java side sends a message on its own, through the native entry. */
    void sendToNative(const std::string& name, const std::string& jsonParams = "");

    const std::vector<BridgeMessage>& outgoing() const { return _outgoing; }
    std::vector<BridgeMessage> outgoingNamed(const std::string& name) const;
    void clearOutgoing() { _outgoing.clear(); }

    void setDevice(const DeviceRecord& device) { _device = device; }
    const DeviceRecord& device() const { return _device; }
    /** The "osCall" answer's params for the current record. */
    std::string deviceJson() const;

    /** Back to the defaults: no messages, only the "osCall" answer, no delay, test device. */
    void reset();
    /** Registers the "RecieveCppMessage" sink with the registry. */
    void installSink(JavaSide& java);
    /** The sink: one envelope from the game. Text that is not an envelope is recorded as "". */
    void receive(const std::string& envelope);

private:
    FakeJavaSide();
    void answer(const BridgeMessage& message, int framesLeft);

    std::map<std::string, Script> _scripts;
    std::vector<BridgeMessage> _outgoing;
    DeviceRecord _device;
    int _delayFrames = 0;
};

} // namespace engine::platform
