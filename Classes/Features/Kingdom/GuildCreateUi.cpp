// GuildCreateUi: the founding page's rows, its rules, the purchase detour, the creation and its answer.
#include "Features/Kingdom/GuildCreateUi.h"

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Kingdom/ChooseBadgeUi.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomForm.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"

#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

#include "user_guild.pb.h"

namespace form = kingdom::form;
using kingdom::text;

namespace {

// Layout, in reference-screen units (the rows are the shared ones).
constexpr float kNameW = 322, kNameH = 44;
constexpr float kInfoW = 44, kInfoH = 40, kInfoRight = 14, kInfoBottom = 10;
// The info button is added with this order, above the page's children that keep the default one.
constexpr int kInfoZ = 20;
constexpr const char* kFaqId = "33";

}  // namespace

// The page is built in two steps, and a failed initCreateUi() deletes it directly because it is
// not in the autorelease pool yet. On success the caller must add or retain it before the pool
// drains.
GuildCreateUi* GuildCreateUi::createCreateUi(const engine::Size& size) {
    auto* page = new GuildCreateUi();
    if (!page->initCreateUi(size)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// The notification centre, the edit boxes and the purchase dialog all hold a plain pointer to this
// page and may outlive it, so each is told to drop it here. peekInstance() may give null, hence
// the test.
GuildCreateUi::~GuildCreateUi() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    for (engine::EditBox* box : {_nameBox, _introBox}) {
        if (box) box->setDelegate(nullptr);
    }
    forgetPurchase();
}

// The levels and the price are read before initMiddleShow(), because the choice rows and the
// create button are built from them.
bool GuildCreateUi::initCreateUi(const engine::Size& size) {
    if (!init()) return false;
    setContentSize(size);
    setName(kName);
    _levels = form::joinLevels();
    _price = ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_CREATE_KINGDOM_PAY");
    // Starts at the level the row shows first, so a player who never touches the level arrows
    // still sends the value on screen.
    _required = form::levelAt(_levels, 0);
    initMiddleShow();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(GuildCreateUi::savePhoto), form::kBadgePicked, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(GuildCreateUi::createGuildNoti), kCreated, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(GuildCreateUi::createGuildFail), kRefused, nullptr);
    addInfoButton();
    return true;
}

void GuildCreateUi::initMiddleShow() {
    const float top = getContentSize().height;
    // Converts a distance below the page's top edge, in reference units, into a y coordinate,
    // which grows upwards.
    auto rowY = [&](float below) { return top - s(below); };

    form::addCaption(this, "TXT_KINGDOM_NAME", rowY(form::kNameRow));
    const engine::Size name = ScaleFactor::getIphoneIpadSize(kNameW, kNameH);
    // If the box cannot be made the page is still built, but _name then stays empty and
    // createBtnCallBack() stops at the length check.
    if ((_nameBox = form::makeBox(name, kMaxNameBytes, engine::EditBox::InputMode::SINGLE_LINE, this))) {
        _nameBox->setName("nameBox");
        _nameBox->setPosition(form::controlLeft() + name.width / 2, rowY(form::kNameRow));
        addChild(_nameBox);
    }

    addBadgeRow(rowY(form::kBadgeRow));

    form::addCaption(this, "TXT_BASE_DESCRIPTION", rowY(form::kIntroRow));
    if ((_introBox = form::addIntroBox(this, rowY(form::kIntroRow), this))) _introBox->setName("introBox");


    form::addChoiceRows(this, _joinType, _levels, _levelIndex, [this](engine::Ref* b) { joinTypeBtnCallBack(b); },
                        [this](engine::Ref* b) { levelBtnCallBack(b); });

    addCreateButton(s(form::kBottomAbove) + s(form::kBottomH) / 2);
}

// The first row of the symbol table is the default badge, so _symbol and the icon shown agree
// before anything is picked. With an empty table _symbol stays 0 and the icon text is empty.
void GuildCreateUi::addBadgeRow(float y) {
    const auto& rows = ScDataManager::getInstance()->getSymbol().symbol;
    std::string icon;
    if (!rows.empty()) {
        _symbol = rows.front().symbol;
        icon = rows.front().icon;
    }
    form::addCaption(this, "TXT_BASE_BADGE", y);
    _badge = form::addBadgeRow(this, y, icon, [this] { morBtnCallback(); });
}

void GuildCreateUi::addCreateButton(float y) {
    // A price global short of its two numbers shows no price: the server decides.
    const bool priced = _price.size() >= 2;
    // _price[0] is the resource id and _price[1] the amount. With {2, 500} the button shows 500
    // beside the icon of resource 2.
    const std::string icon = priced ? UiUtil::getResourceIconForId(_price[0]) : std::string();
    _create = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(form::kBottomW, form::kBottomH),
                                            kingdom::kBlue, text("TXT_BASE_CREATE"), priced ? _price[1] : 0, icon);
    if (!_create) return;
    _create->setName("createBtn");
    _create->setPosition(getContentSize().width / 2, y);
    // The colour is only a hint from the time the page is built; createBtnCallBack() does the
    // binding check.
    if (priced && myAccount && myAccount->getResourceValue(_price[0]) < _price[1]) _create->setNumberColor(kingdom::kRed);
    _create->addTouchEndedListener([this](engine::Ref*, TouchType) { createBtnCallBack(); });
    addChild(_create);
}

void GuildCreateUi::addInfoButton() {
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kInfoW, kInfoH);
    ButtonNormal* info = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", size, kingdom::kBlue, "icon_info.png", true);
    info->setName("infoBtn");
    info->setSwallowTouchbutton(true);
    info->setPosition(getContentSize().width - s(kInfoRight) - size.width / 2, s(kInfoBottom) + size.height / 2);
    info->addTouchEndedListener([this](engine::Ref*, TouchType) { infoBtnCallBack(); });
    addChild(info, kInfoZ);
}

void GuildCreateUi::infoBtnCallBack() { HelpshiftBridge::showSingleFAQ(kFaqId); }

// Nothing is returned from the chooser here: a picked badge reaches the page as the
// form::kBadgePicked notification, handled by savePhoto().
void GuildCreateUi::morBtnCallback() {
    // A new kingdom is of level 1.
    if (ChooseBadgeUi* chooser = ChooseBadgeUi::createChooseUi(1)) chooser->addAtSceneCenter(true, true);
}

void GuildCreateUi::joinTypeBtnCallBack(engine::Ref* sender) {
    _joinType = form::stepJoinType(_joinType, form::arrowTag(sender));
    form::showJoinType(this, _joinType);
}

// _levelIndex and _required must change together: the index drives the row on screen, while
// _required is what creation() sends.
void GuildCreateUi::levelBtnCallBack(engine::Ref* sender) {
    _levelIndex = form::stepLevelIndex(_levelIndex, form::arrowTag(sender), _levels.size());
    _required = form::levelAt(_levels, _levelIndex);
    form::showLevel(this, _levels, _levelIndex);
}

// An icon without a symbol is ignored before anything changes, so the badge on screen and _symbol
// stay a pair.
void GuildCreateUi::savePhoto(engine::Ref* icon) {
    const std::string picked = form::pickedIcon(icon);
    const int symbol = form::symbolForIcon(picked);
    if (symbol < 0) return;
    _symbol = symbol;
    _badge = form::replaceBadge(_badge, picked);
}

// Grey is set by GemsBuyBtnClick() once the creation has gone out, so later taps do nothing. The
// texts are checked before the price, so no purchase is offered for a name or description that
// would be refused.
void GuildCreateUi::createBtnCallBack() {
    if (!_create || _create->getColor() == kingdom::kGrey) return;
    // The limits count bytes, not characters: 18 bytes hold six characters of three bytes each.
    if (!form::bytesWithin(_name, kMinNameBytes, kMaxNameBytes)) {
        toastKey("TXT_KINGDOM_NAME_CHARACTERS_LIMIT_TIPS", kingdom::kRed);
        return;
    }
    if (!form::bytesWithin(_intro, form::kMinTextBytes, form::kMaxIntroBytes)) {
        toastKey("TXT_KINGDOM_INTRO_CHARACTERS_LIMIT_TIPS", kingdom::kRed);
        return;
    }
    // The holding is read now: it may have grown since the price was coloured.
    const int held = _price.size() >= 2 && myAccount ? myAccount->getResourceValue(_price[0]) : 0;
    // Only the missing part is offered for purchase: with a price of 500 and 300 held, the dialog
    // is made for 200. Without an account the holding counts as 0.
    if (_price.size() >= 2 && held < _price[1]) {
        // Lets go of an earlier dialog first, so that one retained reference at most is held.
        forgetPurchase();
        _purchase = BuyResourceLayer::createBuyResourceLayer(std::vector<int>{_price[0]}, std::vector<int>{_price[1] - held});
        if (!_purchase) return;
        _purchase->retain();
        _purchase->delegate = this;
        _purchase->addAtSceneCenter(true, true);
        return;
    }
    sendCreation();
}

// Confirming the purchase sends the creation directly, without passing createBtnCallBack() again.
// forgetPurchase() comes last because its reference keeps the dialog alive while it is being
// removed from its parent.
void GuildCreateUi::GemsBuyBtnClick(CommonDialog* dialog) {
    sendCreation();
    if (dialog) dialog->removeWindowFromParent();
    if (_create) _create->setColor(kingdom::kGrey);
    forgetPurchase();
}

GUILD::mUserGuild GuildCreateUi::creation() const {
    GUILD::mUserGuild message;
    message.set_guid(1);  // the server gives the real id
    message.set_name(_name);
    message.set_jointype(_joinType);
    message.set_required(_required);
    message.set_symbol(_symbol);
    message.set_description(_intro);
    message.set_announcement("");
    return message;
}

void GuildCreateUi::sendCreation() {
    OperationSceneServerLogic::requestCreateGuild(creation());
    // The record holds the texts as the server sends them, so the settings page reads them the same way.
    if (ZQGuildInfo* record = form::ownRecord()) {
        record->setName(form::encoded(_name));
        record->setDescription(form::encoded(_intro));
    }
    // The time-out callback captures nothing, so it does not depend on the page's state.
    _wait.start(text("TXT_SENDING_DATA_WAIT_TIPS"), [] { toastKey("TXT_GET_DATA_FAILED", kingdom::kRed); });
}

void GuildCreateUi::createGuildNoti(engine::Ref* /*unused*/) {
    // The wait ends while the page is still in its window, before the closing below takes the page
    // down.
    _wait.end();
    // Closing the no-kingdom window takes this page with it; it stays whole until this call ends.
    retain();
    if (BaseWindow* home = WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag)) home->removeWindowFromParent();
    if (KingDomUi* window = KingDomUi::createKingDomUi(form::ownRecord())) window->addAtSceneCenter(true, true);
    toastKey("TXT_GUILD_CREATE_SUCCESS_TIPS", kingdom::kLightBlue);
    release();
}

void GuildCreateUi::createGuildFail(engine::Ref* /*unused*/) {
    // end() tells whether this page was still waiting, so a refusal arriving after the time-out
    // does not show the same toast twice.
    if (_wait.end()) toastKey("TXT_GET_DATA_FAILED", kingdom::kRed);
}

// Safe to call repeatedly, since the pointer is cleared after the release that matches the retain
// in createBtnCallBack(). The delegate is reset only if it is still this page.
void GuildCreateUi::forgetPurchase() {
    if (!_purchase) return;
    if (_purchase->delegate == this) _purchase->delegate = nullptr;
    _purchase->release();
    _purchase = nullptr;
}

// Both keyboard handlers look the window up by tag each time instead of storing a pointer that
// could go stale.
void GuildCreateUi::editBoxEditingDidBegin(engine::EditBox* box) {
    form::keyboardUp(box, WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag), kLift, _shield);
}

void GuildCreateUi::editBoxEditingDidEnd(engine::EditBox* box) {
    form::keyboardDown(box, WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag), _shield);
}

// Each change is copied at once, so the checks and creation() read _name and _intro and never ask
// the boxes.
void GuildCreateUi::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    if (box == _nameBox) _name = typed;
    if (box == _introBox) _intro = typed;
}
