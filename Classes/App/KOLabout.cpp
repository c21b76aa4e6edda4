// KOLabout: the credits text with the channel's game name and the app version, its fade and scroll, and the closing tap.
#include "App/KOLabout.h"

#include <new>

#include "App/Bridges/AppGrade.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/StringHelper.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

} // namespace

// Builds a credits screen that runs itself from fade-in to removal. Initialising creates the black
// backing, the label and the touch listener, then starts a fade whose end starts the scroll. Both
// the end of the scroll and a tap lead to desAll(), where a flag lets only the first of them start
// the fade-out. After create() returns, the running scene holds the layer.
KOLabout* KOLabout::create() {
    auto* layer = new (std::nothrow) KOLabout();
    if (layer == nullptr) return nullptr;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool KOLabout::init() {
    if (!Layer::init()) return false;
    // Comes first because it creates _label, which the next line uses without a check.
    show();
    _label->setVisible(false);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Cascading makes the black child follow the layer's opacity; without it the backing would
    // show at full strength during the fade.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(engine::Sequence::create(engine::FadeIn::create(kFadeSeconds),
                                       engine::CallFunc::create([this] { startScroll(); })));
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(this);
    return true;
}

void KOLabout::show() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Scene* scene = director->getRunningScene();
    setContentSize(scene != nullptr ? scene->getContentSize() : director->getWinSize());
    const engine::Size size = getContentSize();

    const int chid = ScDataManager::getInstance()->getChid();
    std::string text = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_ABOUT_US");
    // The placeholders are replaced as plain text, never used as a format.
    text = StringHelper::replaceAll(text, "<$1>", UiUtil::getKeyForNumber("TXT_GAME_NAME", chid));
    text = StringHelper::replaceAll(text, "<$2>", AppGrade::getAppVersion());

    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, size.height);
    addChild(black);

    _label = UiUtil::createWithBMFont(text, kFontSize, engine::Color3B::WHITE, engine::TextHAlignment::CENTER);
    // The top centre is the anchor and y is 0, so the whole text starts just below the lower edge.
    _label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    _label->setPosition(size.width / 2, 0.f);
    addChild(_label, kLabelZ);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; otherwise it would not be swallowed and onTouchEnded would
    // not follow.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { desAll(); };
    // The listener is tied to the black child, so it goes away with this layer and the captured
    // pointer is not used afterwards.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, black);
}

void KOLabout::startScroll() {
    // Keeps a screen that is already closing from showing its label again.
    if (_closing) return;
    _label->setVisible(true);
    const float distance = getContentSize().height + _label->getContentSize().height * _label->getScaleY() / 2;
    // Deriving the time from the distance keeps the pace equal for short and long texts: at a
    // speed of 50, a distance of 1000 takes 20 seconds.
    const float seconds = distance / ScaleFactor::getIphoneIpadValue(kSpeed);
    _label->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(0.f, distance)),
                                               engine::CallFunc::create([this] { desAll(); })));
}

void KOLabout::desAll() {
    if (_closing) return;
    _closing = true;
    // Stops a fade-in still under way, together with the startScroll() call queued behind it.
    stopAllActions();
    // The scroll runs on the label, not on the layer, so it needs its own stop; this also drops
    // its closing callback.
    _label->stopAllActions();
    // A tap during the fade-in finds the layer half transparent; the fade-out starts from full
    // opacity in either case.
    setOpacity(255);
    setCascadeOpacityEnabled(true);
    _label->setVisible(false);
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(true)));
}
