// KingdomGoHomeTip: building the go-home bubble.
#include "Features/WorldMap/KingdomGoHomeTip.h"

#include <new>

#include "Features/WorldMap/WorldMapCommon.h"
#include "UI/ButtonNormal.h"
#include "UI/DataDef.h"
#include "engine/notification/NotificationCenter.h"

using worldmap::s;

namespace {
// Builds a bubble of 200 by 100 units, each length passed through s(), around one button that
// posts "switch_layer" when a touch on it is released.
constexpr float kWidth = 200, kHeight = 100, kPointer = 100;
constexpr float kButtonW = 166, kButtonH = 64, kButtonX = 100, kButtonY = 50;
}  // namespace

KingdomGoHomeTip* KingdomGoHomeTip::create() {
    auto* tip = new (std::nothrow) KingdomGoHomeTip();
    if (tip == nullptr) return nullptr;
    if (!tip->initTip()) {
        // The tip is not in the autorelease pool yet, so a failed one has to be deleted here.
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool KingdomGoHomeTip::initTip() {
    const engine::Size size(s(kWidth), s(kHeight));
    if (!MenuBg::init(size, ArrowsBig, ArrowBottom, s(kPointer), worldmap::kPanel, false)) return false;
    setContentSize(size);
    _home = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)), worldmap::kBlue,
                                 worldmap::text("TXT_BASE_HOME"), -1);
    if (_home == nullptr) return false;
    // This is the middle of the bubble: 100 of the width 200 and 50 of the height 100.
    _home->setPosition(s(kButtonX), s(kButtonY));
    // The listener captures nothing, so it does not depend on the tip being alive. Touch types
    // other than TouchReleased are ignored.
    _home->addTouchEndedListener([](engine::Ref*, TouchType type) {
        if (type == TouchReleased) engine::NotificationCenter::getInstance()->postNotification("switch_layer");
    });
    addChild(_home);
    return true;
}
