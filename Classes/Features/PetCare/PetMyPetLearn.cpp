// PetMyPetLearn: the bonus and cost panels, learning and the shortfall purchase.
#include "Features/PetCare/PetMyPetLearn.h"

#include "Features/PetCare/PetMypetSkill.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"

namespace {

// The lengths here are in reference units and pass through s() where they are used. kHandRise is
// halved at its one use, so the tutorial hand stands 60 units clear of the button's upper edge.
constexpr float kInset = 20;
constexpr float kRowStep = 26;
constexpr float kHandRise = 120;
// Compared with the account's getNewuser(). Up to this stage the tutorial's mastery is free;
// exactly at it the two scripts run, kEnterStep when the window appears and kLearnStep after
// learning.
constexpr int kTutorialStage = 111;
constexpr int kEnterStep = 200130;
constexpr int kLearnStep = 200140;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kShort(173, 51, 51);
const engine::Color3B kRed(255, 0, 0);

// Without an account the player owns 0 of everything, so a price above 0 counts as short and its
// number turns red.
int resource(int type) { return myAccount != nullptr ? myAccount->getResourceValue(type) : 0; }

}  // namespace

using mastery_pages::label;
using mastery_pages::ownedItems;
using mastery_pages::two;

// Builds the rows in a fixed order and skips a bonus of 0 or less, so a null mastery or one
// without bonuses gives an empty list. The first of each pair is a text key the caller still has
// to translate; the second is ready to show.
std::vector<std::pair<std::string, std::string>> PetMyPetLearn::bonusRows(const ZQPetsMastery* m) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (m == nullptr) return rows;
    // Percentages are stored in hundredths: a damage of 250 is divided by 100 and shown as 2.5
    // percent.
    if (m->getDamage() > 0) rows.emplace_back("TXT_BASE_DAMAGE", "+ " + two(m->getDamage() / 100.f) + "%");
    // Health goes through an integer, so the fraction is dropped: 250 shows as 2 percent, where
    // the damage row keeps the half.
    if (m->getHealth() > 0) rows.emplace_back("TXT_BASE_HEALTH", "+ " + UiUtil::IntToSting(m->getHealth() / 100) + "%");
    if (m->getAttackwait() > 0) rows.emplace_back("TXT_ATTACK_SPEED", "+ " + two(m->getAttackwait() / 100.f) + "%");
    // The cool-down is stored in thousandths of a second, 1500 being 1.5 seconds, and carries a
    // minus because the mastery shortens it.
    if (m->getSkillcd() > 0) {
        rows.emplace_back("TXT_SKILL_COOLDOWN", "- " + two(m->getSkillcd() / 1000.f) + text("TXT_BASE_TIME_SECONDS1"));
    }
    return rows;
}

PetMyPetLearn* PetMyPetLearn::createLearn(ZQPetsMastery* mastery, ZQMyPetBreedInfo* pet, const std::string& message) {
    if (mastery == nullptr || pet == nullptr) return nullptr;
    auto* window = new PetMyPetLearn();
    // A window that failed to set up has not been given to the autorelease pool yet, so it is
    // deleted here directly.
    if (!window->initwinthLearn(mastery, pet, message)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

PetMyPetLearn::~PetMyPetLearn() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (_mastery != nullptr) _mastery->release();
}

// Sets the members up before the panels, which read them. _mastery is assigned after the window
// itself was made, so the destructor has nothing to release when that first step fails.
// createNodebg must run before createContent, because the second may replace the button the first
// has made.
bool PetMyPetLearn::initwinthLearn(ZQPetsMastery* mastery, ZQMyPetBreedInfo* pet, const std::string& message) {
    if (!initWindow(DataDef::smallNormalWindow, text("TXT_MASTERY_LEARNING_TITLE").c_str(), true) ||
        getContent() == nullptr) {
        return false;
    }
    _message = message;
    _mastery = mastery;
    mastery->retain();
    // The pet record is not kept, just its id, so the window does not depend on how long that
    // record lives.
    _upid = pet->getUpid();
    // The catalogue row is shared: once the tutorial made it free, it stays free for the run.
    if (myAccount != nullptr && myAccount->getNewuser() <= kTutorialStage &&
        mastery->getPmid() == UiUtil::getGlobalValue("GLOBAL_NEWUSER_LEARN_MASTERY_ID")) {
        // Set before the buttons are built, so the button shows 0 and the price check in learn()
        // passes.
        mastery->setPrice(0);
    }
    setName(kName);
    createNodebg();
    createContent();
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMyPetLearn::addPetTalentArrow),
                                                           "GUIDE_ARROW_PET_LEARN_BUTTON", nullptr);
    return true;
}

void PetMyPetLearn::onEnter() {
    BaseWindow::onEnter();
    if (myAccount != nullptr && myAccount->getNewuser() == kTutorialStage && myAccount->getPNoviceScriptManager()) {
        myAccount->getPNoviceScriptManager()->runScript(kEnterStep);
    }
}

// Fills the upper half from the top down: the heading 20 units below the edge, then one bonus row
// every 26 units.
void PetMyPetLearn::createNodebg() {
    engine::Node* content = getContent();
    const engine::Size size = content->getContentSize();
    float y = size.height - s(kInset);
    label(content, text("TXT_MASTERY_LEARNING_AFTER"), kWhite, s(kInset), y);
    for (const auto& [caption, value] : bonusRows(_mastery)) {
        y -= s(kRowStep);
        LabelEx* name = label(content, text(caption), kWhite, s(kInset), y);
        const float right = name != nullptr ? name->getPositionX() + name->getContentSize().width + s(8) : s(kInset);
        label(content, value, kBlue, right, y);
    }
    // With a message no button is made. _learnButton stays null, and createContent takes that as
    // its sign not to put a learn-now button there.
    if (!_message.empty()) {
        if (LabelEx* note = label(content, _message, kShort, size.width - s(kInset), s(kInset) * 2)) {
            note->setAnchorPoint(engine::Vec2(1, 0.5f));
        }
        return;
    }
    _learnButton = makeButton(false);
}

// Makes either form of the button at the same place, with the mastery's price and the icon of its
// currency. The form is fixed by `now`, which the listener captures, so changing from one to the
// other means making a new button.
BaseButton* PetMyPetLearn::makeButton(bool now) {
    engine::Node* content = getContent();
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    auto* button = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, size, now ? kGreen : kBlue,
                                                 text(now ? "TXT_BASE_LEARN_NOW" : "TXT_BASE_LEARN"),
                                                 _mastery->getPrice(),
                                                 UiUtil::getResourceIconForId(_mastery->getPaymode()));
    if (button == nullptr) return nullptr;
    // The red number is a hint and does not disable the button: a tap still leads to the purchase
    // of what is missing.
    if (resource(_mastery->getPaymode()) < _mastery->getPrice()) button->setNumberColor(kRed);
    const engine::Size area = content->getContentSize();
    button->setPosition(area.width - size.width / 2 - s(kInset), size.height / 2 + s(kInset));
    content->addChild(button);
    _learnNow = now;
    // The listener holds a raw `this`. The weak pointer expires together with the window's _alive
    // and is tested before the window is touched.
    std::weak_ptr<bool> alive = _alive;
    button->addTouchEndedListener([this, alive, now](engine::Ref*, TouchType) {
        if (alive.expired()) return;
        if (now) {
            buyShortfall();
        } else {
            learn();
        }
    });
    return button;
}

// Fills the lower half with the needed item, its amount and how many the player owns. When too few
// are owned, the plain learn button is exchanged for the learn-now one: with 3 needed and 1 owned,
// the count is red and a tap goes to the purchase.
void PetMyPetLearn::createContent() {
    engine::Node* content = getContent();
    const engine::Size size = content->getContentSize();
    float y = size.height / 2;
    label(content, text("TXT_MASTERY_LEARNING_TIPS"), kWhite, s(kInset), y);
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQItemInfo* row = items != nullptr ? items->getItemInfoForIiid(_mastery->getLearniiid()) : nullptr;
    y -= s(kRowStep);
    if (row != nullptr && !row->getIcon().empty()) {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(row->getIcon())) {
            icon->setPosition(s(kInset), y);
            content->addChild(icon);
        }
    }
    label(content, (row != nullptr ? text(row->getName()) : std::string()) + "(x" +
                       UiUtil::IntToSting(_mastery->getLearnvalue()) + ")",
          engine::Color3B(51, 51, 51), s(kInset) * 2, y);
    y -= s(kRowStep);
    LabelEx* have = label(content, text("TXT_BASE_YOU_HAVE") + ": ", engine::Color3B(102, 102, 102), s(kInset), y);
    const int count = ownedItems(_mastery->getLearniiid());
    const float right = have != nullptr ? have->getPositionX() + have->getContentSize().width : s(kInset);
    label(content, UiUtil::IntToSting(count), count < _mastery->getLearnvalue() ? kShort : kBlue, right, y);
    if (count >= _mastery->getLearnvalue() || _learnButton == nullptr) return;
    _learnButton->removeFromParent();
    _learnButton = makeButton(true);
}

// Counts again at the tap, since the player's stock may have changed after the button was built. A
// shortage of item or currency leads to buyShortfall() and leaves the mastery unlearned for now.
void PetMyPetLearn::learn() {
    const int count = ownedItems(_mastery->getLearniiid());
    if (count <= 0 || resource(_mastery->getPaymode()) < _mastery->getPrice() || count < _mastery->getLearnvalue()) {
        buyShortfall();
        return;
    }
    OperationSceneServerLogic::requestLlearnMastery(_upid, _mastery->getPmid());
    // Read before learned() closes the window; after that call the code uses this local and the
    // global account, no member.
    const bool tutorial = myAccount != nullptr && myAccount->getNewuser() == kTutorialStage;
    learned();
    if (tutorial) {
        myAccount->setNewuser(112, true, true);
        if (myAccount->getPNoviceScriptManager() != nullptr) myAccount->getPNoviceScriptManager()->runScript(kLearnStep);
    }
}

void PetMyPetLearn::learned() {
    if (auto* page = dynamic_cast<PetMypetSkill*>(WindowManager::getInstance()->getWindowByTag(PetMypetSkill::kTag))) {
        page->upuadaButtonState(2, _mastery->getStar());
    }
    removeWindowFromParent();
}

// Lists what is missing as two parallel vectors, the id and its amount at the same index. A price
// of 500 with 120 in hand adds an amount of 380; 3 items needed with 1 owned adds 2. A cost that
// is covered adds no entry.
void PetMyPetLearn::buyShortfall() {
    std::vector<int> ids;
    std::vector<int> amounts;
    const int have = resource(_mastery->getPaymode());
    if (have < _mastery->getPrice()) {
        ids.push_back(_mastery->getPaymode());
        amounts.push_back(_mastery->getPrice() - have);
    }
    const int count = ownedItems(_mastery->getLearniiid());
    if (count < _mastery->getLearnvalue()) {
        ids.push_back(_mastery->getLearniiid());
        amounts.push_back(_mastery->getLearnvalue() - count);
    }
    BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(ids, amounts);
    if (buy == nullptr) return;
    // The purchase window reports back through GemsBuyBtnClick, where the learning goes on.
    buy->delegate = this;
    buy->addAtSceneCenter(true, true);
}

// Goes straight to the request without counting again, as the purchase was made for exactly the
// missing amounts.
void PetMyPetLearn::GemsBuyBtnClick(CommonDialog*) {
    OperationSceneServerLogic::requestLlearnMastery(_upid, _mastery->getPmid());
    learned();
}

// Answers the guide's notification. The button stands by its centre, so half its height plus 60
// units puts the hand above its upper edge; the button's size and centre go along as the target
// area.
void PetMyPetLearn::addPetTalentArrow(engine::Ref*) {
    if (_learnButton == nullptr) return;
    const engine::Size size = _learnButton->getContentSize();
    const engine::Vec2 at = _learnButton->getPosition();
    ArrowsSprite::getInstance()->showArrowsSpritePoint(getContent(), at + engine::Vec2(0, s(kHandRise) / 2 + size.height / 2),
                                                       0, false, size, at);
}
