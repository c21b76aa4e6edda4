// GuildMainUi: the window's pages, their switching and the join-type texts.
#include "Features/Kingdom/GuildMainUi.h"

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Kingdom/GuildCreateUi.h"
#include "Features/Kingdom/GuildJoinInfoUi.h"
#include "Features/Kingdom/GuildJoinUi.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/UiUtil.h"

#include "engine/render/Sprite.h"

namespace {

// Layout, in reference-screen units.
constexpr float kButtonW = 166, kButtonH = 64;
// The free space between the two bottom buttons is twice this, 34 units, because each button keeps
// the gap on its own side of the centre line.
constexpr float kButtonGap = 17;        // from the centre line to each button's inner edge
constexpr float kButtonBottom = 41;
constexpr float kTipAboveButtons = 25;
constexpr float kTipFont = 17;
constexpr float kHelpW = 44, kHelpH = 40, kHelpInset = 12;
constexpr float kPictureInset = 13, kPictureH = 378, kPictureTop = 58;
constexpr float kBackW = 84, kBackH = 54, kBackX = 42, kBackRaise = 4;
constexpr const char* kFaqId = "33";
using kingdom::kBlue;
using kingdom::text;


}  // namespace

GuildMainUi* GuildMainUi::m_myInstance = nullptr;

// The pointer is set as soon as the object exists, before initGuildUi runs, so getInstance already
// answers while the pages are being built.
GuildMainUi::GuildMainUi() { m_myInstance = this; }

GuildMainUi::~GuildMainUi() {
    // Cleared only when it still names this window: if a newer window has registered itself before
    // this one is destroyed, its pointer must survive.
    if (m_myInstance == this) m_myInstance = nullptr;
}

GuildMainUi* GuildMainUi::createGuildUi() {
    auto* window = new GuildMainUi();
    if (!window->initGuildUi()) {
        delete window;
        return nullptr;
    }
    // From here the autorelease pool holds the only reference, so the caller has to add the window
    // to the scene or retain it before the pool drains.
    window->autorelease();
    return window;
}

std::string GuildMainUi::getShowJoinType(int type) {
    switch (type) {
        case 0: return text("TXT_ANY_ONE_CAN_JOIN");
        case 1: return text("TXT_KINGDOM_JOIN_NEED_VERIFY");
        case 2: return text("TXT_KINGDOM_CLOSED");
        default: return {};
    }
}

bool GuildMainUi::initGuildUi() {
    if (!initWindow(DataDef::bigNormalWindow, text("TXT_BASE_KINGDOMS").c_str(), true)) return false;
    setTag(kTag);
    setName(kName);
    // The home page must exist and have its size before the three init calls below, since each of
    // them reads _home->getContentSize() to place its nodes and adds them to it.
    _home = engine::Node::create();
    _home->setContentSize(getWindowContentSize());
    addChildFromContent(_home);
    initDownBtnAndText();
    initRightTipBtn();
    initShowImage();
    return true;
}

void GuildMainUi::initDownBtnAndText() {
    const engine::Size page = _home->getContentSize();
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kButtonW, kButtonH);
    // Positions refer to node centres, so half the height is added to the bottom margin. Unscaled
    // this gives 41 + 32 = 73.
    const float y = s(kButtonBottom) + size.height / 2;

    ButtonNormal* join = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kBlue, text("TXT_BASE_JOIN"), -1);
    // On a page 640 wide, unscaled, this centre is 320 - 17 - 83 = 220, which puts the right edge
    // at 303. The create button mirrors it at 420, with its left edge at 337.
    join->setPosition(page.width / 2 - s(kButtonGap) - size.width / 2, y);
    join->addTouchEndedListener([this](engine::Ref*, TouchType) { leftBtnCallBack(); });
    _home->addChild(join);

    ButtonWithResTopright* create =
        ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, size, kBlue, text("TXT_BASE_CREATE"), 0, "");
    create->setPosition(page.width / 2 + s(kButtonGap) + size.width / 2, y);
    create->addTouchEndedListener([this](engine::Ref*, TouchType) { rightBtnCallBack(); });
    _home->addChild(create);

    engine::Label* tip = UiUtil::createWithBMFont(text("TXT_KINGDOM_NOT_MEMBER_TIPS"),
                                                  ResourceManager::getInstance()->getBMFontFileName(), kTipFont, kingdom::kPaleText);
    // Anchored at its bottom middle, so a taller translation grows upwards and doesn't run into
    // the buttons. Unscaled, the text starts at 73 + 32 + 25 = 130.
    tip->setAnchorPoint(engine::Vec2(0.5f, 0));
    tip->setPosition(page.width / 2, y + size.height / 2 + s(kTipAboveButtons));
    _home->addChild(tip);
}

void GuildMainUi::initRightTipBtn() {
    const engine::Size page = _home->getContentSize();
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kHelpW, kHelpH);
    ButtonNormal* help = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", size, kBlue, "icon_info.png", true);
    help->setPosition(page.width - size.width / 2 - s(kHelpInset), size.height / 2 + s(kHelpInset));
    help->addTouchEndedListener([this](engine::Ref*, TouchType) { rightTipBtnCallBack(); });
    _home->addChild(help);
}

void GuildMainUi::initShowImage() {
    const engine::Size page = _home->getContentSize();
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("guild_background.png");
    if (!picture) return;  // art missing: the page shows without its picture
    // The inset is taken off both sides: a 640 wide page leaves 614 unscaled.
    const float width = page.width - s(2 * kPictureInset);
    ScaleFactor::setScaleNumber(picture, width, s(kPictureH));
    // Anchored at its top middle, so kPictureTop measures from the page's top edge to the
    // picture's upper edge.
    picture->setAnchorPoint(engine::Vec2(0.5f, 1));
    picture->setPosition(page.width / 2, page.height - s(kPictureTop));
    _home->addChild(picture);
}

void GuildMainUi::setTitleKey(const char* key) { setTitle(text(key)); }

void GuildMainUi::leftBtnCallBack() {
    // A page built earlier is shown again instead of being rebuilt; the pointer stays null until
    // the first press, which is why the other methods test it before use.
    if (_join) {
        _join->setVisible(true);
    } else if ((_join = GuildJoinUi::createGuildJoinUiNode(getWindowContentSize()))) {
        addChildFromContent(_join);
    }
    setTitleKey("TXT_JOIN_KINGDOM");
    initBackBtn(true);
    _home->setVisible(false);
}

void GuildMainUi::rightBtnCallBack() {
    if (_create) {
        _create->setVisible(true);
    } else if ((_create = GuildCreateUi::createCreateUi(getWindowContentSize()))) {
        addChildFromContent(_create);
    }
    setTitleKey("TXT_CREATE_KINGDOM");
    initBackBtn(false);
    _home->setVisible(false);
}

void GuildMainUi::changeToGuildInfoUi(const GUILD::mGuildInfoList_guildInfo* info) {
    // An open preview wins over a new request, so a second tap in the list can't stack another
    // page on top or lose the pointer to the first.
    if (_preview || !info) return;
    _preview = GuildJoinInfoUi::createInfoUi(*info, getWindowContentSize());
    if (!_preview) return;
    addChildFromContent(_preview);
    // The title and the back button stay as the join page left them; backButtonCallback relies on
    // this when it returns from the preview.
    if (_join) _join->setVisible(false);
}

void GuildMainUi::backButtonCallback() {
    // Back works in two steps. With a preview open it removes just that and uncovers the join
    // page, returning early so that title and back button stay. The next press finds no preview
    // and goes on to the home page.
    if (_preview) {
        _preview->removeFromParent();
        // Removal from the parent may free the node, and changeToGuildInfoUi takes a non-null
        // pointer to mean that a preview is open, so it has to be reset here.
        _preview = nullptr;
        if (_join) _join->setVisible(true);
        return;
    }
    initBackBtn(false);
    _home->setVisible(true);
    // Both pages are hidden without asking which one was open; either may be null if its button
    // was never pressed.
    if (_join) _join->setVisible(false);
    if (_create) _create->setVisible(false);
    setTitleKey("TXT_BASE_KINGDOMS");
}

void GuildMainUi::rightTipBtnCallBack() { HelpshiftBridge::showSingleFAQ(kFaqId); }

void GuildMainUi::initBackBtn(bool visible) {
    engine::Node* holder = getContent();
    // The button is found by name in the window's content and no member keeps it. The first call
    // builds it, even when it is to be hidden, and later calls just switch its visibility, so
    // there is one button with one listener.
    if (engine::Node* back = holder->getChildByName(kBackButtonName)) {
        back->setVisible(visible);
        return;
    }
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kBackW, kBackH);
    ButtonNormal* back = ButtonNormal::createWithFrameName("button_style_revtrape_medium.png", size, kBlue, "icon_back.png", true);
    back->setName(kBackButtonName);
    // Unscaled, x = 42 is half of the width 84, so the left edge lies flush with the content.
    // Taking kBackRaise off the half height lifts the top edge 4 units above the content's top.
    back->setPosition(s(kBackX), holder->getContentSize().height - (size.height / 2 - s(kBackRaise)));
    back->addTouchEndedListener([this](engine::Ref*, TouchType) { backButtonCallback(); });
    back->setVisible(visible);
    holder->addChild(back);
}
