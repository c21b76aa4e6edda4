// VipSettingManager: building VIP advantage records from the settings document, lookups and opening their functions.
#include "Model/VipSettingManager.h"

#include <rapidjson/document.h>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtilText.h"
#include "Model/GameFunctionManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQOwnedList.h"

namespace {

// The VIP building, the gem tree: its highest level is the highest VIP level.
constexpr int kVipBuildingType = 2034;

// IsInt accepts only whole numbers that fit an int, so 5 reads as 5 while 5.0 and "5" read as 0.
int intMember(const rapidjson::Value& obj, const char* key) {
    const auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

std::string textMember(const rapidjson::Value& obj, const char* key) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return {};
    // The length is passed along, so a text holding a NUL character is not cut there.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Fallback text for an entry without its own: the function id leads to the player's function
// record and from there to its table row. A gap at any step gives an empty text.
std::string gameFunctionTips(int gfid) {
    if (!myAccount || !myAccount->getPGameFunctionManager()) return {};
    const ZQUserGameFunction* user = myAccount->getPGameFunctionManager()->getUserGameFunctionForGfid(gfid);
    const ZQGameFunction* row = user ? user->getGameFunction() : nullptr;
    return row ? row->getViptips() : std::string();
}

ZQVipSetting* makeSetting(const rapidjson::Value& entry) {
    auto* setting = new ZQVipSetting();
    const int gfid = intMember(entry, "gfid");
    const int value = intMember(entry, "value");
    std::string tips = textMember(entry, "viptips");
    if (tips.empty()) tips = gameFunctionTips(gfid);
    // An empty text skips the lookup and stays empty. Otherwise the text is a localization key,
    // and the amount replaces the <$1> mark in the localized line: value 20 turns "+<$1>%" into
    // "+20%".
    if (!tips.empty()) {
        tips = UiUtilText::stringByReplacingOccurrencesOfString(
            ResourceManager::getInstance()->getLocalizedStringWithKey(tips), "<$1>", std::to_string(value).c_str());
    }
    setting->setGfid(gfid);
    setting->setValue(value);
    setting->setSort(intMember(entry, "sort"));
    setting->setViptips(std::move(tips));
    return setting;
}

}  // namespace

VipSettingManager::~VipSettingManager() { owned_list::releaseAll(_settings); }

int VipSettingManager::getVipMax() const {
    // The catalogue is the same for every account, so the keeper's table answers directly.
    int top = 0;
    // Lets the first matching row set the result whatever its level; comparing with the starting 0
    // alone would pass over levels below zero.
    bool found = false;
    for (const auto& row : ScDataManager::getInstance()->getBuilding().building) {
        if (row.btid != kVipBuildingType) continue;
        if (!found || row.level > top) top = row.level;
        found = true;
    }
    return top;
}

std::vector<ZQVipSetting*> VipSettingManager::getVipSettingForIdx(int level) const {
    std::vector<ZQVipSetting*> out;
    const rapidjson::Value& entries = ScDataManager::getInstance()->getVipInfo(level);
    if (!entries.IsArray()) return out;
    for (const auto& entry : entries.GetArray()) {
        if (entry.IsObject()) out.push_back(makeSetting(entry));
    }
    return out;
}

// The new records are built in full before the held ones are replaced. Pointers handed out earlier
// by the lookups belong to the old records, so they must not be kept across this call.
void VipSettingManager::updateVipSettingForVip(int level) { owned_list::replace(_settings, getVipSettingForIdx(level)); }

std::vector<ZQVipSetting*> VipSettingManager::getVipSettingForVip(int level) {
    // Emptiness is the only sign that nothing is loaded, so a level without advantages is read
    // from the document again at each call.
    if (_settings.empty()) updateVipSettingForVip(level);
    return _settings;
}

ZQVipSetting* VipSettingManager::getVipSettingForGfid(int level, int gfid) {
    // The held list itself, not a copy: the town asks this for its buildings every frame.
    if (_settings.empty()) updateVipSettingForVip(level);
    for (ZQVipSetting* setting : _settings) {
        if (setting->getGfid() == gfid) return setting;
    }
    return nullptr;
}

void VipSettingManager::setVipSettingForGameFunction(int level) {
    if (!myAccount || !myAccount->getPGameFunctionManager()) return;
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    // The loop runs over a returned copy of the pointer list; the records themselves still belong
    // to _settings and are not released here.
    for (ZQVipSetting* setting : getVipSettingForVip(level)) functions->setBreakUpGameFunctionForGfid(setting->getGfid());
}

// Works on a list the caller supplies, such as one from getVipSettingForIdx, without touching the
// held settings; null entries are passed over.
ZQVipSetting* VipSettingManager::getVipSettingForGfid(const std::vector<ZQVipSetting*>& list, int gfid) {
    for (ZQVipSetting* setting : list) {
        if (setting != nullptr && setting->getGfid() == gfid) return setting;
    }
    return nullptr;
}
