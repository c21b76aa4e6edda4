// The attack-up mark: asking the finder and placing the mark.
#include "Features/PetCare/AttackUpMark.h"

#include "Features/PetCare/DaelPetAttack.h"
#include "Foundation/ScaleFactor.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "UI/GreySprite.h"

namespace {
constexpr float kMarkWidth = 24;
constexpr float kMarkHeight = 28;
constexpr float kMarkInset = 6;
constexpr int kMarkZ = 12;
}  // namespace

// The returned mark is a child of the button and is not retained here, so the caller's pointer is
// good only as long as the button keeps it.
engine::Sprite* refreshAttackUpMark(engine::Node* button, engine::Sprite* mark) {
    if (button == nullptr || myAccount == nullptr || myAccount->getPetsManager() == nullptr) return mark;
    // The candidates are worked out anew on each call, so call this again after the team or the
    // owned pets change.
    const bool stronger =
        !DaelPetAttack::getattackUp(myAccount->getPetsManager()->getPetPartnerForType(0), 0).empty();
    if (mark == nullptr) {
        if (!stronger) return nullptr;
        mark = GreySprite::createWithSpriteFrameName("element_up.png", false);
        if (mark == nullptr) return nullptr;
        ScaleFactor::setScaleNumber(mark, ScaleFactor::getIphoneIpadValue(kMarkWidth),
                                    ScaleFactor::getIphoneIpadValue(kMarkHeight));
        const float inset = ScaleFactor::getIphoneIpadValue(kMarkInset);
        // On a button of 100 x 60 with an inset of 6, the mark's position is (94, 54).
        mark->setPosition(button->getContentSize().width - inset, button->getContentSize().height - inset);
        button->addChild(mark, kMarkZ);
    }
    mark->setVisible(stronger);
    return mark;
}
