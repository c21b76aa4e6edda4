// ProfileTabParts: the avatar, gender mark, level badge and row place the profile tabs share.
#include "Features/Profile/ProfileTabParts.h"

#include "Features/Profile/SelectButton.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/HeadSprite.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"

namespace profile_tab {
namespace {
// Builds the pieces the profile tabs share, so that they sit at the same scaled places on each
// tab. A tab adds the avatar first, since addGenderMark attaches its icon to the button that
// addAvatar returns; genderIcon supplies the icon's name. The level badge goes straight onto the
// tab.
const engine::Color3B kBlue(90, 170, 197);
}  // namespace

const char* genderIcon(int gender) {
    if (gender == 2) return "icon_female.png";
    if (gender == 1) return "icon_male.png";
    // Any other value has no icon, so callers must check for null before making a mark.
    return nullptr;
}

SelectButton* addAvatar(engine::Node* tab, const std::string& uid, float headInset) {
    SelectButton* avatar = SelectButton::createButton("");
    if (avatar == nullptr) return nullptr;
    avatar->setColor(kBlue);
    avatar->setName(kAvatarName);
    const engine::Size size = avatar->getContentSize();
    // With a centred anchor, the right edge stays at s(288) and the bottom at s(497) whatever the
    // button's size.
    avatar->setPosition(s(288) - size.width / 2, s(483) + size.height / 2 + s(14));
    tab->addChild(avatar);
    // A missing head picture still leaves a usable avatar button.
    if (HeadSprite* head = HeadSprite::createUid(uid, size.width - headInset)) {
        head->setName(kHeadName);
        head->setPosition(size.width / 2, size.height / 2);
        avatar->addChild(head);
    }
    return avatar;
}

engine::Sprite* addGenderMark(SelectButton* avatar, const char* icon) {
    engine::Sprite* sex = engine::Sprite::createWithSpriteFrameName(icon);
    if (sex == nullptr) return nullptr;
    ScaleFactor::setScaleNumber(sex, s(32), s(32));
    sex->setAnchorPoint(engine::Vec2(0, 1));
    sex->setPosition(s(6), avatar->getContentSize().height - s(12));
    sex->setName(kGenderName);
    avatar->addChild(sex, 2);
    return sex;
}

void addLevelBadge(engine::Node* tab, int exp) {
    engine::Node* level = UiUtil::createLevelNode(exp, true, engine::Color3B(0, 168, 230), engine::Color3B(24, 227, 255));
    if (level == nullptr) return;
    level->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float w = level->getContentSize().width;
    // Scales the badge to s(48) wide, so one twice that width gets 0.5. A width of zero is skipped
    // to avoid dividing by it.
    if (w > 0) level->setScale(s(48) / w);
    level->setPosition(s(322), s(604));
    tab->addChild(level, 3);
}

engine::Size rowSize() { return engine::Size(s(729), s(142)); }

engine::Vec2 rowPlace() { return engine::Vec2(s(368), s(78)); }

}  // namespace profile_tab
