// LocalNotificationManager: the kind table and the Java call.
#include "App/Bridges/LocalNotificationManager.h"

#include "platform/JavaSide.h"

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// In number order: the kind at index i is number i + 1.
constexpr std::array<const char*, 17> kKinds = {
    "NOTIFICATION_STATE_FARMLAND",
    "NOTIFICATION_STATE_UPGRADE",
    "NOTIFICATION_STATE_ACADEMY",
    "NOTIFICATION_STATE_PETS_LOVE",
    "NOTIFICATION_STATE_CHICKENTIME",
    "NOTIFICATION_STATE_MYSTERIOUS_TREE_FREE",
    "NOTIFICATION_STATE_TASK_CHICKEN",
    "NOTIFICATION_STATE_HEART_GIFTBAG",
    "NOTIFICATION_STATE_GEM_GIFTBAG",
    "NOTIFICATION_STATE_GEM_TREE_COLLECT",
    "NOTIFICATION_STATE_HEART_TREE_COLLECT",
    "NOTIFICATION_STATE_ONLINE_1",
    "NOTIFICATION_STATE_ONLINE_2",
    "NOTIFICATION_STATE_ONLINE_3",
    "NOTIFICATION_STATE_ONLINE_7",
    "NOTIFICATION_STATE_ONLINE_14",
    "NOTIFICATION_STATE_ONLINE_30",
};

// The lookup goes by this exact spelling, so it can change only together with the Java method.
constexpr const char* kMethod = "addNoticfy";
// A text, a byte array and three ints, returning nothing; addNoticfy must list its arguments in
// this order.
constexpr const char* kSignature = "(Ljava/lang/String;[BIII)V";

} // namespace

LocalNotificationManager* LocalNotificationManager::getInstance() {
    static LocalNotificationManager* const instance = new LocalNotificationManager();
    return instance;
}

int LocalNotificationManager::kindNumber(const std::string& kind) {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        // The position decides the number: "NOTIFICATION_STATE_ACADEMY" at index 2 gives 3.
        // Inserting or reordering entries would change the numbers sent to Java for the kinds that
        // follow.
        if (kind == kKinds[i]) return static_cast<int>(i) + 1;
    }
    return -1;
}

void LocalNotificationManager::addNoticfy(const std::string& text, unsigned int delay, const std::string& kind) {
    using engine::platform::JArg;
    engine::platform::JavaSide& java = engine::platform::JavaSide::getInstance();
    engine::platform::StaticMethod method;
    if (!java.getStaticMethodInfo(method, kPushClass, kMethod, kSignature)) return;
    // Without the limit, a delay such as 3000000000 would turn negative in a 32-bit signed int; it
    // is sent as 2147483647 instead.
    const int32_t seconds = delay > static_cast<unsigned int>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(delay);
    // The text travels as raw bytes to fit the [B parameter. An unknown kind does not stop the
    // call: it is sent with the number -1.
    java.callStaticVoid(method, {JArg(std::string()), JArg(std::vector<uint8_t>(text.begin(), text.end())),
                                 JArg(seconds), JArg(static_cast<int32_t>(kindNumber(kind))), JArg(int32_t{0})});
}
