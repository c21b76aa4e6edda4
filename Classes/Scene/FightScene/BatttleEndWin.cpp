// BatttleEndWin: the victory panel's layout, its reward slots and tooltips, and the arena result.
#include "Scene/FightScene/BatttleEndWin.h"
#include "Foundation/Shorthands.h"
#include "Scene/FightScene/BattleSupport.h"

#include <algorithm>

#include "App/Bridges/AdvertManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/EventInfo.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserCount.h"
#include "Scene/FightScene/BattleResultPanel.h"
#include "Scene/FightScene/BattleTexts.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/PetButton.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace {
// Builds the victory panel and fills it with either an adventure's rewards or an arena result. The
// two factories share initWithBattle(), which adds the rank section only for the arena; the caller
// then passes the outcome to updateInfoByAdventure() or updateInfoByPVP(). The adventure path
// retains the event and tags each slot with its reward number, so that a touch can look the reward
// up again for its tooltip. The arena path also writes the new rank, and a new best rank, back to
// the account.
LabelEx* label(const std::string& t, float size, const engine::Color3B& color = engine::Color3B::WHITE) {
    return LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), t, size, color);
}
// Scales by the longer side so that the whole picture fits the square: a 48 x 96 sprite with side
// 24 gets the scale s(24) / 96. An empty sprite keeps its scale, which avoids a division by zero.
void fitTo(engine::Sprite* sprite, float side) {
    const engine::Size size = sprite->getContentSize();
    const float longest = std::max(size.width, size.height);
    if (longest > 0) sprite->setScale(s(side) / longest);
}
using battle::account;
// Gives 0 when the account, its item manager or the item is missing; slotGrade() tests for none of
// its types with 0, so it then falls back to its default grade.
int itemType(int iiid) {
    ZQAccount* a = account();
    ZQItemInfo* item = a != nullptr && a->getItemManager() != nullptr ? a->getItemManager()->getItemInfoForIiid(iiid) : nullptr;
    return item != nullptr ? item->getItid() : 0;
}
}  // namespace

BatttleEndWin* BatttleEndWin::createChapterWin() {
    auto* win = new BatttleEndWin();
    if (!win->initWithBattle()) {
        // The panel is not in the autorelease pool yet, so a failed one is deleted directly.
        delete win;
        return nullptr;
    }
    win->autorelease();
    return win;
}

BatttleEndWin* BatttleEndWin::createArenaWin() {
    auto* win = new BatttleEndWin();
    // Must be set before initWithBattle(), which reads it to decide whether the rank section is
    // built.
    win->isArena = true;
    if (!win->initWithBattle()) {
        delete win;
        return nullptr;
    }
    win->autorelease();
    return win;
}

// Gives back the two references the panel holds itself, the event and an open tooltip. The tooltip
// is also detached, so it does not stay on screen when the panel goes during a touch.
BatttleEndWin::~BatttleEndWin() {
    AdvertManager::getInstance()->hideAds(AdvertBattleResult, true);
    if (shownEvent != nullptr) shownEvent->release();
    if (promptBox != nullptr) {
        promptBox->removeFromParent();
        promptBox->release();
    }
}

bool BatttleEndWin::initWithBattle() {
    if (!engine::Node::init()) return false;
    BattleResultPanel::createBg(this, "battle_result_background_win.png");
    BattleResultPanel::labelBadge(BattleResultPanel::createBadge(this), "TXT_BASE_VICTORY",
                                  engine::Color3B(170, 249, 255));
    // A chapter panel skips this, so its rank labels, icons and rewardRow stay null;
    // updateInfoByPVP() checks for that.
    if (isArena) createLabel();
    okButton = BattleResultPanel::createOkButton(this);
    return true;
}

void BatttleEndWin::createLabel() {
    const engine::Size screen = getContentSize();
    const engine::Vec2 c(screen.width / 2, screen.height / 2);
    rankSection = engine::Node::create();
    addChild(rankSection);
    LabelEx* tips1 = label(text("TXT_BATTLE_VICTORY_TIPS1"), 20);
    tips1->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tips1->setPosition(c.x, c.y + s(80));
    rankSection->addChild(tips1);
    tips1Label = tips1;
    rankRiseIcon = engine::Sprite::createWithSpriteFrameName("icon_rank_rise.png");
    if (rankRiseIcon != nullptr) {
        rankRiseIcon->setRotation(90);
        rankRiseIcon->setColor(engine::Color3B(0, 255, 0));
        fitTo(rankRiseIcon, 24);
        rankRiseIcon->setPosition(c.x, c.y + s(40));
        rankSection->addChild(rankRiseIcon);
    }
    // The old rank is anchored at its right edge and the new one at its left, each s(20) from the
    // centre. Both therefore grow away from the icon between them, however many digits they have.
    LabelEx* oldRank = label("", 30);
    oldRank->setAnchorPoint(engine::Vec2(1, 0.5f));
    oldRank->setPosition(c.x - s(20), c.y + s(40));
    rankSection->addChild(oldRank);
    oldRankLabel = oldRank;
    LabelEx* newRank = label("", 30, engine::Color3B(170, 249, 255));
    newRank->setAnchorPoint(engine::Vec2(0, 0.5f));
    newRank->setPosition(c.x + s(20), c.y + s(40));
    rankSection->addChild(newRank);
    newRankLabel = newRank;
    LabelEx* tips2 = label(text("TXT_BATTLE_VICTORY_TIPS2"), 18);
    tips2->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tips2->setPosition(c.x, c.y - s(20));
    rankSection->addChild(tips2);
    tips2Label = tips2;
    rewardRow = engine::Node::create();
    rewardRow->setPosition(c.x, c.y - s(40));
    rankSection->addChild(rewardRow);
    // The amount ends and the icon begins at the row's origin, so they stay side by side at any
    // text length. Both are blank until updateInfoByPVP() fills them.
    LabelEx* amount = label("", 18);
    amount->setAnchorPoint(engine::Vec2(1, 0.5f));
    rewardRow->addChild(amount);
    rewardAmountLabel = amount;
    rewardIcon = engine::Sprite::create();
    rewardIcon->setAnchorPoint(engine::Vec2(0, 0.5f));
    rewardRow->addChild(rewardIcon);
}

void BatttleEndWin::addButtonTouchListener(const BaseButton::Listener& fn) {
    if (okButton != nullptr) okButton->addTouchEndedListener(fn);
}

std::vector<int> BatttleEndWin::rewarResouer(int gain) {
    return BattleTexts::rewardTier(BattleTexts::flatNumbers(ScDataManager::getInstance()->getGlobalValueByKey(kRewardsKey)),
                                   gain);
}

// The first slot and the others search differently: slot 1 accepts item types 3030 to 3033 and
// looks the mastery up by iiid, the others accept only 3004 and look it up by pmid. The reward id
// is read as an item id whatever the reward's own type is.
int BatttleEndWin::slotGrade(int n, int rewardId) {
    ZQAccount* a = account();
    PetsManager* pets = a != nullptr ? a->getPetsManager() : nullptr;
    const int type = itemType(rewardId);
    if (n == 1) {
        if (pets != nullptr && type >= 3030 && type <= 3033) {
            if (ZQPetsMastery* m = pets->getPetsMasteryForiiid(rewardId)) return m->getStar();
        }
        return 1;
    }
    if (pets != nullptr && type == 3004) {
        if (ZQPetsMastery* m = pets->getPetsMasteryForPmid(rewardId)) return m->getStar();
    }
    return 4;
}

// Types 1000 and 3000 take their icon straight from the id, and 4000 goes through the breed to its
// pet's icon, giving an empty name when either is missing. Every other type shows the experience
// icon.
std::string BatttleEndWin::slotPicture(int type, int id) {
    if (type == 1000 || type == 3000) return UiUtil::getResourceIconName(id);
    if (type == 4000) {
        ZQAccount* a = account();
        ZQPetBreedInfo* form = a != nullptr && a->getPetsManager() != nullptr ? a->getPetsManager()->getPetBreedInfoForPiid(id) : nullptr;
        return form != nullptr && form->getPetInfo() != nullptr ? form->getPetInfo()->getRsicon() : std::string();
    }
    return "icon_exp.png";
}

void BatttleEndWin::updateInfoByAdventure(EventInfo* event) {
    if (event == nullptr) return;
    // The new event is retained before the old one is released, so passing the event already shown
    // cannot destroy it in between.
    event->retain();
    if (shownEvent != nullptr) shownEvent->release();
    shownEvent = event;
    const engine::Size screen = getContentSize();
    const engine::Vec2 c(screen.width / 2, screen.height / 2);
    LabelEx* got = label(text("TXT_YOU_GOT"), 20);
    got->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    got->setPosition(c.x, c.y + s(80));
    addChild(got);

    const int ids[] = {event->get1Id(), event->get2Id(), event->get3Id()};
    const int types[] = {event->get1Type(), event->get2Type(), event->get3Type()};
    const int values[] = {event->get1Value(), event->get2Value(), event->get3Value()};
    auto* row = engine::Node::create();
    float x = s(40);
    float width = 0;
    for (int n = 1; n <= 3; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        // A reward without a positive value takes no room: x moves on only for slots really made,
        // so rewards 1 and 3 stand next to each other when 2 is empty.
        if (values[i] <= 0) continue;
        EquipButton* slot = EquipButton::createEquipButton(slotPicture(types[i], ids[i]), 2, slotGrade(n, ids[i]));
        if (slot == nullptr) continue;
        // The tag is the reward number, not the position in the row; touchEquButtonBegan() uses it
        // to choose the event's fields.
        slot->setTag(n);
        slot->setTextNum(types[i] == 1000 ? UiUtil::getResValue(values[i]) : "X " + std::to_string(values[i]), false);
        slot->setCallBackTime(0);
        slot->setSwallowTouchbutton(false);
        slot->addProBoxBangen([this](engine::Ref* sender, TouchType) { touchEquButtonBegan(sender); });
        slot->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchEquButtonEnd(sender); });
        slot->setPosition(x, s(40));
        row->addChild(slot);
        slots.push_back(slot);
        const float w = slot->getContentSize().width;
        x += w + s(25);
        width += w + s(25);
    }
    // The width counts a gap after the last slot too, and the s(12.5) shift below makes up for
    // half of it. At scale 1, three slots 80 wide give 3 x 105 = 315 while the slots cover 290; if
    // they are centred on their positions, they run from 145 left to 145 right of the centre.
    row->setContentSize(engine::Size(width, s(80)));
    row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    row->setPosition(c.x + s(12.5f), c.y + s(40));
    addChild(row);
}

void BatttleEndWin::removePromptBox() {
    if (promptBox == nullptr) return;
    promptBox->removeFromParent();
    promptBox->release();
    // Cleared so that neither a later touch nor the destructor releases the same tooltip again.
    promptBox = nullptr;
}

// Reads the reward back from the retained event by the slot's tag and ignores senders that are no
// node or have a tag outside 1 to 3. A type or record that is not found still opens a tooltip,
// with empty texts.
void BatttleEndWin::touchEquButtonBegan(engine::Ref* sender) {
    auto* slot = dynamic_cast<engine::Node*>(sender);
    if (slot == nullptr || shownEvent == nullptr) return;
    const int n = slot->getTag();
    if (n < 1 || n > 3) return;
    const int id = n == 1 ? shownEvent->get1Id() : n == 2 ? shownEvent->get2Id() : shownEvent->get3Id();
    const int type = n == 1 ? shownEvent->get1Type() : n == 2 ? shownEvent->get2Type() : shownEvent->get3Type();
    const int amount = n == 1 ? shownEvent->get1Value() : n == 2 ? shownEvent->get2Value() : shownEvent->get3Value();
    std::string title;
    std::string body;
    ZQAccount* a = account();
    if (type == 1000) {
        title = UiUtil::getResourceName(id);
        body = std::to_string(amount);
    } else if (type == 3000) {
        ZQItemInfo* item = a != nullptr && a->getItemManager() != nullptr ? a->getItemManager()->getItemInfoForIiid(id) : nullptr;
        if (item != nullptr) {
            title = text(item->getName());
            body = text(item->getIntro());
        }
    } else if (type == 4000) {
        ZQPetBreedInfo* form = a != nullptr && a->getPetsManager() != nullptr ? a->getPetsManager()->getPetBreedInfoForPiid(id) : nullptr;
        if (form != nullptr && form->getPetInfo() != nullptr) {
            title = text(form->getPetInfo()->getName());
            body = text(form->getPetInfo()->getIntro());
        }
    }
    // The earlier tooltip goes first, because promptBox can hold only one reference.
    removePromptBox();
    promptBox = PromptBox::createOverSlot(slot, body, title);
    // The extra reference keeps the pointer valid even if the tooltip's parent drops it first.
    if (promptBox != nullptr) promptBox->retain();
}

void BatttleEndWin::touchEquButtonEnd(engine::Ref* /*sender*/) { removePromptBox(); }

void BatttleEndWin::updateInfoByPVP(int oldRank, int newRank) {
    // Leaves before the banner is shown or the account is touched, so a result without ranks
    // changes nothing but the section's visibility.
    if (oldRank == 0 && newRank == 0) {
        if (rankSection != nullptr) rankSection->setVisible(false);
        return;
    }
    BattleResultPanel::showBanner(this);
    ZQAccount* a = account();
    if (a == nullptr) return;
    a->setUserCurrRank(newRank);
    ZQUserCount* count = a->getUserCount();
    // A smaller rank number is better, so the gain is the old best minus the new rank: best 120
    // and new 100 give 20. Without a user count the 0 stands in, and a positive new rank then
    // yields no gain.
    const int gain = (count != nullptr ? count->getArenabestrank() : 0) - newRank;
    std::string tip;
    if (gain > 0) {
        tip = text("TXT_BATTLE_VICTORY_TIPS2");
        // Only the first placeholder is replaced; the 4 below is its length. A text without one is
        // shown as it stands.
        const size_t at = tip.find("<$1>");
        if (at != std::string::npos) tip.replace(at, 4, std::to_string(gain));
        const std::vector<int> reward = rewarResouer(gain);
        // A reward that is not empty holds exactly a type and an amount. Testing the amount label
        // covers the icon as well, since createLabel() makes both.
        if (!reward.empty() && rewardAmountLabel != nullptr) {
            rewardAmountLabel->setString(std::to_string(reward[1]));
            if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                    UiUtil::getResourceIconForId(reward[0]))) {
                rewardIcon->setSpriteFrame(frame);
                // Fitted after the frame is set, because the scale depends on the new picture's
                // size.
                fitTo(rewardIcon, 24);
            }
        }
        // Storing the new best means that a second call with the same rank finds a gain of 0 and
        // takes the branch without a reward.
        if (count != nullptr) count->setArenabestrank(newRank);
    } else {
        tip = text("TXT_BATTLE_VICTORY_TIPS3");
        if (rewardAmountLabel != nullptr) rewardAmountLabel->setVisible(false);
        if (rewardIcon != nullptr) rewardIcon->setVisible(false);
    }
    if (tips2Label != nullptr) {
        tips2Label->setString(tip);
        tips2Label->setAlignment(engine::TextHAlignment::CENTER);
        tips2Label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const float limit = getContentSize().width - s(24);
        // Measured after the final text is set; a line width is imposed only on a tip too wide for
        // the panel, so shorter ones stay on one line.
        if (tips2Label->getBoundingBox().size.width > limit) tips2Label->setMaxLineWidth(limit);
    }
    if (oldRankLabel != nullptr) oldRankLabel->setString(std::to_string(oldRank));
    if (newRankLabel != nullptr) newRankLabel->setString(std::to_string(newRank));
}
