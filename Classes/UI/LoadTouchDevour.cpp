// LoadTouchDevour: building and removing the wait overlay, and its box sizes.
#include "UI/LoadTouchDevour.h"

#include "Foundation/NetGlobals.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers (scaled).
const engine::Size kSmallBox(200.f, 130.f);
const engine::Size kLargeBox(600.f, 180.f);
constexpr float kWrapMargin = 40.f;
constexpr float kBoxGrow = 60.f;
constexpr float kLabelBelow = 30.f;
constexpr float kSpinnerAbove = 10.f;
constexpr float kSpinnerSide = 40.f;
constexpr float kWrappedLabelDown = 4.f;
constexpr float kWrappedSpinnerUp = 14.f;
constexpr float kFontSize = 17.f;
// The label and spinner lie above the box, which is added last but with the default z order of 0.
constexpr int kPartsZ = 1;
constexpr const char* kBoxFrame = "9sprites_generic_loading_background.png";

LoadTouchDevour* g_instance = nullptr;

} // namespace

LoadTouchDevour* LoadTouchDevour::getInstace() {
    if (g_instance == nullptr) {
        g_instance = new LoadTouchDevour();
        g_instance->init();
    }
    return g_instance;
}

// Unlike getInstace this never creates the object, so callers must expect null.
LoadTouchDevour* LoadTouchDevour::peekInstance() { return g_instance; }

void LoadTouchDevour::destroyInstance() {
    if (g_instance == nullptr) return;
    LoadTouchDevour* old = g_instance;
    // Cleared before the release, so code reached from the destructor finds no instance rather
    // than one being destroyed.
    g_instance = nullptr;
    old->release();
}

LoadTouchDevour::~LoadTouchDevour() {
    // Removal from the scene comes first, while the reference released by forget still keeps the
    // overlay alive.
    if (_overlay != nullptr && _overlay->getParent() != nullptr) _overlay->removeFromParent();
    forget();
}

// Gives back the reference taken in showCotent. The label and spinner are held only as children of
// the overlay, so their pointers must be cleared along with it.
void LoadTouchDevour::forget() {
    if (_overlay != nullptr) _overlay->release();
    _overlay = nullptr;
    _label = nullptr;
    _spinner = nullptr;
}

// showCotent alone draws the overlay; the listener added here claims and swallows every touch that
// reaches it. It is bound to the overlay node, so removing the overlay ends the blocking. Without
// a running scene there is no overlay and nothing is blocked.
void LoadTouchDevour::showLoad(const std::string& text) {
    showCotent(text);
    if (_overlay == nullptr) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _overlay);
}

void LoadTouchDevour::showCotent(const std::string& text) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Removes the previous overlay first, so repeated calls do not stack overlays in the running
    // scene.
    deleteLoad();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;

    engine::Node* overlay = engine::Node::create();
    overlay->setTag(kOverlayTag);
    overlay->setContentSize(win);
    setContentSize(win);
    const engine::Size small = ScaleFactor::getIphoneIpadSize(kSmallBox);
    const engine::Size large = ScaleFactor::getIphoneIpadSize(kLargeBox);
    const engine::Vec2 middle(win.width / 2, win.height / 2);

    engine::Label* label = UiUtil::createWithBMFont(text, ResourceManager::getInstance()->getBMFontFileName(),
                                                    kFontSize, engine::Color3B::WHITE);
    label->setPosition(middle.x, middle.y - s(kLabelBelow));
    overlay->addChild(label, kPartsZ);
    LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSide)),
                                                          engine::Vec2(middle.x, middle.y + s(kSpinnerAbove)));
    overlay->addChild(spinner, kPartsZ);

    // label is an engine::Label pointer, so getContentSize is unscaled here and the scale must be
    // multiplied in.
    const float w = label->getContentSize().width * label->getScaleX();
    const float wrapWidth = large.width - s(kWrapMargin);
    engine::Size box = small;
    // With unscaled numbers the wrap width is 600 - 40 = 560. A text 150 wide keeps the 200 x 130
    // box, one of 300 gets 300 + 60 = 360 x 130, and one of 700 is wrapped in the 600 x 180 box
    // with label and spinner moved apart.
    if (wrapWidth > w && w > small.width) {
        box = engine::Size(w + s(kBoxGrow), small.height);
    } else if (wrapWidth < w) {
        label->setDimensions(wrapWidth, label->getDimensions().height);
        label->setPositionY(label->getPositionY() - s(kWrappedLabelDown));
        spinner->setPositionY(spinner->getPositionY() + s(kWrappedSpinnerUp));
        box = large;
    }
    if (engine::Scale9Sprite* back = UiUtil::getScale9SpriteForFrameName(kBoxFrame)) {
        const float half = ScaleFactor::getInstance()->halfScale;
        // Enlarges the content size by 1 / halfScale before setScaleNumber fits it to the box: at
        // 0.5 a 360 x 130 box is laid out as 720 x 260. The test avoids a division by zero.
        if (half > 0) back->setContentSize(engine::Size(box.width / half, box.height / half));
        back->setPosition(middle);
        back->setTag(kBoxTag);
        ScaleFactor::setScaleNumber(back, box.width, box.height);
        overlay->addChild(back);
    }
    scene->addChild(overlay, kOverlayZ);
    // Keeps _overlay valid even if the scene drops the node first; forget releases it.
    overlay->retain();
    _overlay = overlay;
    _label = label;
    _spinner = spinner;
}

void LoadTouchDevour::deleteLoad() {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        // Looks the overlay up by tag and not through _overlay, so one whose reference
        // deleteloadTouch gave up is still found and removed.
        if (engine::Node* shown = scene->getChildByTag(kOverlayTag)) {
            shown->removeAllChildren();
            shown->removeFromParent();
        }
    }
    forget();
}

// Drops only the references; the overlay stays in its scene.
void LoadTouchDevour::deleteloadTouch() { forget(); }

// --- one request's bounded wait -------------------------------------------------------------

namespace {
constexpr const char* kWaitKey = "OverlayWait.timeout";
}  // namespace

OverlayWait::~OverlayWait() {
    if (!_waiting) return;
    // Uses peekInstance so that ending a wait does not create the overlay object anew after
    // destroyInstance.
    if (LoadTouchDevour* overlay = LoadTouchDevour::peekInstance()) overlay->deleteLoad();
}

void OverlayWait::start(const std::string& text, std::function<void()> timedOut) {
    LoadTouchDevour::getInstace()->showLoad(text);
    _waiting = true;
    // A second start replaces the running timer, so the wait is counted from the latest call.
    _owner->unschedule(kWaitKey);
    _owner->scheduleOnce(
        [this, timedOut = std::move(timedOut)](float) {
            // end comes before the callback: the overlay is already gone when timedOut runs, so
            // the callback may show something else.
            if (!end()) return;
            if (timedOut) timedOut();
        },
        NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT"), kWaitKey);
}

// Returns true once per start. A caller can tell from false that the wait was already over, for
// example when a reply comes after the timeout.
bool OverlayWait::end() {
    if (!_waiting) return false;
    _waiting = false;
    _owner->unschedule(kWaitKey);
    LoadTouchDevour::getInstace()->deleteLoad();
    return true;
}
