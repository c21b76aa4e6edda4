// BaseWindow: preset loading, the three layouts, showing with dim and slide-in, touches, closing and destruction.
#include "UI/BaseWindow.h"

#include <cstdlib>
#include <limits>

#include "App/Bridges/AdvertManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtilPanels.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/MaterialUtil.h"
#include "UI/SceneFileFactory.h"
#include "UI/TitleNode.h"
#include "UI/TouchListener.h"
#include "UI/UiUtilPanels.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Menu.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// The window's layout numbers, reference-screen units (scaled where used).
const engine::Color3B kPanelColor{90, 170, 197};
constexpr float kPanelInset = 6.f;
constexpr float kPanelShadow = 12.f;
constexpr float kFullWidthGrow = 48.f;
constexpr float kFullWidthTitleDropShort = -11.5f;
constexpr float kFullWidthTitleDropTall = -18.f;
constexpr float kFullContentInset = 29.f;
const engine::Color4B kFullBackground{66, 158, 189, 255};
const engine::Color4B kFullContent{231, 235, 210, 255};
constexpr float kTitleShadowTrim = 6.f;
constexpr float kTitleShadowShift = 4.f;
const engine::Size kCloseButton{60, 54};
constexpr const char* kCloseFrame = "button_base_cancel.png";
constexpr float kCloseRight = 8.f;
constexpr float kCloseTop = 4.f;
constexpr float kCloseFullWidthRight = 10.f;
constexpr int kCloseButtonStep = 1;
const engine::Color4B kDimColor{0, 0, 0, 180};
constexpr float kSlideOvershoot = 20.f;
constexpr float kSlideFirst = 0.1f;
constexpr float kSlideSecond = 0.03f;
constexpr float kArrowHalf = 60.f;  // half of 120
constexpr int kArrowKind = 2;

// The preset row names, indexed by WindowsType.
constexpr const char* kPresetNames[] = {"bigNormalWindow", "middleNormalWindow", "smallNormalWindow", "normalDialog",
                                        "maxHeightDialog"};
static_assert(sizeof(kPresetNames) / sizeof(kPresetNames[0]) == DataDef::maxHeightDialog + 1);

int pieceAsInt(const std::vector<std::string>& pieces, size_t i) {
    return i < pieces.size() ? std::atoi(pieces[i].c_str()) : 0;
}

engine::Size scaledPair(const std::string& text) {
    std::vector<std::string> pieces;
    BaseWindow::split(text, ",", pieces);
    return engine::Size(s(static_cast<float>(pieceAsInt(pieces, 0))), s(static_cast<float>(pieceAsInt(pieces, 1))));
}

uint8_t channel(const std::vector<std::string>& pieces, size_t i) {
    const int v = pieceAsInt(pieces, i);
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

engine::Size screenSize() { return engine::Director::getInstance()->getWinSize(); }

template <class Init>
BaseWindow* make(BaseWindow* window, Init&& init) {
    if (init(window)) {
        window->autorelease();
        return window;
    }
    window->release();
    return nullptr;
}

} // namespace

// --- BaseNode -------------------------------------------------------------------------

void BaseNode::addRemovePlist(const std::set<std::string>& files) { plistSet.insert(files.begin(), files.end()); }

void BaseNode::addRemovePlist(const std::string& file) { plistSet.insert(file); }

void BaseNode::destroyPlist() {
    for (const std::string& file : plistSet) ResourceManager::getInstance()->removeTexture2DByPlist(file);
    plistSet.clear();
}

// --- factories ------------------------------------------------------------------------

// The window is derived from the protected constructor here only.
struct BaseWindowMaker : BaseWindow {
    static BaseWindow* fresh() { return new BaseWindowMaker(); }
};

BaseWindow* BaseWindow::create(DataDef::WindowsType type, const char* title, bool closeButton) {
    return make(BaseWindowMaker::fresh(), [&](BaseWindow* w) { return w->init() && w->initWindow(type, title, closeButton); });
}

BaseWindow* BaseWindow::create(DataDef::WindowsType type, const char* title) { return create(type, title, false); }

BaseWindow* BaseWindow::create(DataDef::WindowsType type) { return create(type, "", false); }

BaseWindow* BaseWindow::create(DataDef::WindowsType type, bool closeButton) { return create(type, "", closeButton); }

BaseWindow* BaseWindow::create(const engine::Size& size, bool fullWidth, const char* title, bool closeButton,
                               const engine::Vec2& point) {
    return make(BaseWindowMaker::fresh(),
                [&](BaseWindow* w) { return w->init() && w->initWindow(size, fullWidth, title, closeButton, point, true); });
}

BaseWindow* BaseWindow::create(const char* title, bool closeButton) {
    return make(BaseWindowMaker::fresh(), [&](BaseWindow* w) { return w->init() && w->initFullWindow(title, closeButton); });
}

BaseWindow::BaseWindow() {
    // Opening any window hides both ad banners.
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
    AdvertManager::getInstance()->hideAds(AdvertBattleResult, true);
}

BaseWindow::~BaseWindow() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) {
        centre->postNotification(kRemoveNotification, this);
        centre->removeAllObservers(this);
    }
    TouchListener::drop(_touchListener);
    WindowManager::getInstance()->removeWindow(this);
    touchLock() = 0;
    if (BaseWindow* top = WindowManager::getInstance()->getTopWindow()) {
        if (engine::Node* root = top->getRootNode()) {
            if (engine::Node* dim = root->getChildByTag(kDimTag)) dim->setVisible(true);
        }
    }
    removeAllChildren();
    destroyPlist();
}

// --- presets --------------------------------------------------------------------------

void BaseWindow::split(const std::string& text, const char* separator, std::vector<std::string>& out) {
    const std::string sep = separator != nullptr ? separator : "";
    if (sep.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    out.push_back(text.substr(start));
}

void BaseWindow::parsSC(const char* presetName) {
    const GameData::s_windowSizeConf& table = ScDataManager::getInstance()->getWindowSizeConf();
    const std::string name = presetName != nullptr ? presetName : "";
    GameData::s_windowSizeConf::WindowConf row = table.bigNormalWindow;
    if (name == "smallNormalWindow") row = table.smallNormalWindow;
    if (name == "normalDialog") row = table.normalDialog;
    if (name == "maxHeightDialog") row = table.maxHeightDialog;
    if (name == "bigTabNormalWindow") row = table.bigTabNormalWindow;
    if (name == "middleNormalWindow") row = table.middleNormalWindow;

    bgSize = scaledPair(row.spriteBGSize);
    contentSize = scaledPair(row.contentBGSize);
    titleSize = scaledPair(row.titleSize);
    closeButtonSize = scaledPair(row.closeButtonSize);
    closeButtonPosition = scaledPair(row.closeButtonPosition);
    std::vector<std::string> rgba;
    split(row.color, ",", rgba);
    contentColor = engine::Color4B(channel(rgba, 0), channel(rgba, 1), channel(rgba, 2), channel(rgba, 3));
    titlePosY = s(static_cast<float>(std::atoi(row.titlePosY.c_str())));
    spriteBGFrameName = row.spriteBGFrameName;
    contentBGMeterial = row.contentBGMeterial;
    titleBGFrameName = row.titleBGFrameName;
    titleBGShadowName = row.titleBGShadowName;
    titleMeterialName = row.titleMeterialName;
    titleOffset = s(0.f);
}

// --- layouts --------------------------------------------------------------------------

void BaseWindow::noteSelfAsDelegate() {
    // Only here, with the object complete, does the cast see what this window also is.
    if (_selfAsDelegate == nullptr) _selfAsDelegate = dynamic_cast<WinddowDelegate*>(this);
}

bool BaseWindow::initWindow(DataDef::WindowsType type, const char* title, bool closeButtonWanted) {
    noteSelfAsDelegate();
    const engine::Size screen = screenSize();
    setContentSize(screen);
    if (type >= 0 && type <= DataDef::maxHeightDialog) parsSC(kPresetNames[type]);

    contentBg = UiUtilPanels::createShadowBg(kPanelColor, bgSize, ShadowWindow, s(kPanelInset), s(kPanelInset),
                                             s(kPanelInset), s(kPanelInset), s(kPanelShadow), false);
    if (contentBg != nullptr) {
        contentBg->setPosition((screen.width - bgSize.width) / 2, (screen.height - bgSize.height) / 2);
        addChild(contentBg);
    }
    contentBgPosition = engine::Vec2((bgSize.width - contentSize.width) / 2, (bgSize.height - contentSize.height) / 2);
    content = engine::LayerColor::create(contentColor, contentSize.width, contentSize.height);
    content->setPosition(contentBgPosition);
    if (contentBg != nullptr) {
        contentBg->addChild(content);
    } else {
        addChild(content);
    }
    MaterialUtil::getInstance()->addMaterial(content, contentBGMeterial.c_str());
    addTitle(title, kTitleZ);
    hasCloseButton = closeButtonWanted;
    if (closeButtonWanted) createCloseBut();
    addTouch(true);
    return true;
}

bool BaseWindow::initWindow(DataDef::WindowsType type, const char* title) { return initWindow(type, title, false); }

bool BaseWindow::initWindow(DataDef::WindowsType type) { return initWindow(type, "", false); }

bool BaseWindow::initWindow(DataDef::WindowsType type, bool closeButtonWanted) {
    return initWindow(type, "", closeButtonWanted);
}

bool BaseWindow::initWindow(const engine::Size& size, bool fullWidth, const char* title, bool closeButtonWanted,
                            const engine::Vec2& /*point*/, bool swallowTouches) {
    noteSelfAsDelegate();
    const engine::Size screen = screenSize();
    setContentSize(screen);
    parsSC("bigNormalWindow");
    engine::Size panel = size;
    if (fullWidth) {
        panel.width += s(kFullWidthGrow);
        titlePosY = s(panel.height < screen.height ? kFullWidthTitleDropShort : kFullWidthTitleDropTall);
    }
    bgSize = panel;
    contentBg = UiUtilPanels::createShadowBg(kPanelColor, panel, ShadowWindow, s(kPanelInset), s(kPanelInset),
                                             s(kPanelInset), s(kPanelInset), s(kPanelShadow), false);
    if (contentBg != nullptr) {
        contentBg->setPosition((screen.width - panel.width) / 2, (screen.height - panel.height) / 2);
        addChild(contentBg);
    }
    contentSize = panel - ScaleFactor::getIphoneIpadSize(kFullContentInset, kFullContentInset);
    const float layerWidth = fullWidth ? screen.width : contentSize.width;
    content = engine::LayerColor::create(contentColor, layerWidth, contentSize.height);
    contentBgPosition = engine::Vec2((panel.width - layerWidth) / 2, (panel.height - contentSize.height) / 2);
    content->setPosition(contentBgPosition);
    if (contentBg != nullptr) {
        contentBg->addChild(content);
    } else {
        addChild(content);
    }
    MaterialUtil::getInstance()->addMaterial(content, contentBGMeterial.c_str());
    addTitle(title, std::numeric_limits<int>::max());
    hasCloseButton = closeButtonWanted;
    if (closeButtonWanted) {
        createCloseBut();
        if (fullWidth && closeButton != nullptr) {
            const engine::Size c = content->getContentSize();
            const engine::Size b = closeButton->getContentSize();
            closeButton->setPosition(c.width - b.width * closeButton->getScaleX() / 2 - s(kCloseFullWidthRight),
                                     c.height - b.height * closeButton->getScaleY() / 2 + s(kCloseTop));
        }
    }
    addTouch(swallowTouches);
    return true;
}

bool BaseWindow::initFullWindow(const char* title, bool closeButtonWanted) {
    noteSelfAsDelegate();
    isNoSlide = true;
    const engine::Size screen = screenSize();
    setContentSize(screen);
    parsSC("bigNormalWindow");
    auto* background = engine::LayerColor::create(kFullBackground, screen.width, screen.height);
    addChild(background);
    contentSize = screen - ScaleFactor::getIphoneIpadSize(kFullContentInset, kFullContentInset);
    content = engine::LayerColor::create(kFullContent, contentSize.width, contentSize.height);
    content->setPosition((screen.width - contentSize.width) / 2, (screen.height - contentSize.height) / 2);
    background->addChild(content);
    MaterialUtil::getInstance()->addMaterial(content, contentBGMeterial.c_str());
    contentBgPosition = engine::Vec2((bgSize.width - contentSize.width) / 2, (bgSize.height - contentSize.height) / 2);
    addTitle(title, std::numeric_limits<int>::max());
    hasCloseButton = closeButtonWanted;
    if (closeButtonWanted) createCloseBut();
    addTouch(true);
    return true;
}

void BaseWindow::addTitle(const char* title, int z) {
    if (title == nullptr || title[0] == '\0' || content == nullptr) return;
    const engine::Size c = content->getContentSize();
    titleNode = TitleNode::create(titleBGFrameName.c_str(), titleMeterialName.c_str(), titleSize, title, titleOffset);
    if (titleNode != nullptr) {
        titleNode->setPosition(c.width / 2, c.height - titleSize.height / 2 - titlePosY);
        content->addChild(titleNode, z);
    }
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(titleBGShadowName);
    if (frame == nullptr) return;
    const engine::Size f = frame->getOriginalSize();
    // Only the one middle column stretches, so the strip's rounded ends keep their shape.
    auto* shadow = engine::Scale9Sprite::createWithSpriteFrame(frame, engine::Rect((f.width - 1) / 2, 0, 1, f.height));
    if (shadow == nullptr) return;
    const float h = titleSize.height - s(kTitleShadowTrim);
    shadow->setPreferredSize(engine::Size(titleSize.width, h));
    shadow->setPosition(c.width / 2 - s(kTitleShadowShift), c.height - h / 2);
    content->addChild(shadow, 0, kTitleShadowTag);
}

void BaseWindow::createCloseBut() {
    if (content == nullptr) return;
    ButtonNormal* button = ButtonNormal::createWithFrameName(kCloseFrame, ScaleFactor::getIphoneIpadSize(kCloseButton),
                                                             engine::Color3B(255, 0, 0), "", false);
    if (button == nullptr) return;
    closeButton = button;
    button->setIsScaleTouchTwo(true);
    button->setButtonType(kCloseButtonStep);
    const engine::Size c = content->getContentSize();
    const engine::Size b = button->getContentSize();
    button->setPosition(c.width - b.width / 2 + s(kCloseRight), c.height - b.height / 2 + s(kCloseTop));
    button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { closeButtonTouch(sender); });
    content->addChild(button, kCloseButtonZ, kCloseButtonTag);
}

void BaseWindow::addTouch(bool swallow) {
    if (!_observing) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseWindow::removeDelegate),
                                                               kRemoveNotification, nullptr);
        _observing = true;
    }
    TouchListener::drop(_touchListener);
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(swallow);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onWindowTouchBegan(t); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onWindowTouchEnded(t); };
    _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { onWindowTouchEnded(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener,
                                                                                                  this);
}

// --- parts ----------------------------------------------------------------------------

void BaseWindow::addChildFromContent(engine::Node* node) {
    if (content != nullptr && node != nullptr) content->addChild(node);
}

engine::Size BaseWindow::getWindowContentSize() const {
    return content != nullptr ? content->getContentSize() : engine::Size::ZERO;
}

void BaseWindow::setTitle(const std::string& title) {
    if (titleNode != nullptr) titleNode->setTitle(title);
}

void BaseWindow::setTitleZorder(int z) {
    if (titleNode != nullptr) titleNode->setLocalZOrder(z);
}

engine::Vec2 BaseWindow::getCloseButtonPoint() const {
    return closeButton != nullptr ? closeButton->getPosition() : engine::Vec2::ZERO;
}

void BaseWindow::showCloseButtonArrow(engine::Ref* /*sender*/) {
    const engine::Vec2 p = getCloseButtonPoint();
    const float h = s(kArrowHalf);
    const engine::Vec2 hand = p - engine::Vec2(h, h) - engine::Vec2(closeButtonSize.width / 2, closeButtonSize.height / 2);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(content, hand, kArrowKind, false, closeButtonSize, p);
}

engine::Node* BaseWindow::createSceneFileNode(const std::string& file) {
    std::set<std::string> sheets;
    engine::Node* root = SceneFileFactory::createNodeAndSheets(file, sheets);
    addRemovePlist(sheets);
    return root;
}

void BaseWindow::removeDelegate(engine::Ref* object) {
    if (object == nullptr || delegate == nullptr) return;
    // A window going away is seen here in its destructor, where only its remembered delegate
    // address is reliable; any other owner posts while it is still whole.
    WinddowDelegate* leaving = nullptr;
    if (auto* window = dynamic_cast<BaseWindow*>(object)) {
        leaving = window->_selfAsDelegate;
    } else {
        leaving = dynamic_cast<WinddowDelegate*>(object);
    }
    if (leaving != nullptr && leaving == delegate) delegate = nullptr;
}

void BaseWindow::setZOrder(int z) {
    if (engine::Node* root = getRootNode()) root->setLocalZOrder(z);
}

// --- scene life -----------------------------------------------------------------------

void BaseWindow::onEnter() {
    BaseNode::onEnter();
    noteSelfAsDelegate();
    WindowManager::getInstance()->addWindow(this);
}

void BaseWindow::onEnterTransitionDidFinish() { BaseNode::onEnterTransitionDidFinish(); }

void BaseWindow::onExit() { BaseNode::onExit(); }

void BaseWindow::onExitTransitionDidStart() { BaseNode::onExitTransitionDidStart(); }

// --- showing --------------------------------------------------------------------------

void BaseWindow::addAtSceneCenter(bool slide, bool dim) {
    addAtSceneCenter(engine::Director::getInstance()->getRunningScene(), slide, dim);
}

void BaseWindow::addAtSceneCenter(engine::Scene* scene, bool slide, bool dim) {
    if (scene == nullptr || rootNode != nullptr) return;
    // Only the newest window dims the screen.
    if (BaseWindow* top = WindowManager::getInstance()->getTopWindow()) {
        if (engine::Node* root = top->getRootNode()) {
            if (engine::Node* oldDim = root->getChildByTag(kDimTag)) oldDim->setVisible(false);
        }
    }
    const engine::Size screen = screenSize();
    const engine::Size sceneSize = scene->getContentSize();
    rootNode = engine::Node::create();
    if (dim) rootNode->addChild(engine::LayerColor::create(kDimColor, screen.width, screen.height), 0, kDimTag);

    auto* blank = engine::MenuItem::create([](engine::Ref*) {});
    blank->setContentSize(sceneSize);
    blank->setPosition(sceneSize.width / 2, sceneSize.height / 2);
    auto* menu = engine::Menu::create(blank);
    menu->ignoreAnchorPointForPosition(true);
    menu->setPosition(engine::Vec2::ZERO);
    menu->setContentSize(sceneSize);
    rootNode->setContentSize(sceneSize);
    rootNode->addChild(menu);
    rootNode->addChild(this);
    scene->addChild(rootNode, 0);

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setPosition(screen.width / 2, screen.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    touchLock() = 1;
    const bool sliding = slide && !isNoSlide;
    isMoveOver = !sliding;
    if (!sliding) {
        moveOver();
        return;
    }
    const int index = WindowManager::getInstance()->getWindowIndexBy(this);
    const float w = screen.width;
    const float h = screen.height;
    const float d = s(kSlideOvershoot);
    engine::Vec2 start(-w / 2, h / 2);
    engine::Vec2 overshoot(w / 2 + d, h / 2);
    switch ((index < 0 ? 0 : index) % 3) {
    case 1:
        start = engine::Vec2(w / 2, 3 * h / 2);
        overshoot = engine::Vec2(w / 2, h / 2 - d);
        break;
    case 2:
        start = engine::Vec2(3 * w / 2, h / 2);
        overshoot = engine::Vec2(w / 2 - d, h / 2);
        break;
    default:
        break;
    }
    setPosition(start);
    runAction(engine::Sequence::create(engine::MoveTo::create(kSlideFirst, overshoot),
                                       engine::MoveTo::create(kSlideSecond, engine::Vec2(w / 2, h / 2)),
                                       engine::CallFunc::create([this] { moveOver(); }), nullptr));
}

void BaseWindow::moveOver() {
    touchLock() = 0;
    isMoveOver = true;
    if (delegate != nullptr) delegate->windowMoveOver();
    if (delegate != nullptr) delegate->windowCreateOver(this);
}

// --- touches --------------------------------------------------------------------------

bool BaseWindow::isTouchInside(const engine::Touch* touch) const {
    const engine::Node* parent = getParent();
    const engine::Vec2 p = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(p);
}

bool BaseWindow::hasVisibleParents() const {
    for (const engine::Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool BaseWindow::onWindowTouchBegan(engine::Touch* touch) {
    if (isOneByOneTouchLister && touchLock() == 1) return false;
    touchBeganPoint = convertToNodeSpace(touch->getLocation());
    if (!isTouchInside(touch) || !isVisible() || !hasVisibleParents() || !isEnabled()) return false;
    isTouching = true;
    if (isOneByOneTouchLister) touchLock() = 1;
    return true;
}

void BaseWindow::onWindowTouchEnded(engine::Touch* touch) {
    isTouching = false;
    if (isOneByOneTouchLister) {
        if (touchLock() != 1) return;
        touchLock() = 0;
    }
    if (!isMoveOver || contentBg == nullptr) return;
    const engine::Rect panel = contentBg->getBoundingBox();
    const bool releaseOutside = !panel.containsPoint(convertToNodeSpace(touch->getLocation()));
    const bool pressOutside = !panel.containsPoint(touchBeganPoint);
    if (releaseOutside && hasCloseButton && pressOutside && touchColse) {
        retain();
        if (myAccount != nullptr) {
            if (auto* m = myAccount->getPScriptManager()) m->runScript(0);
        }
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        removeWindowFromParent();
        release();
    }
}

// --- closing --------------------------------------------------------------------------

void BaseWindow::closeButtonTouch(engine::Ref* /*sender*/) {
    if (!isMoveOver) return;
    retain();
    if (myAccount != nullptr) {
        if (auto* m = myAccount->getPScriptManager()) m->runScript(0);
    }
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    removeWindowFromParent();
    release();
}

bool BaseWindow::removeWindowFromParent() {
    retain();
    if (!isClosing) {
        if (isFirstColse) {
            if (delegate != nullptr) delegate->windowCloseByCallback(this);
        } else {
            startRemoveThisByTimer();
            isClosing = true;
        }
    }
    release();
    return true;
}

void BaseWindow::startRemoveThisByTimer() {
    if (isRemoveStarted) return;
    isRemoveStarted = true;
    removeThisByTimer(0.f);
}

void BaseWindow::removeThisByTimer(float /*dt*/) {
    stopAllActions();
    if (isClosing) return;
    // Marked first, so a delegate or callback that asks again during the removal is ignored
    // and a window is never taken apart twice.
    isClosing = true;
    retain();
    if (rootNode == nullptr) {
        if (delegate != nullptr) delegate->windowClose(this);
        removeAllChildren();
        removeFromParent();
    } else {
        if (delegate != nullptr) delegate->windowClose(this);
        if (closeCallBack) closeCallBack(this);
        removeAllChildren();
        engine::Node* root = getRootNode();
        rootNode = nullptr;
        if (root != nullptr) {
            root->retain();
            root->removeAllChildren();
            root->removeFromParent();
            root->release();
        }
    }
    release();
}
