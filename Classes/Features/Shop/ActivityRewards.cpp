// ActivityRewards: reading a reward list, making its icons and placing their tooltip.
#include "Features/Shop/ActivityRewards.h"

#include <algorithm>
#include <charconv>

#include <rapidjson/document.h>

#include "Features/Profile/PetPageView.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "UI/PetButton.h"
#include "UI/PromptBox.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace activity_rewards {
namespace {

// Turns a JSON list of reward strings into entries, and entries into tappable icons and tooltips.
// parse splits and checks each string; createIcon picks a slot for resources and items or a card
// for pets, then scales and tags it alike for both. Names, grades and species are looked up
// through the current account at the time of need, so a missing account or record yields a null or
// a default. A tooltip from showTooltip carries a reference that removeTooltip gives back.
constexpr float kIconSide = 80.f;
constexpr float kAmountInset = 10.f;
constexpr int kAmountZ = 20;
constexpr int kDefaultGrade = 4;
constexpr int kSpeciesCatalogue = 1;

// Accepts a field only if the whole of it is an int: "12" and "-5" pass, while "", " 12", "+12",
// "12a" and values out of range fail. `out` may have been written even on failure, as "12a" stores
// 12.
bool decimal(const std::string& field, int& out) {
    if (field.empty()) return false;
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, out);
    return error == std::errc() && at == end;
}

// "1,20,3,0" becomes type 1, id 20, amount 3, extra 0. One bad field, or any number of fields
// other than four, rejects the whole entry.
std::optional<Entry> entryOf(const std::string& raw) {
    std::vector<std::string> fields;
    size_t from = 0;
    while (true) {
        const size_t comma = raw.find(',', from);
        fields.push_back(raw.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        // A fifth field already proves the entry wrong, so a long string is not split any further.
        if (comma == std::string::npos || fields.size() > 4) break;
        from = comma + 1;
    }
    Entry e;
    if (fields.size() != 4 || !decimal(fields[0], e.type) || !decimal(fields[1], e.id) ||
        !decimal(fields[2], e.amount) || !decimal(fields[3], e.extra)) {
        return std::nullopt;
    }
    return e;
}

// Looked up afresh on each call, so no pointer outlives a change of account; null without one.
PetsManager* pets() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

const ZQPetInfo* speciesOf(int piid) {
    PetsManager* manager = pets();
    const ZQPetBreedInfo* form = manager != nullptr ? manager->getPetBreedInfoForPiid(piid) : nullptr;
    return form != nullptr ? form->getPetInfo() : nullptr;
}

const ZQItemInfo* itemOf(int iiid) {
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    return items != nullptr ? items->getItemInfoForIiid(iiid) : nullptr;
}

/** A mastery book shows its star grade; every other reward the default one. */
int gradeOf(const Entry& e) {
    if (e.type != kItem) return kDefaultGrade;
    const ZQItemInfo* item = itemOf(e.id);
    PetsManager* manager = pets();
    // The range is checked on the item's type id, both ends included, while the mastery below is
    // found by the item's own id.
    if (item == nullptr || manager == nullptr || item->getItid() < 3030 || item->getItid() > 3033) return kDefaultGrade;
    const ZQPetsMastery* mastery = manager->getPetsMasteryForiiid(e.id);
    return mastery != nullptr ? mastery->getStar() : kDefaultGrade;
}

BaseButton* slotOf(const Entry& e) {
    // An unknown item gets no icon at all, whereas a resource goes on without such a check.
    if (e.type == kItem && itemOf(e.id) == nullptr) return nullptr;
    EquipButton* slot = EquipButton::createEquipButton(UiUtil::getResourceIconName(e.id), 2, gradeOf(e));
    if (slot == nullptr) return nullptr;
    // An item amount of 5 reads "x5"; a resource amount is formatted by getResValue.
    const std::string amount = e.type == kResource ? UiUtil::getResValue(e.amount) : "x" + std::to_string(e.amount);
    engine::Label* label = UiUtil::createWithBMFont(amount, 17, engine::Color3B::WHITE);
    if (label != nullptr) {
        label->setAnchorPoint(engine::Vec2(1, 0));
        // The label is anchored at its bottom right, so a longer amount grows to the left and
        // stays inside the inset.
        label->setPosition(slot->getContentSize().width - s(kAmountInset), s(kAmountInset));
        label->setName("amount");
        slot->addChild(label, kAmountZ);
    }
    return slot;
}

BaseButton* cardOf(const Entry& e) {
    const ZQPetInfo* info = speciesOf(e.id);
    if (info == nullptr) return nullptr;
    TameButton* card = TameButton::createTameButton(info->getRsicon(), info->getTrait(), 0);
    if (card == nullptr) return nullptr;
    // For a pet the entry's fourth number is its quality; its amount is not used on the card.
    card->setQualityNum(e.extra);
    card->createStart(info->getStar());
    // The listener copies this number instead of keeping the species record, and asks for the
    // manager again at the tap, when the account may have gone.
    const int position = info->getPetno();
    card->addTouchEndedListener([position](engine::Ref*, TouchType) {
        PetsManager* manager = pets();
        if (manager == nullptr) return;
        if (PetPageView* pager = PetPageView::createPage(manager->getZQPetBreedInfoForPcid(kSpeciesCatalogue, true),
                                                         position)) {
            pager->addAtSceneCenter(true, true);
        }
    });
    return card;
}

}  // namespace

// Null means the text as a whole is no JSON array, as with an empty string; "[]" gives an empty
// list.
std::optional<List> parse(const std::string& goalsgets) {
    rapidjson::Document doc;
    doc.Parse(goalsgets.c_str(), goalsgets.size());
    if (doc.HasParseError() || !doc.IsArray()) return std::nullopt;
    List out;
    for (const rapidjson::Value& v : doc.GetArray()) {
        // A bad element stays as an empty place, so positions still match the source: ["1,20,3,0",
        // "bad", 5] gives three places, of which only the first is filled.
        out.push_back(v.IsString() ? entryOf(std::string(v.GetString(), v.GetStringLength())) : std::nullopt);
    }
    return out;
}

// Returns null for an unknown type or a failed lookup, so callers must be ready for a reward
// without an icon.
BaseButton* createIcon(const Entry& entry, int agid, int index) {
    BaseButton* icon = nullptr;
    if (entry.type == kResource || entry.type == kItem) icon = slotOf(entry);
    if (entry.type == kPet) icon = cardOf(entry);
    if (icon == nullptr) return nullptr;
    const engine::Size size = icon->getContentSize();
    const float side = std::max(size.width, size.height);
    // The longer side sets the scale, which keeps the proportions: for a target of 80, an icon of
    // 160 by 120 gets 0.5 and shows as 80 by 60. An icon without a size is left unscaled.
    if (side > 0) icon->setScale(s(kIconSide) / side);
    // The tag and the button index together tell a shared touch handler which activity goal and
    // which reward was pressed.
    icon->setTag(agid);
    icon->setButtonIndex(index);
    icon->setCallBackTime(0);
    icon->setSwallowTouchbutton(false);
    return icon;
}

// On false both strings are left as they were, so use them only after true. Pets have no tooltip
// text here.
bool tooltipText(const Entry& entry, std::string& title, std::string& body) {
    if (entry.type == kResource) {
        title = UiUtil::getResourceName(entry.id);
        body = std::to_string(entry.amount);
        return true;
    }
    if (entry.type != kItem) return false;
    const ZQItemInfo* item = itemOf(entry.id);
    if (item == nullptr) return false;
    title = text(item->getName());
    body = text(item->getIntro());
    return true;
}

PromptBox* showTooltip(const BaseButton* icon, const std::string& title, const std::string& body) {
    if (icon == nullptr || icon->getParent() == nullptr) return nullptr;
    const engine::Vec2 at = icon->getParent()->convertToWorldSpace(icon->getPosition());
    // The tip is raised by the icon's height as drawn: 100 at scale 0.5 adds 50. The unscaled
    // height would put it too far up.
    const engine::Vec2 point(at.x, at.y + icon->getContentSize().height * icon->getScale());
    PromptBox* box = PromptBox::create(point, body, title);
    if (box == nullptr) return nullptr;
    box->setAnchorPoint(engine::Vec2::ZERO);
    const float width = box->getContentSize().width;
    const float screen = engine::Director::getInstance()->getVisibleSize().width;
    // On a screen 640 wide, a tip of 300 at x 500 turns to cover 200 to 500. One of 400 at x 350
    // would then start at -50, so its right edge moves to 400 and it covers 0 to 400.
    if (width + point.x > screen) {
        box->setAnchorPoint(engine::Vec2(1, 0));
        if (width > point.x) box->setPositionX(width);
    }
    // This extra reference keeps the caller's pointer valid even if the scene drops the tip first.
    // Each tip returned must therefore go through removeTooltip once, or it is never freed.
    box->retain();
    return box;
}

void removeTooltip(PromptBox*& tooltip) {
    if (tooltip == nullptr) return;
    // Our reference keeps the tip alive while it leaves its parent, so the release has to come
    // second. Clearing the caller's pointer makes a repeated call do nothing.
    tooltip->removeFromParent();
    tooltip->release();
    tooltip = nullptr;
}

}  // namespace activity_rewards
