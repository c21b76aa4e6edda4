// ActiveUserCell: building a travel-list row and refilling it for another player.
#include "Features/Social/ActiveUserCell.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/FriendManager.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, in reference-screen units.
constexpr float kHeadX = 10.f;
constexpr float kHeadBelowMiddle = 38.f;
constexpr float kLevelX = 90.f;
constexpr float kLevelY = 30.f;
constexpr float kLevelSide = 48.f;
constexpr float kNameGap = 6.f;
constexpr float kNameBelowTop = 26.f;
constexpr float kSignatureY = 50.f;
// Unscaled like the other layout numbers. Each side goes through s() where the signature label is
// created.
const engine::Size kSignatureBox(455.f, 45.f);
constexpr float kVipAfterName = 5.f;
constexpr float kVipBelowName = 12.f;
constexpr float kVisitRight = 13.f;
constexpr int kFont = 17;

const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);
const engine::Color3B kSignatureColour(51, 51, 51);
const engine::Color3B kBlue(90, 170, 197);

engine::Label* systemLabel(const std::string& value, const engine::Color3B& colour, const engine::Size& box) {
    return UiUtil::createTTF(value, static_cast<float>(UiUtil::getSystemSize(kFont)), colour, box);
}

// Stretches the badge to a 48 by 48 square by scaling each axis on its own: a 96 by 64 badge gets
// 0.5 and 0.75, device scale aside. A badge without a size is left alone, as the division would be
// by zero.
void fitLevel(engine::Node* badge) {
    const engine::Size size = badge->getContentSize();
    if (size.width > 0 && size.height > 0) badge->setScale(s(kLevelSide) / size.width, s(kLevelSide) / size.height);
}

}  // namespace

// A null user is allowed and gives a row with id 0, zero experience and empty texts, which
// updateActiveUserCell can fill later. The row is deleted here if its setup fails, and otherwise
// returned autoreleased, so the caller must add or retain it.
ActiveUserCell* ActiveUserCell::createActiveUserCell(const ZQActiveUser* user, const engine::Size& size,
                                                     const engine::Color3B& rowColour, VisitCallback onVisit) {
    auto* cell = new (std::nothrow) ActiveUserCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initActiveUserCell(user, size, rowColour, std::move(onVisit))) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Each part is given a name when it is added. updateActiveUserCell and placeVip keep no pointers
// and find the parts again by those names, so a part added without its name would no longer be
// refreshed.
bool ActiveUserCell::initActiveUserCell(const ZQActiveUser* user, const engine::Size& size,
                                        const engine::Color3B& rowColour, VisitCallback onVisit) {
    if (!init()) return false;
    setContentSize(size);
    const int fuid = user != nullptr ? user->getFuid() : 0;
    const int exp = user != nullptr ? user->getUserexp() : 0;

    // Added first so that the other parts are drawn over it. The alpha is fixed at 255, and a
    // later setColor changes the colour without touching it.
    engine::LayerColor* background =
        engine::LayerColor::create(engine::Color4B(rowColour.r, rowColour.g, rowColour.b, 255), size.width, size.height);
    background->setName(kBackgroundName);
    addChild(background);

    if (engine::Node* head = UiUtil::createHeadIconNode(fuid, user != nullptr ? user->getGender() : 0, true)) {
        head->setName(kHeadName);
        head->setPosition(s(kHeadX), size.height / 2 - s(kHeadBelowMiddle));
        addChild(head);
    }
    if (engine::Node* level = UiUtil::createLevelNode(exp, true, kLevelBase, kLevelFill)) {
        fitLevel(level);
        level->setName(kLevelName);
        level->setPosition(s(kLevelX), s(kLevelY));
        addChild(level);
    }
    // The name and the signature share this left edge: 90 + 48 + 6 = 144 units, just past the
    // level badge.
    const float textX = s(kLevelX) + s(kLevelSide) + s(kNameGap);
    // No fixed box is given, because placeVip measures this label to find where the name ends.
    engine::Label* name = systemLabel(user != nullptr ? user->getUsername() : "", engine::Color3B::WHITE, engine::Size::ZERO);
    name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    name->setPosition(textX, size.height - s(kNameBelowTop));
    name->setName(kNameName);
    addChild(name);

    engine::Label* signature = systemLabel(user != nullptr ? user->getSignstr() : "", kSignatureColour,
                                           engine::Size(s(kSignatureBox.width), s(kSignatureBox.height)));
    // Anchored at its top left, the 45-unit box hangs down from y = 50 to y = 5.
    signature->setAnchorPoint(engine::Vec2(0.f, 1.f));
    signature->setPosition(textX, s(kSignatureY));
    signature->setName(kSignatureName);
    addChild(signature);

    // A holder, so the badge inside can be refilled for the next player.
    engine::Node* vip = engine::Node::create();
    vip->setName(kVipName);
    if (engine::Node* badge = UiUtil::createVipNode(user != nullptr ? user->getViplevel() : 0)) vip->addChild(badge);
    addChild(vip);
    // Must follow the adding of both the name and the holder. placeVip looks them up as children
    // and does nothing if one is missing.
    placeVip();

    const engine::Size buttonSize = ScDataManager::getInstance()->getButtonSize_138X47();
    const std::string caption = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_VISIT");
    if (ButtonNormal* visit = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, kBlue, caption, -1)) {
        visit->setName(kVisitName);
        // The tag carries the player's id to the callback, which receives the button as sender.
        // Refilling the row changes the tag, so the same listener serves the next player.
        visit->setTag(fuid);
        // Keeps the button's right edge 13 units from the row's edge. Scaling aside, a button 138
        // wide in a row of 700 is centred at 700 - 13 - 69 = 618.
        visit->setPosition(size.width - s(kVisitRight) - buttonSize.width / 2, size.height / 2);
        visit->setSwallowTouchbutton(false);
        visit->addTouchEndedListener([onVisit = std::move(onVisit)](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased && onVisit) onVisit(sender);
        });
        addChild(visit);
    }
    return true;
}

// The name is anchored at its left edge, so its position plus its width is where the text ends. A
// name at 144 that is 80 wide puts the holder at 144 + 80 + 5 = 229, scaling aside.
void ActiveUserCell::placeVip() {
    engine::Node* name = getChildByName(kNameName);
    engine::Node* vip = getChildByName(kVipName);
    if (name == nullptr || vip == nullptr) return;
    const float nameEnd = name->getPositionX() + name->getBoundingBox().size.width;
    vip->setPosition(nameEnd + s(kVipAfterName), name->getPositionY() - s(kVipBelowName));
}

// Refills the existing parts in place; the size of the row and the visit callback stay as they
// were created. A null user returns before anything changes, so the row keeps showing the previous
// player.
void ActiveUserCell::updateActiveUserCell(const ZQActiveUser* user, const engine::Color3B& rowColour) {
    if (user == nullptr) return;
    if (engine::Node* background = getChildByName(kBackgroundName)) background->setColor(rowColour);
    UiUtil::UpdateHeadIconNode(getChildByName(kHeadName), user->getFuid(), user->getGender(), "");
    UiUtil::UpdateLevelNode(getChildByName(kLevelName), user->getUserexp());
    if (auto* name = dynamic_cast<engine::Label*>(getChildByName(kNameName))) name->setString(user->getUsername());
    if (auto* signature = dynamic_cast<engine::Label*>(getChildByName(kSignatureName))) {
        signature->setString(user->getSignstr());
    }
    // Has to come after the name's setString, because the new text changes the width that is
    // measured.
    placeVip();
    // Receives the holder and not the badge, since the holder is the node that has the name and is
    // there even if no badge was created.
    UiUtil::UpdateVipNode(getChildByName(kVipName), user->getViplevel());
    if (engine::Node* visit = getChildByName(kVisitName)) visit->setTag(user->getFuid());
}
