// Fuzz target: arbitrary envelopes through the native message entry into a device-report selector, and arbitrary purchase ids.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "App/Bridges/OSInfo.h"
#include "App/Bridges/UniqueID_Data.h"
#include "App/NDKHelper.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Stands in for the logo scene's "osCall": the report goes into a fresh record, which must
// then hold each key's text, or its default where the key is missing or not a text.
class ReportTaker : public engine::Ref {
public:
    void onReport(engine::Node*, engine::Ref* params) {
        OSInfo info;
        info.setData(params);
        auto* report = dynamic_cast<engine::Dictionary*>(params);
        check(report, "DeviceType", info.getDeviceType(), "");
        check(report, "SysVersion", info.getSysVersion(), "");
        check(report, "UniqueID", info.getUniqueID(), "");
        check(report, "H1", info.getH1(), "");
        check(report, "language", info.getDeviceLanguage(), "en");
        check(report, "channel", info.getChannel(), "google_paly");
    }

private:
    static void check(engine::Dictionary* report, const char* key, const std::string& field, const char* fallback) {
        auto* text = report ? dynamic_cast<engine::String*>(report->objectForKey(key)) : nullptr;
        if (field != (text ? text->str() : std::string(fallback))) __builtin_trap();
    }
};

int expectedClaim(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The store orders claimed on the game connection (326711 [uid, poid]), in order.
std::vector<int> claims() {
    std::vector<int> poids;
    const DispatchMessageManager* connection = DispatchMessageManager::peekInstance();
    for (std::size_t i = 0; const CMessage* m = connection ? connection->queuedFrame(i) : nullptr; ++i) {
        if (m->getMsgId() != 326711) continue;
        int32_t poid = 0;
        if (m->getCursor() >= 16) std::memcpy(&poid, m->getData() + 12, sizeof poid);
        poids.push_back(poid);
    }
    return poids;
}

ReportTaker& taker() {
    static ReportTaker* const instance = [] {
        engine::setLogToStderr(false);
        auto* t = new ReportTaker();
        NDKHelper::AddSelector("HelloWorldSelectors", "osCall", t, &ReportTaker::onReport);
        return t;
    }();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)taker();
    const std::string text(reinterpret_cast<const char*>(data), size);

    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(text.c_str());
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();

    // The same bytes as a purchase id, in the background for odd sizes.
    UniqueID_Data* state = UniqueID_Data::getInstance();
    state->clearPendingPurchaseId();
    DispatchMessageManager::destroy_dmm();
    state->setInBackground(size % 2 == 1);
    NDKHelper::buyOkPoid(text.c_str());
    if (state->getInBackground()) {
        if (state->getPendingPurchaseId() != std::vector<std::string>{text.c_str()} || !claims().empty()) __builtin_trap();
    } else {
        if (claims() != std::vector<int>{expectedClaim(text.c_str())} || !state->getPendingPurchaseId().empty()) {
            __builtin_trap();
        }
    }
    state->setInBackground(false);
    // The released connection and its wake-up descriptor go only when the pool empties.
    engine::AutoreleasePool::current().clear();
    return 0;
}
