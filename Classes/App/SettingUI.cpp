// SettingUI and MainSettingUi: the right column of switches and buttons, the scrolled language and invitation panels, and their handlers.
#include "App/SettingUI.h"

#include <cctype>
#include <new>

#include "App/Bridges/HelpshiftBridge.h"
#include "App/Bridges/JniToAndroid.h"
#include "App/Bridges/PetSoundManager.h"
#include "App/InviteWindow.h"
#include "App/KOLabout.h"
#include "App/SettingLanguageUI.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, in reference-screen units.
const engine::Size kButton(138.f, 47.f);
const engine::Size kPanel(414.f, 190.f);
constexpr float kRightMargin = 12.f;
constexpr float kMusicBelowTop = 70.f;
constexpr float kRowGap = 12.f;
constexpr float kLabelGap = 10.f;
constexpr float kSeparatorBelow = 24.f;
// The sprite is turned a quarter in InitInvatalLine, so here the width of 4 is the drawn thickness
// and the height of 304 is the length across the page.
const engine::Size kSeparator(4.f, 304.f);
constexpr float kLowerBelow = 52.f;
constexpr float kScrollMargin = 12.f;
constexpr float kScrollTopGap = 70.f;
constexpr float kPanelX = 10.f;
constexpr float kInviteY = 5.f;
// Added to the heights of the two panels. With the invitation panel raised by kInviteY, 5 of the
// 17 lie below it and the other 12 become the gap between the panels.
constexpr float kContentExtra = 17.f;
constexpr float kPanelTitleBelowTop = 20.f;
constexpr float kPanelButtonAboveBottom = 22.f;
// Lifts the icon clear of the button under it. In a panel 190 high the button's top is at 69 and
// the icon's centre at 95 + 15 = 110.
constexpr float kIconAboveMiddle = 15.f;
constexpr float kCodeLineGap = 12.f;
constexpr float kCodeRaise = 3.f;
constexpr float kButtonFont = 17.f;
constexpr float kRowFont = 17.f;
constexpr float kTitleFont = 18.f;
constexpr float kCodeLineFont = 17.f;
constexpr float kCodeFont = 20.f;
constexpr int kPanelShadowType = 3;

const engine::Color3B kOn(126, 210, 34);
const engine::Color3B kOff(186, 64, 64);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kPanelColour(242, 207, 137);
const engine::Color3B kCodeLineColour(102, 102, 102);
const engine::Color3B kCodeColour(51, 51, 51);
constexpr const char* kSeparatorFrame = "separator_background01.png";

// The result can be null, and callers check it before they place the button or add a listener. The
// caption font is set here, so buttons from this helper share one size.
ButtonNormal* makeButton(const engine::Color3B& colour, const std::string& caption) {
    ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)),
                                           colour, caption, -1);
    if (b != nullptr) b->setTextSize(static_cast<int>(kButtonFont));
    return b;
}

// Colour and caption change together, so a switch cannot read ON while it is red. A null button is
// accepted, because the handlers pass their members in unchecked.
void paintSwitch(ButtonNormal* b, bool on) {
    if (b == nullptr) return;
    b->setColor(on ? kOn : kOff);
    b->setText(text(on ? "TXT_BASE_ON" : "TXT_BASE_OFF"));
}

engine::Label* addTitle(engine::Node* panel, const char* key) {
    engine::Label* title = UiUtil::createWithBMFont(text(key), kTitleFont, engine::Color3B::WHITE,
                                                    engine::TextHAlignment::CENTER);
    // With the anchor at the top centre, the y position is the upper edge of the text: 190 - 20 =
    // 170 in a panel of standard height. InitInvitaCode relies on this when it subtracts the
    // title's height to find where the next line may begin.
    title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    title->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height - s(kPanelTitleBelowTop));
    panel->addChild(title);
    return title;
}

// Centre height of the button row in either panel, measured from the panel's bottom: 47 / 2 + 22 =
// 45.5, which leaves 22 free under the button.
float panelButtonY() { return s(kButton.height) / 2 + s(kPanelButtonAboveBottom); }

std::string upper(std::string code) {
    // The cast to unsigned char is required: toupper is undefined for negative values, and a plain
    // char above 127 may be negative.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

} // namespace

// --- the page ------------------------------------------------------------------------------

MainSettingUi* MainSettingUi::createUi(const engine::Size& size) {
    auto* page = new (std::nothrow) MainSettingUi();
    if (page == nullptr) return nullptr;
    // A page whose setup failed is released at once and null is returned. Only a finished page
    // goes to the autorelease pool, so a caller that wants to keep it must add it to a parent.
    if (!page->initUi(size)) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool MainSettingUi::initUi(const engine::Size& size) {
    if (!Node::init()) return false;
    setContentSize(size);
    const ScDataManager* data = ScDataManager::getInstance();
    // This call has to come first. The separator and the lower buttons are placed from the bottom
    // edge of _effect, and both of their methods return without drawing when it is null.
    InitMusicAndEffectBtn(data->getMusic(), data->getEffect());
    InitInvatalLine();
    InitDownThreeButton();
    InitItemScrollView();
    return true;
}

engine::Node* MainSettingUi::createWindowNode() {
    engine::Node* panel = UiUtil::createShadowBg(kPanelColour, engine::Size(s(kPanel.width), s(kPanel.height)),
                                                 kPanelShadowType, 0.f, 0.f, 0.f, 0.f, s(4.f), false);
    // If no shadowed background can be made, a plain node of the same size takes its place. The
    // panel builders use the result unchecked and compute their layout from its size, so both
    // branches must set that size.
    if (panel == nullptr) {
        panel = engine::Node::create();
        panel->setContentSize(engine::Size(s(kPanel.width), s(kPanel.height)));
    }
    return panel;
}

void MainSettingUi::InitMusicAndEffectBtn(bool music, bool effect) {
    const engine::Size size = getContentSize();
    // Positions are button centres, hence the half width. At scale 1 on a page W wide and H high,
    // x is W - 12 - 69 = W - 81, the music switch sits at H - 93.5 and the effect switch at H -
    // 152.5.
    const float x = size.width - s(kRightMargin) - s(kButton.width) / 2;
    _music = makeButton(music ? kOn : kOff, text(music ? "TXT_BASE_ON" : "TXT_BASE_OFF"));
    _effect = makeButton(effect ? kOn : kOff, text(effect ? "TXT_BASE_ON" : "TXT_BASE_OFF"));
    if (_music == nullptr || _effect == nullptr) return;
    _music->setPosition(x, size.height - s(kMusicBelowTop) - s(kButton.height) / 2);
    _effect->setPosition(x, _music->getPositionY() - s(kButton.height) - s(kRowGap));
    // The listener is called for other touch phases too. Acting on the release alone makes one
    // press flip the switch once.
    _music->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) musicTouch();
    });
    _effect->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) effectTouch();
    });
    addChild(_music);
    addChild(_effect);
    const std::pair<ButtonNormal*, const char*> rows[] = {{_music, "TXT_BASE_MUSIC"}, {_effect, "TXT_BASE_SOUND_EFFECTS"}};
    for (const auto& [button, key] : rows) {
        engine::Label* label = UiUtil::createWithBMFont(text(key), kRowFont, engine::Color3B::WHITE);
        // Anchored at its right edge, the caption grows to the left, so a longer translation keeps
        // the same gap of 10 to its switch.
        label->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        label->setPosition(button->getPositionX() - s(kButton.width) / 2 - s(kLabelGap), button->getPositionY());
        addChild(label);
    }
}

void MainSettingUi::InitInvatalLine() {
    if (_effect == nullptr) return;
    engine::Sprite* line = engine::Sprite::createWithSpriteFrameName(kSeparatorFrame);
    if (line == nullptr) return;
    // The anchor is also the pivot of the turn, so the corner placed at the right margin stays
    // there while the strip is laid flat.
    line->setAnchorPoint(engine::Vec2(1.f, 1.f));
    line->setRotation(90.f);
    const engine::Size frame = line->getContentSize();
    // Guards the two divisions against an empty frame. The factors apply to the sprite's own axes
    // before the turn, so the X factor sets the thickness and the Y factor the length.
    if (frame.width > 0 && frame.height > 0) {
        line->setScaleX(s(kSeparator.width) / frame.width);
        line->setScaleY(s(kSeparator.height) / frame.height);
    }
    // At scale 1 the effect switch ends at H - 152.5 - 23.5 = H - 176, which puts the separator at
    // H - 200. InitDownThreeButton derives the same edge again and starts its buttons at H - 228,
    // leaving 28 under the line.
    const float effectBottom = _effect->getPositionY() - s(kButton.height) / 2;
    line->setPosition(getContentSize().width - s(kRightMargin), effectBottom - s(kSeparatorBelow));
    line->setName(kSeparatorName);
    addChild(line);
}

void MainSettingUi::InitDownThreeButton() {
    if (_effect == nullptr) return;
    const float w = getContentSize().width;
    const float bw = s(kButton.width);
    const float bh = s(kButton.height);
    const float effectBottom = _effect->getPositionY() - bh / 2;
    ButtonNormal* feedback = makeButton(kBlue, text("TXT_BASE_FEEDBACK"));
    ButtonNormal* help = makeButton(kBlue, text("TXT_BASE_HELP"));
    ButtonNormal* about = makeButton(kBlue, text("TXT_BASE_ABOUT"));
    // The three buttons are added together or not at all, since help and about take their
    // positions from feedback.
    if (feedback == nullptr || help == nullptr || about == nullptr) return;
    // Feedback takes the right column, help stands to its left and about below it. At scale 1 the
    // centres are (W - 81, H - 251.5), (W - 231, H - 251.5) and (W - 81, H - 310.5).
    feedback->setPosition(w - s(kRightMargin) - bw / 2, effectBottom - s(kLowerBelow) - bh / 2);
    help->setPosition(feedback->getPositionX() - bw - s(kRowGap), feedback->getPositionY());
    about->setPosition(feedback->getPositionX(), feedback->getPositionY() - bh - s(kRowGap));
    const std::pair<ButtonNormal*, const char*> buttons[] = {{feedback, kFeedBackName}, {help, kHelpName}, {about, kAboutName}};
    for (const auto& [button, name] : buttons) {
        button->setName(name);
        // Before C++20 a lambda cannot capture a structured binding, so the name goes through a
        // local. The closure owns its copy of the string, and lowerButtonTouch compares it by
        // value.
        const std::string n = name;
        button->addTouchListener([this, n](engine::Ref*, TouchType t) {
            if (t == TouchReleased) lowerButtonTouch(n);
        });
        addChild(button);
    }
}

void MainSettingUi::InitItemScrollView() {
    engine::Node* language = InitLanguageNode();
    // Without an account the code is empty. The invitation panel is still built, with a blank code
    // label.
    const std::string code = myAccount != nullptr ? myAccount->getIncode() : std::string();
    engine::Node* invite = InitInvitaCode(code);
    // The view stands 12 above the page's bottom and is 70 shorter than the page, so its top edge
    // lies 58 below the page's top.
    const float viewHeight = getContentSize().height - s(kScrollTopGap);
    ScrollViewPet* scroll = ScrollViewPet::create(engine::Size(s(kPanel.width) + s(kPanelX), viewHeight));
    if (scroll == nullptr) return;
    scroll->setDirection(ScrollViewPet::kDirectionVertical);
    scroll->setPosition(s(kScrollMargin), s(kScrollMargin));
    scroll->setName(kScrollName);
    // 190 + 190 + 17 = 397 at scale 1. A hidden invitation panel keeps its size and still counts
    // here, so the scroll range does not depend on the task state.
    const float contentHeight = language->getContentSize().height + invite->getContentSize().height + s(kContentExtra);
    scroll->setContentSize(engine::Size(s(kPanel.width) + s(kPanelX), contentHeight));
    invite->setPosition(s(kPanelX), s(kInviteY));
    // The container's origin is at the bottom, so the upper panel gets the larger y: 397 - 190 =
    // 207. The invitation panel ends at 5 + 190 = 195, 12 below it.
    language->setPosition(s(kPanelX), contentHeight - language->getContentSize().height);
    scroll->getContainer()->addChild(language);
    scroll->getContainer()->addChild(invite);
    // Lines up the top of the content with the top of the view, so the page opens on the language
    // panel. With a view 300 high the offset is 300 - 397 = -97, and the lowest 97 start out of
    // sight.
    scroll->setContentOffset(engine::Vec2(0.f, viewHeight - contentHeight));
    addChild(scroll);
}

engine::Node* MainSettingUi::InitLanguageNode() {
    engine::Node* panel = createWindowNode();
    panel->setName(kLanguagePanelName);
    addTitle(panel, "TXT_SELECT_LANGUAGE");
    const engine::Size size = panel->getContentSize();
    // The stored key picks the icon. With an empty key, no matching row or no such frame, the
    // panel has no icon but keeps its title and its change button.
    const std::string key = ScDataManager::getInstance()->getSettingScLanguageKey();
    if (!key.empty()) {
        for (const auto& row : ScDataManager::getInstance()->getAllLanguage().language) {
            if (row.lgkey != key) continue;
            if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(row.icon)) {
                icon->setPosition(size.width / 2, size.height / 2 + s(kIconAboveMiddle));
                icon->setName(kLanguageIconName);
                panel->addChild(icon);
            }
            // Only the first row with the key is used, even when its icon could not be made.
            break;
        }
    }
    if (ButtonNormal* change = makeButton(kBlue, text("TXT_BASE_CHANGE"))) {
        change->setName(kChangeName);
        change->setPosition(size.width / 2, panelButtonY());
        // Nothing is captured, so the listener does not depend on this page still existing when
        // the language window opens.
        change->addTouchListener([](engine::Ref*, TouchType t) {
            if (t != TouchReleased) return;
            if (SettingLanguageUI* window = SettingLanguageUI::create()) window->addAtSceneCenter(true, true);
        });
        panel->addChild(change);
    }
    return panel;
}

engine::Node* MainSettingUi::InitInvitaCode(const std::string& code) {
    engine::Node* panel = createWindowNode();
    panel->setName(kInvitePanelName);
    const engine::Size size = panel->getContentSize();
    engine::Label* title = addTitle(panel, "TXT_INVITATION_CODE_REWARDS");
    // Content size ignores the label's scale, so it is multiplied in to get the height as drawn.
    // The anchor is at the top, so y minus that height is the lower edge, from which the next line
    // is spaced.
    const float titleBottom = title->getPositionY() - title->getContentSize().height * title->getScaleY();

    engine::Label* line = UiUtil::createWithBMFont(text("TXT_YOUR_INVITATION_CODE_IS") + ":",
                                                   ResourceManager::getInstance()->getBMFontFileName(), kCodeLineFont,
                                                   kCodeLineColour, engine::TextHAlignment::CENTER);
    line->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    line->setPosition(size.width / 2, titleBottom - s(kCodeLineGap));
    panel->addChild(line);
    const float lineBottom = line->getPositionY() - line->getContentSize().height * line->getScaleY();

    const float y = panelButtonY();
    ButtonNormal* share = makeButton(kBlue, text("TXT_BASE_SHARE"));
    ButtonNormal* rewards = makeButton(kBlue, text("TXT_BASE_REWARDS"));
    // Share and rewards appear as a pair or not at all. On a panel 414 wide their centres are at
    // 126 and 288, which leaves 24 between them, twice kRowGap.
    if (share != nullptr && rewards != nullptr) {
        share->setName(kShareName);
        rewards->setName(kRewardsName);
        share->setPosition(size.width / 2 - s(kRowGap) - s(kButton.width) / 2, y);
        rewards->setPosition(size.width / 2 + s(kRowGap) + s(kButton.width) / 2, y);
        share->addTouchListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) shareTouch();
        });
        rewards->addTouchListener([](engine::Ref*, TouchType t) {
            if (t != TouchReleased) return;
            if (InviteWindow* window = InviteWindow::createIntite()) window->addAtSceneCenter(true, true);
        });
        panel->addChild(share);
        panel->addChild(rewards);
    }

    // Upper case is for display only. shareTouch reads the code from the account again and sends
    // it as stored.
    engine::Label* codeLabel = UiUtil::createWithBMFont(upper(code), ResourceManager::getInstance()->getBMFontFileName(),
                                                        kCodeFont, kCodeColour, engine::TextHAlignment::CENTER);
    codeLabel->setName(kCodeLabelName);
    const float buttonTop = y + s(kButton.height) / 2;
    // Centres the code in the space left between the text line and the buttons, then raises it by
    // 3. If the line ended at 120 and the buttons began at 69, the label would sit at 94.5 + 3 =
    // 97.5.
    codeLabel->setPosition(size.width / 2, (lineBottom + buttonTop) / 2 + s(kCodeRaise));
    panel->addChild(codeLabel);

    // The panel is hidden only when the task exists and its info reports state 1. A missing
    // account, task manager, task or info leaves it visible. It is hidden rather than replaced by
    // null because InitItemScrollView goes on to measure and place it.
    if (myAccount != nullptr && myAccount->getPTaskManager() != nullptr) {
        const ZQUserTask* task = myAccount->getPTaskManager()->getUserTaskForTkid(kHiddenInviteTask);
        if (task != nullptr && task->getTaskInfo() != nullptr && task->getTaskInfo()->getState() == 1) {
            panel->setVisible(false);
        }
    }
    return panel;
}

void MainSettingUi::musicTouch() {
    ScDataManager* data = ScDataManager::getInstance();
    // The old value is read once, before the store changes, and every later step uses it. From on,
    // the switch stores off, tells the sound manager, stops the music and turns red.
    const bool wasOn = data->getMusic();
    data->setMusic(!wasOn);
    PetSoundManager::getInstance()->setIsPlayerMusic(!wasOn);
    if (wasOn) {
        PetSoundManager::getInstance()->stopBGMusic();
    } else {
        PetSoundManager::getInstance()->playBGMusic("home_music", true);
    }
    paintSwitch(_music, !wasOn);
}

void MainSettingUi::effectTouch() {
    ScDataManager* data = ScDataManager::getInstance();
    // Works like musicTouch, except that no sound is started or stopped here: the sound manager is
    // only given the new flag.
    const bool on = !data->getEffect();
    data->setEffect(on);
    paintSwitch(_effect, on);
    PetSoundManager::getInstance()->setIsPlayerEffect(on);
}

void MainSettingUi::lowerButtonTouch(const std::string& name) {
    // The names are the constants given to the buttons in InitDownThreeButton. A name that matches
    // none of them does nothing, so a new button needs its own branch here.
    if (name == kFeedBackName) {
        HelpshiftBridge::showConversation();
    } else if (name == kHelpName) {
        HelpshiftBridge::showFAQs();
    } else if (name == kAboutName) {
        KOLabout::create();
    }
}

void MainSettingUi::shareTouch() {
    std::string message = UiUtil::getKeyForNumber("TXT_SNS_SHARE_TEXT", ScDataManager::getInstance()->getChid());
    const std::string code = myAccount != nullptr ? myAccount->getIncode() : std::string();
    // Plain text replacement: the stored code is never used as a format.
    for (size_t at = message.find("<$1>"); at != std::string::npos; at = message.find("<$1>", at + code.size())) {
        // The 4 is the length of the mark. The search resumes behind the inserted code, so a code
        // that itself contained the mark could not loop forever. With "Use <$1>!" and "ab12" the
        // mark is found at 4 and the search goes on from 8. An empty code just removes the marks.
        message.replace(at, 4, code);
    }
    JniToAndroid::call_share(message.c_str());
}

// --- the window ----------------------------------------------------------------------------

SettingUI* SettingUI::create() {
    auto* window = new (std::nothrow) SettingUI();
    if (window == nullptr) return nullptr;
    // The order matters: InitUI needs the content node and refuses to run without it, and it is
    // not called at all when initWindow fails.
    if (!window->initWindow(DataDef::middleNormalWindow, true) || !window->InitUI()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool SettingUI::InitUI() {
    if (content == nullptr) return false;
    InitTableUI({text("TXT_BASE_SETTING")}, 1.f);
    // The page is added directly, so the first view does not wait for the tab bar to report a
    // touch.
    addPage();
    // Success is judged by finding the page under its name. A missing tab bar does not make the
    // window fail, a missing page does.
    return content->getChildByName(kPageName) != nullptr;
}

void SettingUI::InitTableUI(const std::vector<std::string>& titles, float scale) {
    TableUi* bar = TableUi::createTabelUi(titles, scale);
    if (bar == nullptr) return;
    bar->setTableUiDelegate(this);
    const engine::Size c = content->getContentSize();
    const engine::Size b = bar->getContentSize();
    // Centres the bar and lets it rise above the content's upper edge by the value
    // getIphoneIpadValue gives for kBarAboveTop.
    bar->setPosition((c.width - b.width) / 2, c.height - b.height + ScaleFactor::getIphoneIpadValue(kBarAboveTop));
    content->addChild(bar);
}

void SettingUI::addPage() {
    MainSettingUi* page = MainSettingUi::createUi(content->getContentSize());
    if (page == nullptr) return;
    page->setPosition(engine::Vec2::ZERO);
    // InitUI and tableIndex find the page by this name, so it must be set on every page added.
    page->setName(kPageName);
    content->addChild(page);
}

void SettingUI::tableIndex(TableUi* bar) {
    // The old page goes first; otherwise two children would share one name and the lookup could
    // return the stale one. The new page reads the stored switches again, so nothing has to be
    // carried over. An index other than 0 leaves the content without a page.
    if (engine::Node* old = content->getChildByName(kPageName)) old->removeFromParent();
    if (bar != nullptr && bar->getTouchIndex() == 0) addPage();
}
