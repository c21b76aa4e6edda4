// UiUtilGame: the game lookups and skill texts.
#include "UI/UiUtilGame.h"

#include <rapidjson/document.h>
#include <array>

#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Model/FriendManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"
#include "engine/base/Log.h"

namespace {

// Answers questions by id from the tables of ScDataManager and from the managers of the player's
// account, and builds the skill texts. An id lookup scans its table and turns a miss into an empty
// result, with the fixed resources checked before the item table. A skill text starts at a form
// id, passes through describe, which fills the placeholders of the intro text with values
// formatted by valueText, and may end with a cooldown line. The account and its managers are
// fetched anew on a call and checked for null, so the functions can run before the account exists.
struct ResourceEntry {
    int id;
    const char* nameKey;
    const char* icon;
};

// The size 6 is part of the type, so a new resource needs the count raised as well as a row added.
constexpr std::array<ResourceEntry, 6> kResources{{
    {1001, "TXT_BASE_GEMS", "icon_gems.png"},
    {1002, "TXT_BASE_G_COIN", "icon_gcoin.png"},
    {1003, "TXT_BASE_FOOD", "icon_foods.png"},
    {1004, "TXT_BASE_HEARTS", "icon_heart.png"},
    {1005, "TXT_BASE_CHICKEN", "icon_energy.png"},
    {1006, "TXT_BASE_EXP", "icon_exp.png"},
}};

constexpr std::array<const char*, 4> kTraitKeys{"TXT_TRAIT_NONE", "TXT_TRAIT_WATER", "TXT_TRAIT_FIRE", "TXT_TRAIT_WOOD"};
constexpr std::array<const char*, 4> kTraitIcons{"icon_element_none.png", "icon_element_water.png",
                                                 "icon_element_fire.png", "icon_element_soil.png"};
constexpr const char* kStopAttackWait = "PETS_SKILL_TYPE_STOP_ATTACKWAIT";
constexpr const char* kHeal = "PETS_SKILL_TYPE_HEAL";

// Doubles as the test for whether an id is a resource: the name and icon functions ask it first
// and turn to the item table on null.
const ResourceEntry* resource(int id) {
    for (const ResourceEntry& r : kResources) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

// Linear scan; with duplicate ids the first row wins. The result points at the row itself, and the
// callers here read it at once instead of keeping it.
const GameData::s_itemInfo::ItemInfo* itemRow(int iiid) {
    for (const auto& row : ScDataManager::getInstance()->getItemInfo().itemInfo) {
        if (row.iiid == iiid) return &row;
    }
    return nullptr;
}

const GameData::s_symbol::Symbol* badge(int id) {
    for (const auto& row : ScDataManager::getInstance()->getSymbol().symbol) {
        if (row.symbol == id) return &row;
    }
    return nullptr;
}

// The value at the skill level's index, or the first one when the list is shorter; a negative
// index (a form without "psidlevel") counts as beyond every list.
int valueAt(const std::vector<int>& values, int index) {
    // The sign is tested before the cast, because -1 as std::size_t would become a huge number.
    // For the values {10, 20, 30}, index 1 gives 20, while index 5 and index -1 both give 10.
    if (index >= 0 && static_cast<std::size_t>(index) < values.size()) return values[static_cast<std::size_t>(index)];
    // front() needs a list with at least one value; describe checks this for the list it passes,
    // and valueText checks value2 before using it as the reference.
    return values.front();
}

// Formats one value of an effect: slot 1 reads value1 and mode1, any other slot value2 and mode2.
// A mode other than 0 makes it a percentage, and that case is decided first, so a heal effect of
// 250 with a mode shows "250%" and is not divided by 100.
std::string valueText(const SkillEffect& effect, int slot, int index) {
    const std::vector<int>& values = slot == 1 ? effect.value1 : effect.value2;
    const int mode = slot == 1 ? effect.mode1 : effect.mode2;
    const int v = valueAt(values, index);
    const bool stop = effect.unkey == kStopAttackWait;
    if (mode != 0) {
        int shown = v;
        if (stop) {
            // A percentage first value is divided when its second value is milliseconds (above
            // 1000); without a second value it follows its own size.
            const int reference = slot == 2 || effect.value2.empty() ? v : valueAt(effect.value2, index);
            if (reference > 1000) shown = v / 1000;
        }
        return std::to_string(shown) + "%";
    }
    // Whole seconds from milliseconds, with the rest dropped: 2500 shows "2". Exactly 1000 is not
    // above the limit and shows "1000".
    if (stop && v > 1000) return std::to_string(v / 1000);
    // Integer division again: a stored 1250 shows "12".
    if (effect.unkey == kHeal) return std::to_string(v / 100);
    return std::to_string(v);
}

ZQAccount* player() { return myAccount; }

std::string describe(const ZQPetBreedInfo* form) {
    if (!form || !form->getPetInfo()) return {};
    const ZQPetInfo* row = form->getPetInfo();
    const int index = row->getPsidLevel() - 1;
    // The values are collected in a fixed order, value1 then value2 of the first effect, then
    // those of the next. Empty lists add nothing, so later values move up.
    std::vector<std::string> values;
    if (const ZQPetSkill* skill = form->getPetSkill()) {
        for (const SkillEffect& effect : skill->getSkillEffect()) {
            for (const int slot : {1, 2}) {
                if (!(slot == 1 ? effect.value1 : effect.value2).empty()) values.push_back(valueText(effect, slot, index));
            }
        }
    }
    // The leading :: is needed because the new variable is also called text and already hides the
    // function inside its own initializer.
    std::string text = ::text(row->getSkillintro());
    std::size_t next = 0;
    // A placeholder missing from the text uses up no value. With the values {"30", "5"} and a text
    // holding "<$2>" and "<$4>", the first becomes 30 and the second 5. Values beyond the last
    // placeholder found are dropped, and placeholders beyond the last value stay as they are.
    for (const char* placeholder : {"<$2>", "<$3>", "<$4>", "<$5>"}) {
        if (next >= values.size()) break;
        if (text.find(placeholder) == std::string::npos) continue;
        text = UiUtil::stringByReplacingOccurrencesOfString(text, placeholder, values[next++].c_str());
    }
    return text;
}

std::string cooldownLine(float seconds) {
    return "\n" + text("TXT_SKILL_COOLDOWN") + ": " + UiUtil::getStrRemoveZero(seconds, 2) +
           text("TXT_BASE_TIME_SECONDS1");
}

// Null when the account or its pets manager does not exist yet; the skill text functions turn that
// into an empty text.
const ZQPetBreedInfo* formForPiid(int piid) {
    const ZQAccount* account = player();
    return account && account->getPetsManager() ? account->getPetsManager()->getPetBreedInfoForPiid(piid) : nullptr;
}

}  // namespace

std::string UiUtilGame::getResourceNameForId(int id) {
    const ResourceEntry* r = resource(id);
    return r ? text(r->nameKey) : std::string();
}

std::string UiUtilGame::getResourceName(int id) {
    // Resources win over items: an id from 1001 to 1006 never reaches the item table.
    if (resource(id)) return getResourceNameForId(id);
    const auto* item = itemRow(id);
    return item ? text(item->name) : std::string();
}

std::string UiUtilGame::getResourceIconForId(int id) {
    const ResourceEntry* r = resource(id);
    return r ? r->icon : std::string();
}

std::string UiUtilGame::getResourceIconName(int id) {
    if (resource(id)) return getResourceIconForId(id);
    const auto* item = itemRow(id);
    return item ? item->icon : std::string();
}

std::string UiUtilGame::getIconImageStr(int type, int id) {
    std::string icon = getResourceIconForId(id);
    // Both ends of the type range count, so type 3000 reaches the item table and type 2999 leaves
    // the icon empty.
    if (icon.empty() && type >= 3000 && type <= 3999) {
        if (const auto* item = itemRow(id)) icon = item->icon;
    }
    return icon;
}

std::string UiUtilGame::getTraitToName(int trait) {
    if (trait < 0 || trait >= static_cast<int>(kTraitKeys.size())) return {};
    return text(kTraitKeys[static_cast<std::size_t>(trait)]);
}

std::string UiUtilGame::geticonElement(int trait) {
    if (trait < 0 || trait >= static_cast<int>(kTraitIcons.size())) return {};
    return kTraitIcons[static_cast<std::size_t>(trait)];
}

int UiUtilGame::getGuildLevel(int exp) { return ScDataManager::getInstance()->getGuildLevel().levelForExp(exp); }

// Goes the opposite way to getGuildLevel. Levels count from 1 and the table from 0: with
// thresholds {0, 100, 300}, level 2 starts at 100 and level 4 gives 0.
int UiUtilGame::getExpGuildLevel(int level) {
    const auto& thresholds = ScDataManager::getInstance()->getGuildLevel().exp;
    if (level < 1 || static_cast<std::size_t>(level) > thresholds.size()) return 0;
    return thresholds[static_cast<std::size_t>(level) - 1];
}

std::string UiUtilGame::getGuildPhotoByInt(int id) {
    const auto& rows = ScDataManager::getInstance()->getSymbol().symbol;
    // Id 0 takes the first row without a search, whatever id that row carries. getGuildPhoto has
    // no such rule and looks 0 up like any other id.
    if (id == 0) return rows.empty() ? std::string() : rows.front().icon;
    const auto* row = badge(id);
    return row ? row->icon : std::string();
}

std::vector<std::string> UiUtilGame::getGuildPhoto(int id) {
    std::vector<std::string> names;
    const auto* row = badge(id);
    if (!row) return names;
    rapidjson::Document document;
    // The iterative flag makes rapidjson keep its nesting on its own stack instead of recursing,
    // so deeply nested text cannot use up the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(row->icon.data(), row->icon.size());
    if (document.HasParseError()) {
        engine::logLine("json 出错");
        return names;
    }
    if (!document.IsArray()) return names;
    // The limit of 2 counts elements, not texts: ["a.png", 5, "b.png"] gives just "a.png".
    for (rapidjson::SizeType i = 0; i < document.Size() && i < 2; ++i) {
        if (document[i].IsString()) names.emplace_back(document[i].GetString(), document[i].GetStringLength());
    }
    return names;
}

std::string UiUtilGame::getSkillInfo(int piid) { return describe(formForPiid(piid)); }

std::string UiUtilGame::getPetSkillInfo(int piid) {
    const ZQPetBreedInfo* form = formForPiid(piid);
    if (!form || !form->getPetInfo()) return {};
    const int cooldownMs = form->getPetSkill() ? form->getPetSkill()->getCooldown() : 0;
    // The division is done on integers before the cast, so 1500 ms is passed on as 1 second.
    return describe(form) + cooldownLine(static_cast<float>(cooldownMs / 1000));
}

std::string UiUtilGame::getMyPetSkillInfo(int upid) {
    const ZQAccount* account = player();
    const ZQMyPetBreedInfo* pet =
        account && account->getPetsManager() ? account->getPetsManager()->getMyPetBreedInfoForUpid(upid) : nullptr;
    if (!pet || !pet->getPetInfo()) return {};
    const std::string description = getSkillInfo(pet->getPetInfo()->getPiid());
    const int cooldownMs = pet->getPetSkill() ? pet->getPetSkill()->getCooldown() : 0;
    // The mastery value is subtracted as seconds after the cooldown was cut to whole seconds: 8500
    // ms with a value of 1.5 gives 8 - 1.5 = 6.5.
    return description + cooldownLine(static_cast<float>(cooldownMs / 1000) - pet->getEquipMasterySkillcdPercent());
}

bool UiUtilGame::unlockReserchItem(int iid) {
    // The research levels whose rewards are items.
    constexpr int kFirstItemLevel = 8522;
    constexpr int kLastItemLevel = 8608;
    const ZQAccount* account = player();
    if (!account) return false;
    const ItemManager* items = account->getItemManager();
    const ResearchManager* research = account->getPResearchManager();
    if (!items || !research || !items->getItemInfoForIiid(iid)) return false;
    // Both ends are included, which makes up to 87 lookups per call; a level id without a record
    // or without a level is skipped.
    for (int rlid = kFirstItemLevel; rlid <= kLastItemLevel; ++rlid) {
        const ZQResearchInfoLevel* record = research->getResearchInfoLevelForRlid(rlid);
        const ZQResearchLevel* level = record ? record->getResearchLevel() : nullptr;
        if (level && level->getGet1id() == iid) return true;
    }
    return false;
}

bool UiUtilGame::isFriendsNumMax() {
    ZQAccount* account = player();
    if (!account || !account->getPFriendManager()) return false;
    const int friends = static_cast<int>(account->getPFriendManager()->getFriendVector().size());
    // With a limit of 50, 49 friends give true and 50 give false. The missing account above also
    // gives false, but without the toast.
    if (friends < account->getMaxFriendCount()) return true;
    toast(text("TXT_ADD_FRIEND_MY_MAX"), engine::Color3B(255, 0, 0));
    return false;
}
