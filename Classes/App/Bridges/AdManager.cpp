// AdManager: the channel weights, the weighted draw with its fallback, and the video-ended notice.
#include "App/Bridges/AdManager.h"

#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/JniToAndroid.h"
#include "Foundation/ResourceManager.h"

#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Containers.h"
#include "engine/base/Random.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/MessageBridge.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Chooses which video channel to offer and passes requests to the Java side by channel name.
// initChannel fills the weighted list that checkStatus draws from, so until it has run checkStatus
// answers AdsNone. initAd registers the handler for a video's end, which goes from adLookOver
// through lookOver to a notification posted on the main thread.
constexpr const char* kRateKey = "GLOBAL_VIDEO_CHANNEL_RATE";

AdManager*& instance() {
    static AdManager* manager = nullptr;
    return manager;
}

const char* channelName(AdsType type) {
    switch (type) {
        case AdsU: return "u";
        case AdsV: return "v";
        default: return nullptr;
    }
}

// The weight text as an int (clamped), 0 when it does not start with a number.
int weightOf(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

AdManager* AdManager::getInstance() {
    if (!instance()) {
        instance() = new AdManager();
        instance()->init();
    }
    return instance();
}

void AdManager::destroyInstance() {
    if (!instance()) return;
    // The selector was registered with this object as its target, so it is removed before the
    // release; without a prior initAd there is none to remove.
    if (instance()->_initialised) engine::platform::NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupAdManager);
    instance()->release();
    instance() = nullptr;
}

void AdManager::initAd(bool /*unused*/) {
    if (_initialised) return;
    engine::platform::NDKHelper::AddSelector(JavaBridge::kGroupAdManager, JavaBridge::kAdLookOver, this,
                                             &AdManager::adLookOver);
    _initialised = true;
}

void AdManager::initChannel() {
    const std::string text = ResourceManager::getInstance()->getLocalizedStringWithKey(kRateKey);
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return;
    for (const rapidjson::Value& element : doc.GetArray()) {
        if (!element.IsString()) continue;
        const std::string entry(element.GetString(), element.GetStringLength());
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        // The name ends at the first colon and the number at its first non-digit, so "u:3:4" gives
        // "u" with weight 3.
        const int weight = weightOf(entry.substr(colon + 1));
        // An unknown name is listed too and takes its share of the draw, but its type is AdsNone,
        // which adIsOK rejects.
        if (weight > 0) _channels.push_back({entry.substr(0, colon), weight});
    }
}

AdsType AdManager::getTypeByName(const std::string& name) {
    if (name == "u") return AdsU;
    if (name == "v") return AdsV;
    return AdsNone;
}

bool AdManager::adIsOK(AdsType type) {
    const char* name = channelName(type);
    return name && JniToAndroid::call_isAdOk(name);
}

void AdManager::showAd(AdsType type) {
    if (const char* name = channelName(type)) JniToAndroid::call_showAd(name);
}

AdsType AdManager::checkStatus() {
    if (_channels.empty()) return AdsNone;
    engine::rand48::srand48(static_cast<long>(engine::clock::time()));
    const long r = engine::rand48::lrand48() % 10;
    double total = 0;
    for (const S_AdInfo& channel : _channels) total += channel.weight;
    const S_AdInfo* chosen = &_channels.front();
    double sum = 0;
    for (const S_AdInfo& channel : _channels) {
        sum += channel.weight;
        // Weights 1 and 2 give the bounds 3.33 and 10, so r from 0 to 2 picks the first channel
        // and 3 to 9 the second: shares come in tenths, here 30 and 70 percent. The last bound is
        // exactly 10, so the loop always picks a channel.
        if (static_cast<double>(r + 1) <= sum * 10.0 / total) {
            chosen = &channel;
            break;
        }
    }
    const AdsType type = getTypeByName(chosen->name);
    if (adIsOK(type)) return type;
    // A lone channel has just been asked, so the scan below would only ask it again.
    if (_channels.size() == 1) return AdsNone;
    for (const S_AdInfo& channel : _channels) {
        const AdsType other = getTypeByName(channel.name);
        if (adIsOK(other)) return other;
    }
    return AdsNone;
}

void AdManager::adLookOver(engine::Node* /*sender*/, engine::Ref* data) {
    const auto* params = dynamic_cast<engine::Dictionary*>(data);
    // Missing data, or data of another type, counts as not skipped.
    const auto* skipped = params ? dynamic_cast<engine::String*>(params->objectForKey("isSkipped")) : nullptr;
    lookOver(skipped && skipped->str() == "Y");
}

void AdManager::lookOver(bool skipped) {
    // Captures the flag alone and not this object, so the queued function does not depend on the
    // manager still existing when it runs.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([skipped] {
        engine::NotificationCenter::getInstance()->postNotification("Notif_addGem", engine::Bool::create(skipped));
    });
}
