// HelpFeedUI: the candidates, the header, the pet row, the feed controls with their refusals, the wait display and the guide hooks.
#include "Features/Social/HelpFeedUI.h"

#include <algorithm>
#include <map>
#include <new>

#include "Features/Shop/ShopLayer.h"
#include "Features/Social/VisitUI.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/ShowEitdBox.h"
#include "UI/UiUtil.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/HeadSprite.h"
#include "UI/ResAction.h"
#include "UI/ScrollViewPet.h"
#include "UI/ShowEitdBox.h"
#include "UI/TameButton.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, in reference-screen units.
constexpr float kHeadPanel = 76.f;
constexpr float kHeadLeft = 24.f;
constexpr float kHeadBelowTop = 144.f;
constexpr float kHeadSize = 64.f;
constexpr float kBoxGap = 12.f;
// Used only for the scroll width of the row. The cards themselves are placed by their real width
// plus kCardGap, which gives the same step when a card is 104 wide.
constexpr float kCardStep = 116.f;
constexpr float kCardGap = 12.f;
constexpr float kRowHeight = 104.f;
constexpr float kRowNarrower = 24.f;
constexpr float kRowX = 22.f;
constexpr float kRowY = 310.f;
constexpr float kScrollSlack = 20.f;
constexpr float kFeedX = 22.f;
constexpr float kFeedY = 222.f;
constexpr float kLinesX = 22.f;
constexpr float kLinesY = 192.f;
constexpr float kTimeX = 200.f;
constexpr float kTimeY = 226.f;
constexpr float kClockSide = 24.f;
constexpr float kClockGap = 4.f;
constexpr float kFont = 17.f;
constexpr int kRewardIcon = 40;
const engine::Size kInfoButton(44.f, 40.f);
constexpr float kInfoMargin = 12.f;
constexpr float kHandRise = 120.f;
constexpr int kNoPetZ = 2;

const engine::Color3B kBlue(90, 170, 197);
// Also read back as state: touchPetButton finds the card chosen before by this colour.
const engine::Color3B kChosen(242, 146, 41);
// On the feed button this colour is a state as well as a look: touchFeedButton refuses a tap while
// the button has it. Painting the button grey for another reason would block feeding.
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGreyText(102, 102, 102);
const engine::Color3B kWhite(255, 255, 255);
constexpr const char* kHeadPanelFrame = "9sprites_rounded_rect_background.png";
constexpr const char* kInfoFrame = "button_style_revtrape_small.png";
constexpr const char* kInfoIcon = "icon_info.png";
constexpr const char* kClockFrame = "icon_clock.png";
constexpr const char* kFeedFunction = "FUNCTION_HELP_FEED_PET";

engine::Label* bitmapLabel(const std::string& value, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), kFont, colour);
}

// No account, no guide manager and an idle guide all come back as null, so callers need a single
// check.
GuideScriptManager* runningGuide() {
    GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    return guide != nullptr && guide->isRunScript() ? guide : nullptr;
}

// Without an account the player holds 0, which makes any positive price count as too high.
int held(int resource) { return myAccount != nullptr ? myAccount->getResourceValue(resource) : 0; }

}  // namespace

// --- making the window -----------------------------------------------------------------------

HelpFeedUI* HelpFeedUI::createHelpUI(ZQAccount* visited, int relation) {
    auto* window = new (std::nothrow) HelpFeedUI();
    if (window == nullptr) return nullptr;
    // The window is not in the autorelease pool yet, so a failed setup is deleted here and the
    // caller gets null.
    if (!window->initWithShow(visited, relation)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

HelpFeedUI::~HelpFeedUI() {
    // The centre was given this window as a bare target in initWithShow. Leaving it registered
    // would let a later guide notification call into a destroyed object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    unscheduleAllCallbacks();
}

bool HelpFeedUI::initWithShow(ZQAccount* visited, int relation) {
    const std::string title = text("TXT_HELP_FEED_PET_TITLE");
    if (!initWindow(DataDef::middleNormalWindow, title.c_str(), true) || content == nullptr) return false;
    setName(kName);
    _visited = visited;
    _relation = relation;
    readDailyLimit();
    collectCandidates();
    // With no pet to feed, only the notice and the info button are made. The feed button, row and
    // time node stay null, which is why the methods reached from outside check them.
    if (_candidates.empty()) {
        const engine::Size c = content->getContentSize();
        _noPetLabel = bitmapLabel(text("TXT_HELP_FEED_NO_PET_TIPS"), kGreyText);
        _noPetLabel->setPosition(c.width / 2, c.height / 2);
        content->addChild(_noPetLabel, kNoPetZ);
    } else {
        // The order matters from here on. createFeedState picks the first candidate and makes the
        // feed button; createTimeNode then reads that pet's wait and colours that button.
        createHread();
        createPets();
        createFeedState();
        createTimeNode();
    }
    createInfoButton();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // Registered even when there are no candidates; arrowFeedButton returns early if there is no
    // button to point at.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(HelpFeedUI::arrowFeedButton), "GUIDE_FRIEND_FEED_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseWindow::showCloseButtonArrow), "GUIDE_FRIEND_FEED_CLOSE_BUTTON",
                        nullptr);
    return true;
}

void HelpFeedUI::readDailyLimit() {
    // Looks up the game function by its key, then the setting for the player's VIP level and that
    // function's id. A missing link anywhere leaves 0, and since touchFeedButton refuses when the
    // count reaches the limit, even a count of 0 is then refused.
    _dailyLimit = 0;
    if (myAccount == nullptr || myAccount->getPGameFunctionManager() == nullptr) return;
    const ZQUserGameFunction* function = myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(kFeedFunction);
    VipSettingManager* vip = myAccount->getPVipSettingManager();
    if (function == nullptr || vip == nullptr) return;
    const ZQVipSetting* setting = vip->getVipSettingForGfid(myAccount->getVip(), function->getGfid());
    _dailyLimit = setting != nullptr ? setting->getValue() : 0;
}

void HelpFeedUI::collectCandidates() {
    _candidates.clear();
    PetsManager* pets = _visited != nullptr ? _visited->getPetsManager() : nullptr;
    if (pets == nullptr) return;
    std::vector<int> team;
    // Gathers the pet ids of both teams into one list; a team that does not exist adds nothing.
    for (int type : {0, 1}) {
        if (const ZQPetPartner* partner = pets->getPetPartnerForType(type)) {
            const std::vector<int> upids = partner->getPets();
            team.insert(team.end(), upids.begin(), upids.end());
        }
    }
    // Sorting puts equal ids side by side for unique to drop, and binary_search below depends on
    // it too. Teams {7, 3} and {3, 9} become {3, 7, 9}. The order of the candidates is not
    // affected, as it comes from the loop over the manager's list.
    std::sort(team.begin(), team.end());
    team.erase(std::unique(team.begin(), team.end()), team.end());
    for (ZQMyPetBreedInfo* pet : pets->getZQMyPetBreedInfoForPcid(1, true)) {
        // createPets and touchFeedButton use getPetInfo without a check, so this filter is what
        // keeps a pet without catalogue data from reaching them.
        if (pet == nullptr || pet->getUpid() <= 0 || pet->getPetInfo() == nullptr) continue;
        if (std::binary_search(team.begin(), team.end(), pet->getUpid())) _candidates.push_back(pet);
    }
}

void HelpFeedUI::createInfoButton() {
    // Nothing is bound to it.
    const engine::Size size(s(kInfoButton.width), s(kInfoButton.height));
    _infoButton = ButtonNormal::createWithFrameName(kInfoFrame, size, kBlue, kInfoIcon, true);
    if (_infoButton == nullptr) return;
    const engine::Size c = content->getContentSize();
    _infoButton->setPosition(c.width - s(kInfoMargin) - size.width / 2, s(kInfoMargin) + size.height / 2);
    content->addChild(_infoButton);
}

// --- header and pet row ----------------------------------------------------------------------

void HelpFeedUI::createHread() {
    const engine::Size c = content->getContentSize();
    const engine::Size panelSize(s(kHeadPanel), s(kHeadPanel));
    engine::Node* panel = nullptr;
    if (engine::Scale9Sprite* rounded = UiUtil::getScale9SpriteForFrameName(kHeadPanelFrame)) {
        rounded->setContentSize(panelSize);
        rounded->setColor(kBlue);
        panel = rounded;
    } else {
        // Stands in when the frame image cannot be made: a plain rectangle of the same colour and
        // size, so the head and the speech box keep their places.
        panel = engine::LayerColor::create(engine::Color4B(kBlue.r, kBlue.g, kBlue.b, 255), panelSize.width, panelSize.height);
    }
    panel->setAnchorPoint(engine::Vec2::ZERO);
    panel->setPosition(s(kHeadLeft), c.height - s(kHeadBelowTop));
    content->addChild(panel);
    const int uid = _visited != nullptr ? _visited->getUid() : 0;
    if (HeadSprite* head = HeadSprite::createUid(std::to_string(uid), s(kHeadSize))) {
        head->setPosition(panelSize.width / 2, panelSize.height / 2);
        panel->addChild(head, 0, kHeadTag);
    }
    const std::string line = VisitUI::sayTextOf(_visited, "USER_SAY_FEEDING_MY_PET");
    if (ShowEitdBox* box = ShowEitdBox::createBox(line, false, true)) {
        // Starts 12 units right of the panel and level with its middle.
        box->setPosition(panel->getPositionX() + panelSize.width + s(kBoxGap), panel->getPositionY() + panelSize.height / 2);
        content->addChild(box);
    }
}

void HelpFeedUI::createPets() {
    const engine::Size c = content->getContentSize();
    const engine::Size view(c.width - s(kRowNarrower), s(kRowHeight));
    // Five candidates give 5 * 116 = 580 units of scroll content.
    const float rowWidth = s(kCardStep) * static_cast<float>(_candidates.size());
    _petRow = ScrollViewPet::create(view);
    if (_petRow == nullptr) return;
    _petRow->setDirection(ScrollViewPet::kDirectionHorizontal);
    _petRow->setContentSize(engine::Size(rowWidth, view.height));
    _petRow->setPosition(s(kRowX), s(kRowY));
    content->addChild(_petRow);
    _cards.clear();
    for (std::size_t i = 0; i < _candidates.size(); ++i) {
        const ZQMyPetBreedInfo* pet = _candidates[i];
        const ZQPetInfo* species = pet->getPetInfo();
        TameButton* card = TameButton::createTameButton(species->getRsicon(), species->getTrait(), 0);
        if (card == nullptr) {
            // The empty entry keeps _cards in step with _candidates, so position i means the same
            // pet in both. Loops over _cards must therefore expect null.
            _cards.push_back(nullptr);
            continue;
        }
        card->createStart(species->getStar());
        card->setQualityNum(static_cast<int>(pet->getQuality().size()));
        card->createNum(pet->getLevel());
        // The card lets touches through, so a drag that starts on it can still move the row.
        card->setSwallowTouchbutton(false);
        // The tag is the pet's index in _candidates, and touchPetButton relies on it to find the
        // pet.
        card->setTag(static_cast<int>(i));
        const float width = card->getContentSize().width;
        // The position is the card's middle. Cards 104 wide with a gap of 12 sit at 52, 168, 284
        // and so on at scale 1.
        card->setPosition(width / 2 + static_cast<float>(i) * (width + s(kCardGap)), view.height / 2);
        // Card 0 starts highlighted because createFeedState takes the first candidate as the
        // chosen pet. The two must agree.
        card->setColor(i == 0 ? kChosen : kBlue);
        // A sender that is not a card turns into null here, and touchPetButton ignores null.
        card->addTouchEndedListener([this](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased) touchPetButton(dynamic_cast<TameButton*>(sender));
        });
        _petRow->addChild(card);
        _cards.push_back(card);
    }
    // A row that fits with 20 units to spare is fixed in place. In a view 576 wide, four cards
    // (464) are below 556 and do not scroll, while five (580) do.
    if (rowWidth < view.width - s(kScrollSlack)) _petRow->setTouchEnabled(false, false);
}

// --- price, reward and the feed button ---------------------------------------------------------

std::vector<int> HelpFeedUI::readRes() { return UiUtil::getPayRes("GLOBAL_HELP_FEED_PET_PAY"); }

void HelpFeedUI::createFeedState() {
    _chosen = _candidates.empty() ? nullptr : _candidates.front();
    _res = readRes();
    // The entries _res[0] to _res[3] are used freely below, so a shorter list stops here, before
    // the button and both reward lines are made.
    if (!hasPrice()) return;
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    _feedButton = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, size, kBlue, text("TXT_BASE_FEED"), _res[1],
                                                UiUtil::getResourceIconName(_res[0]));
    if (_feedButton != nullptr) {
        _feedButton->setAnchorPoint(engine::Vec2::ZERO);
        _feedButton->setPosition(s(kFeedX), s(kFeedY));
        _feedButton->addTouchEndedListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) touchFeedButton();
        });
        content->addChild(_feedButton);
        // Red only marks the shortage. The button still takes the tap, and touchFeedButton then
        // opens the shop.
        if (held(_res[0]) < _res[1]) _feedButton->setNumberColor(kRed);
        if (isAtMaxLevel(_chosen)) _feedButton->setColor(kGrey);
    }
    const std::string icon = UiUtil::getResourceIconName(_res[2]);
    // Builds one reward line: the text, then the amount with its icon right after the text's
    // measured width. The lambda captures by reference, icon included, so it must not outlive this
    // function.
    auto line = [&](const char* key, const engine::Color3B& colour) -> engine::Node* {
        engine::Node* holder = engine::Node::create();
        engine::Label* label = bitmapLabel(text(key), colour);
        label->setAnchorPoint(engine::Vec2::ZERO);
        holder->addChild(label);
        if (engine::Node* amount = UiUtil::createLabelAndImage(_res[3], icon, kRewardIcon)) {
            amount->setAnchorPoint(engine::Vec2::ZERO);
            amount->setPosition(label->getBoundingBox().size.width + s(kClockGap), 0.f);
            holder->addChild(amount);
        }
        holder->setAnchorPoint(engine::Vec2::ZERO);
        holder->setPosition(s(kLinesX), s(kLinesY));
        content->addChild(holder);
        return holder;
    };
    // Both lines show the same reward at the same spot, so only one may be visible at a time.
    // changeLabelState sees to that.
    _receiveLine = line("TXT_HELP_FEED_RECEIVE_TIPS", kWhite);
    _okLine = line("TXT_HELP_FEED_OK_TIPS", kBlue);
    changeLabelState(true);
}

void HelpFeedUI::changeLabelState(bool toCome) {
    if (_receiveLine != nullptr) _receiveLine->setVisible(toCome);
    if (_okLine != nullptr) _okLine->setVisible(!toCome);
}

bool HelpFeedUI::isAtMaxLevel(const ZQMyPetBreedInfo* pet) const {
    const ZQPetInfo* species = pet != nullptr ? pet->getPetInfo() : nullptr;
    // A missing pet or missing catalogue data counts as not at the maximum.
    return species != nullptr && pet->getLevel() == species->getMaxlevel();
}

void HelpFeedUI::colourPrice() {
    if (_feedButton == nullptr || !hasPrice()) return;
    // Sets the colour both ways, so a price that was red turns white once the player has bought
    // enough.
    _feedButton->setNumberColor(held(_res[0]) < _res[1] ? kRed : kWhite);
}

void HelpFeedUI::windowClose(BaseWindow* /*window*/) { colourPrice(); }

// --- the wait --------------------------------------------------------------------------------

void HelpFeedUI::createTimeNode() {
    // Runs on opening, after a change of pet and after feeding. The old countdown is stopped
    // first, so it cannot go on ticking for a pet that has no wait.
    unschedule(ENGINE_SEL_SCHEDULE(HelpFeedUI::updataTime));
    const int now = TimeManager::getInstance()->getCurrentTime();
    const int wait = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_HELP_FEED_PET_TIME");
    // The wait ends at the time of feeding plus the wait length. Fed at 1000 with a wait of 600,
    // at 1200 there are 400 seconds left. A result of 0 or less means the pet is ready.
    _remaining = _chosen != nullptr ? _chosen->getHelpForValue(PET_HELP_TIME) + wait - now : 0;
    // Decides the button's colour afresh for the chosen pet: grey for a wait or for the maximum
    // level, blue otherwise. This is also what turns it blue again after a waiting pet was left
    // for a ready one.
    if (_feedButton != nullptr) _feedButton->setColor(_remaining > 0 || isAtMaxLevel(_chosen) ? kGrey : kBlue);
    // The node, clock and label are made once; later calls only change the visibility and the
    // text.
    if (_timeNode == nullptr) {
        _timeNode = engine::Node::create();
        _timeNode->setPosition(s(kTimeX), s(kTimeY));
        content->addChild(_timeNode);
        if (engine::Sprite* clock = engine::Sprite::createWithSpriteFrameName(kClockFrame)) {
            const float width = clock->getContentSize().width;
            // Scales the image to 24 units whatever its own size: 48 wide gives a scale of 0.5 at
            // scale 1. The check prevents a division by zero.
            if (width > 0) clock->setScale(s(kClockSide) / width);
            clock->setPosition(s(kClockSide) / 2, 0.f);
            _timeNode->addChild(clock, 0, kClockTag);
        }
        _timeLabel = bitmapLabel("", kGreyText);
        _timeLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _timeLabel->setPosition(s(kClockSide) + s(kClockGap), 0.f);
        _timeLabel->setName(kTimeLabelName);
        _timeNode->addChild(_timeLabel, 0, kTimeLabelTag);
    }
    _timeNode->setVisible(_remaining > 0);
    // A ready pet needs no countdown. The label may keep its old text, as its parent is hidden.
    if (_remaining <= 0) return;
    _timeLabel->setString(UiUtil::timeStringFromSecond(_remaining, 1));
    schedule(ENGINE_SEL_SCHEDULE(HelpFeedUI::updataTime), 1.0f);
}

void HelpFeedUI::updataTime(float /*dt*/) {
    // Counts ticks and does not read the clock. createTimeNode works out the remaining time from
    // the clock each time it runs.
    --_remaining;
    if (_timeLabel != nullptr) _timeLabel->setString(UiUtil::timeStringFromSecond(std::max(_remaining, 0), 1));
    // The button stays grey: only choosing the pet again looks at its wait anew.
    if (_remaining <= 0) unschedule(ENGINE_SEL_SCHEDULE(HelpFeedUI::updataTime));
}

// --- choosing and feeding --------------------------------------------------------------------

void HelpFeedUI::touchPetButton(TameButton* card) {
    if (card == nullptr) return;
    const int index = card->getTag();
    // The range is checked before the cast, since a negative tag would become a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= _candidates.size()) return;
    ZQMyPetBreedInfo* pet = _candidates[static_cast<std::size_t>(index)];
    // Tapping the pet already chosen changes nothing: the countdown and the reward line stay as
    // they are.
    if (pet == _chosen) return;
    for (TameButton* other : _cards) {
        if (other != nullptr && other != card && other->getColor() == kChosen) other->setColor(kBlue);
    }
    card->setColor(kChosen);
    // Must come before createTimeNode, which works out the wait and the button's colour from
    // _chosen.
    _chosen = pet;
    createTimeNode();
    // After a feeding the window shows the reward taken; a newly chosen pet goes back to the
    // reward still to come.
    changeLabelState(true);
    if (_feedButton != nullptr && isAtMaxLevel(_chosen)) _feedButton->setColor(kGrey);
}

void HelpFeedUI::touchFeedButton() {
    if (_feedButton == nullptr || _chosen == nullptr || !hasPrice() || myAccount == nullptr) return;
    // Comes before the colour check, because a pet at its maximum level turns the button grey too
    // and would otherwise get the toast for a waiting pet.
    if (isAtMaxLevel(_chosen)) {
        const ItemManager* items = myAccount->getItemManager();
        // The evolve hint is shown only if the item manager knows the item that evolves this pet;
        // otherwise the plain maximum-level hint appears.
        const bool evolves = items != nullptr && items->getItemInfoForIiid(_chosen->getPetInfo()->getEvolveiiid()) != nullptr;
        toastKey(evolves ? "TXT_HELP_FEED_EVOLVE_TIPS" : "TXT_HELP_FEED_MAX_LEVEL_TIPS", kOrange);
        return;
    }
    // With the maximum level ruled out above, grey here stands for the wait.
    if (_feedButton->getColor() == kGrey) {
        toastKey("TXT_HELP_FEED_PET_NO_TIPS", kRed);
        return;
    }
    const ZQUserCount* count = myAccount->getUserCount();
    // A limit of 5 allows feeding at counts 0 to 4 and refuses at 5. Without a count record the
    // feeding is refused as well.
    if (count == nullptr || count->getLDailyfeedpets() >= _dailyLimit) {
        toastKey("TXT_HELP_FEED_RUN_OUT_TIPS", kRed);
        return;
    }
    if (held(_res[0]) < _res[1]) {
        if (ShopLayer* shop = ShopLayer::createShopLayer(1005, 0, 0, false)) {
            // As the shop's delegate this window gets windowClose, which recolours the price.
            // Nothing is fed on return; the player has to tap again.
            shop->delegate = this;
            shop->addAtSceneCenter(true, true);
        }
        return;
    }
    feed();
}

void HelpFeedUI::feed() {
    // Relies on touchFeedButton having checked the button, the chosen pet, the price list and the
    // account; none of them is checked again here.
    const engine::Size size = _feedButton->getContentSize();
    // The middle of the button's top edge in world coordinates, where the reward animation starts.
    const engine::Vec2 top = _feedButton->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
    ResAction::createAction({{_res[2], _res[3]}}, top);
    OperationSceneServerLogic::requestHelpFeed(_relation, _visited != nullptr ? _visited->getUid() : 0, _chosen->getUpid());
    changeLabelState(false);
    // The account is changed at once, without waiting for an answer. Each line reads the current
    // value anew, so it also works out when price and reward are the same resource: 100 with a
    // price of 30 and a reward of 10 becomes 70, then 80.
    myAccount->setResourceValue(_res[0], myAccount->getResourceValue(_res[0]) - _res[1]);
    myAccount->setResourceValue(_res[2], myAccount->getResourceValue(_res[2]) + _res[3]);
    // A record that arrived short would drop the wait, and the pet would look ready again.
    std::vector<int> helps = _chosen->getHelps();
    if (helps.size() <= PET_HELP_UNSEEN) {
        // Only appends zeros, so the values already in the record are kept. The loop-free fill
        // works on a local vector, which is why it is handed back with setHelps.
        helps.resize(PET_HELP_UNSEEN + 1, 0);
        _chosen->setHelps(helps);
    }
    _chosen->setHelpForValue(PET_HELP_UNSEEN, 1);
    // Feeding time is now, so createTimeNode below finds the full wait. It has to run after this
    // line, or it would still see the old time.
    _chosen->setHelpForValue(PET_HELP_TIME, TimeManager::getInstance()->getCurrentTime());
    _chosen->setHelpForValue(PET_HELP_UID, myAccount->getUid());
    createTimeNode();
    // The guide moves on last, when the record, the account and the button already show the
    // feeding.
    if (GuideScriptManager* guide = runningGuide()) guide->runScript(kFedStep);
}

// --- guide hooks -----------------------------------------------------------------------------

void HelpFeedUI::onEnter() {
    // The base class enters first, so the guide step runs on a window that has already entered the
    // scene.
    BaseWindow::onEnter();
    if (GuideScriptManager* guide = runningGuide()) guide->runScript(kEnteredStep);
}

void HelpFeedUI::arrowFeedButton(engine::Ref* /*sender*/) {
    if (_feedButton == nullptr) return;
    if (runningGuide() != nullptr) _feedButton->setButtonType(1);
    const engine::Size size = _feedButton->getContentSize();
    // The arrow is shown inside content, while the button's point is in its own space, so it goes
    // through world coordinates to reach content's.
    const engine::Vec2 centre =
        content->convertToNodeSpace(_feedButton->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    // Half the button's height plus half the rise puts the hand above the button. With a height of
    // 64 at scale 1 that is (64 + 120) / 2 = 92 above the centre, or 60 above the top edge.
    const engine::Vec2 hand = centre + engine::Vec2(0.f, (size.height + s(kHandRise)) / 2);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(content, hand, 0, false, size, centre);
}
