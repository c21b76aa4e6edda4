// OperationInfoLayer: the bubble's size and texts by resource, the factory sums, the help-desk button and the closing touch.
#include "Scene/Town/OperationInfoLayer.h"

#include <new>
#include <string>
#include <vector>

#include "App/Bridges/HelpshiftBridge.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "UI/ButtonNormal.h"
#include "UI/MenuBg.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, in device units (scaled).
constexpr float kWidth = 292.f;
constexpr float kFactoryHeight = 142.f;
constexpr float kFactoryPointer = 193.f;
constexpr float kHeartTextInset = 32.f;
// The bubble for hearts is this much taller than its text: 53 units from the top edge down to the
// text (25 to the title, 28 more to the text) and 22 below it.
constexpr float kHeartExtraHeight = 75.f;
constexpr float kHeartPointerFromRight = 35.f;
constexpr float kTextFontSize = 17.f;
constexpr float kHeartFontSize = 18.f;
constexpr float kLeft = 16.f;
constexpr float kTitleBelowTop = 25.f;
constexpr float kFirstLineGap = 33.f;
constexpr float kLineGap = 28.f;
constexpr float kInfoInset = 12.f;
const engine::Size kInfoButton(44.f, 40.f);

const engine::Color3B kBubbleColour(242, 207, 137);
const engine::Color3B kTextColour(102, 102, 102);
const engine::Color3B kInfoTint(90, 170, 197);
constexpr const char* kInfoFrame = "button_style_revtrape_small.png";
constexpr const char* kInfoPicture = "icon_info.png";

engine::Label* line(const std::string& value, float size) {
    engine::Label* label = UiUtil::createWithBMFont(value, size, kTextColour);
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    return label;
}

int factoryType(OperationType type) { return type == OperationTypeFood ? 2028 : 2027; }

/** Each addition is cut to a whole number, so 2.6 and 2.6 per hour make 4. */
int summedSpeed(const std::vector<ZQUserBuilding*>& buildings) {
    int speed = 0;
    for (const ZQUserBuilding* b : buildings) speed = static_cast<int>(static_cast<float>(speed) + b->getProductSpeed());
    return speed;
}

} // namespace

OperationInfoLayer* OperationInfoLayer::createOperationInfoLayer(OperationType type) {
    auto* layer = new (std::nothrow) OperationInfoLayer();
    if (layer == nullptr) return nullptr;
    // Until autorelease is called the new layer holds its single creation reference, so a failed
    // set-up has to release it here.
    if (!layer->init(type)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool OperationInfoLayer::init(OperationType type) {
    if (!engine::Node::init()) return false;
    // Decides between the two layouts. A value other than food or coins, known or not, gets the
    // heart text.
    const bool factory = type == OperationTypeFood || type == OperationTypeGcoin;

    engine::Label* heartText = nullptr;
    engine::Size size(s(kWidth), s(kFactoryHeight));
    float pointer = s(kFactoryPointer);
    if (!factory) {
        // The text is made before the bubble because its wrapped height sets the bubble's. It
        // wraps at 292 - 32 = 260 units, leaving 16 on each side; a text 60 units high gives a
        // bubble of 135.
        heartText = UiUtil::createWithBMFont(text("TXT_HEARTS_INTRO"), kHeartFontSize, kTextColour,
                                             engine::TextHAlignment::LEFT, static_cast<int>(s(kWidth - kHeartTextInset)));
        size = engine::Size(s(kWidth), s(kHeartExtraHeight) + heartText->getContentSize().height * heartText->getScaleY());
        pointer = s(kWidth - kHeartPointerFromRight);
    }
    // addForHelpShift places its button by this size, so it has to be called after init.
    setContentSize(size);

    // Added first so that the texts lie on top of it; if no background can be made, the texts
    // appear without one.
    if (MenuBg* bg = MenuBg::createMenuBg(size, ArrowsSmall, ArrowTop, pointer, kBubbleColour, false)) addChild(bg);

    const char* titleKey = type == OperationTypeFood ? "TXT_BASE_FOOD" : type == OperationTypeGcoin ? "TXT_BASE_GCOIN"
                                                                                                      : "TXT_BASE_HEARTS";
    engine::Label* title = line(text(titleKey), kTextFontSize);
    const float titleY = size.height - s(kTitleBelowTop);
    title->setPosition(s(kLeft), titleY);
    addChild(title);

    if (factory) {
        const int btid = factoryType(type);
        const BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
        int working = 0;
        int pets = 0;
        int speed = 0;
        if (manager != nullptr) {
            // The number of working pets comes from the highest-level factory alone, while
            // production value and speed are summed over all factories of the type. With no
            // account, or no such factory, the zeros stay.
            if (const ZQUserBuilding* top = manager->getMaxLevelUserBuildForBtid(btid)) {
                working = static_cast<int>(top->getWorkPets().size());
            }
            const std::vector<ZQUserBuilding*> all = manager->getAllUserBuildByBtid(btid);
            speed = summedSpeed(all);
            for (const ZQUserBuilding* b : all) pets += b->getProductPet();
        }
        const std::string lines[] = {
            text("TXT_WORK_PETS") + ": " + UiUtil::IntToSting(working),
            text("TXT_PETS_WORK_VALUE") + ": " + UiUtil::IntToSting(pets),
            text("TXT_PROCESSING_SPEED") + ": " + UiUtil::IntToSting(speed) + "/h",
        };
        // With a height of 142 the title is at 117 and the three lines follow at 84, 56 and 28.
        float y = titleY - s(kFirstLineGap);
        for (const std::string& value : lines) {
            engine::Label* label = line(value, kTextFontSize);
            label->setPosition(s(kLeft), y);
            addChild(label);
            y -= s(kLineGap);
        }
    } else {
        // heartText is set exactly when factory is false, so this branch can use it. Anchored at
        // its top left corner, it grows downwards however many lines it has.
        heartText->setAnchorPoint(engine::Vec2(0.f, 1.f));
        heartText->setPosition(s(kLeft), titleY - s(kLineGap));
        addChild(heartText);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing keeps a touch that closes the bubble from also working on what lies behind it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // Scene graph priority ties the listener to this node, so it goes with the bubble and the bare
    // this in its callbacks does not outlive it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void OperationInfoLayer::addForHelpShift(int faqId) {
    const engine::Size size(s(kInfoButton.width), s(kInfoButton.height));
    ButtonNormal* button = ButtonNormal::createWithFrameName(kInfoFrame, size, kInfoTint, kInfoPicture, true);
    if (button == nullptr) return;
    const engine::Size c = getContentSize();
    button->setPosition(c.width - s(kInfoInset) - size.width / 2, c.height - s(kInfoInset) - size.height / 2);
    // The page is opened before the bubble goes. Removal may destroy the bubble, and this button
    // with it, so it must stay the last statement.
    button->addTouchEndedListener([this, faqId](engine::Ref*, TouchType) {
        HelpshiftBridge::showSingleFAQ(UiUtil::IntToSting(faqId));
        removeFromParent();
    });
    addChild(button);
}

// Claiming every touch is what makes the end or cancel of that touch arrive here; with false the
// bubble would stay open.
bool OperationInfoLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void OperationInfoLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) { removeFromParent(); }

// A touch taken away by the system closes the bubble as well, as no end follows a cancel.
void OperationInfoLayer::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) { removeFromParent(); }

bool OperationInfoLayer::isTouchInside(const engine::Touch* touch) const {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const engine::Size c = getContentSize();
    return engine::Rect(getPositionX(), getPositionY(), c.width, c.height).containsPoint(p);
}
