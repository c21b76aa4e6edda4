// PetButton and EquipButton: building the slot, its lock states, grade colours, selection frame and caption.
#include "UI/PetButton.h"

#include <iterator>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "engine/render/Sprite.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
constexpr float kPanelDx = 3.f;
constexpr float kPanelDy = 2.5f;
constexpr float kSlotSide = 80.f;
constexpr int kEquipContentSide = 66;
constexpr float kEquipPanelDx = -1.f;
constexpr float kEquipPanelDy = -0.5f;
constexpr float kPictureSide = 48.f;
constexpr int kPictureZ = 5;
constexpr float kLockSide = 32.f;
constexpr float kSmallLockX = 10.f;
constexpr float kSmallLockY = 10.f;
constexpr int kLockZ = 10;
constexpr float kSelectedSide = 32.f;
constexpr float kSelectedX = 3.f;
constexpr float kSelectedAboveTop = 6.f;
constexpr int kSelectedZ = 10;
constexpr float kCaptionSize = 17.f;
constexpr float kCaptionRight = 4.f;
constexpr float kCaptionY = 8.f;
constexpr int kCaptionZ = 6;

// Indexed directly by grade, 0 to 4; gradeColor takes its upper bound from the table's length.
const engine::Color3B kGradeColours[] = {
    {204, 219, 100}, {181, 181, 255}, {255, 153, 255}, {255, 179, 102}, {90, 170, 197},
};
const engine::Color3B kLockedTint(180, 182, 171);
const engine::Color3B kGreyTint(127, 127, 127);

// Callers pass w and h in reference units because the scaling happens here. Null means that the
// frame could not be made, and each caller then leaves its part out.
GreySprite* makeSprite(const std::string& frame, bool grey, float w, float h) {
    GreySprite* sprite = GreySprite::createWithSpriteFrameName(frame, grey);
    if (sprite == nullptr) return nullptr;
    if (grey) sprite->setGray(true);
    ScaleFactor::setScaleNumber(sprite, s(w), s(h));
    return sprite;
}

}  // namespace

// --- PetButton -------------------------------------------------------------------------------

bool PetButton::initWithbutton(const engine::Size& size, const engine::Color3B& color) {
    const bool ok = initButton(kBackFrame, size, color, "", true, true);
    // Only after initButton has succeeded, because setContent places the panel from the slot's
    // content size.
    if (ok) setContent(kContentFrame);
    return ok;
}

void PetButton::setContent(const std::string& frame) {
    _contentPanel = engine::Sprite::createWithSpriteFrameName(frame);
    if (_contentPanel == nullptr) return;
    // _contentSize is read here and not passed in, so a subclass that wants another side must set
    // it before initWithbutton; EquipButton sets 66 in place of 172.
    const float side = s(static_cast<float>(_contentSize));
    ScaleFactor::setScaleNumber(_contentPanel, side, side);
    const engine::Size size = getContentSize();
    _contentPanel->setPosition(size.width / 2 + s(kPanelDx), size.height / 2 + s(kPanelDy));
    addChild(_contentPanel);
}

// --- EquipButton -----------------------------------------------------------------------------

bool EquipButton::gradeColor(SkillGrade grade, engine::Color3B& out) {
    // Checked before the table is indexed. The output is written on both paths, so a caller may
    // ignore the result: grade 4 gives (90, 170, 197) and true, grade 5 or -1 gives black and
    // false.
    if (grade < 0 || grade >= static_cast<int>(std::size(kGradeColours))) {
        out = engine::Color3B::BLACK;
        return false;
    }
    out = kGradeColours[grade];
    return true;
}

EquipButton* EquipButton::createEquipButton(const std::string& picture, EquipDeblock state, SkillGrade grade) {
    auto* slot = new EquipButton();
    return finishButton(slot, slot->init() && slot->initwithEquip(picture, state, grade));
}

bool EquipButton::initwithEquip(const std::string& picture, EquipDeblock state, SkillGrade grade) {
    _lockState = state;
    // Must come before initWithbutton, which builds the panel through setContent and reads this
    // side there.
    _contentSize = kEquipContentSide;
    engine::Color3B colour;
    gradeColor(grade, colour);  // black leaves the back frame untinted
    if (!initWithbutton(ScaleFactor::getIphoneIpadSize(kSlotSide, kSlotSide), colour)) return false;
    // The panel is null when its frame is missing, and the slot is still valid without it. The
    // shift is added to the offset from setContent: before scaling, 3 - 1 and 2.5 - 0.5 leave the
    // panel 2 right of and 2 above the centre.
    if (_contentPanel != nullptr) {
        _contentPanel->setPosition(_contentPanel->getPosition() +
                                   ScaleFactor::getIphoneIpadVec2(kEquipPanelDx, kEquipPanelDy));
    }
    // What each state shows: 0 a centre lock and the locked tint, 1 a grey empty slot, 2 and 3 the
    // picture, 4 the picture on a grey slot, 5 a grey picture with the small lock and the locked
    // tint, 6 the picture with the selection frame. Another value leaves the bare slot and still
    // succeeds. The tints are set after initWithbutton has applied the grade colour, so they
    // replace it on screen.
    switch (state) {
        case 0:
            createAmongLock();
            setColor(kLockedTint);
            break;
        case 1:
            setColor(kGreyTint);
            break;
        case 2:
        case 3:
            createContentsSprite(picture, false);
            break;
        case 4:
            createContentsSprite(picture, false);
            setColor(kGreyTint);
            break;
        case 5:
            createContentsSprite(picture, true);
            createLock();
            setColor(kLockedTint);
            break;
        case 6:
            createContentsSprite(picture, false);
            underSperite(true);
            break;
        default:
            break;
    }
    return true;
}

void EquipButton::createContentsSprite(const std::string& frame, bool grey) {
    // A slot holds one picture at most. A second call swaps the frame of the existing sprite, so
    // no second child is stacked on it; `grey` matters only when the sprite is made.
    if (_picture != nullptr) {
        _picture->setSpriteFrame(frame);
        return;
    }
    _picture = makeSprite(frame, grey, kPictureSide, kPictureSide);
    if (_picture == nullptr) return;
    _picture->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(_picture, kPictureZ);
}

void EquipButton::createContent(const std::string& frame) {
    createContentsSprite(frame, false);
    _lockState = 3;
}

void EquipButton::removeContent() {
    if (_picture != nullptr) {
        _picture->removeFromParent();
        // The parent's reference may have been the last one, so the pointer must be cleared;
        // otherwise the next createContentsSprite would take the path for an existing picture and
        // use a dead sprite.
        _picture = nullptr;
    }
    _lockState = 1;
}

void EquipButton::createLock() {
    // One small lock per slot, so repeated calls change nothing.
    if (_smallLock != nullptr) return;
    _smallLock = makeSprite(kLockFrame, true, kLockSide, kLockSide);
    if (_smallLock == nullptr) return;
    // With the anchor at zero the position below is the lock's lower left corner, 10 scaled in
    // from both edges.
    _smallLock->setAnchorPoint(engine::Vec2::ZERO);
    _smallLock->setPosition(s(kSmallLockX), s(kSmallLockY));
    addChild(_smallLock, kLockZ);
}

void EquipButton::createAmongLock() {
    GreySprite* lock = makeSprite(kLockFrame, true, kLockSide, kLockSide);
    if (lock == nullptr) return;
    lock->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size size = getContentSize();
    lock->setPosition(size.width * getScaleX() / 2, size.height * getScaleY() / 2);
    // No member keeps this lock; the tag is the only way removeLock can find it, so the tag must
    // stay unique among the slot's children.
    addChild(lock, kLockZ, kCentreLockTag);
}

void EquipButton::removeLock() {
    removeChildByTag(kCentreLockTag);
}

void EquipButton::underSperite(bool show) {
    // Made even when `show` is false, then hidden by the last line. If the frame cannot be made,
    // the call does nothing and the next one tries again.
    if (_selectionFrame == nullptr) {
        _selectionFrame = makeSprite(kSelectedFrame, false, kSelectedSide, kSelectedSide);
        if (_selectionFrame == nullptr) return;
        // Anchored at its top left corner, so the frame's top edge stands 6 scaled above the
        // slot's.
        _selectionFrame->setAnchorPoint(engine::Vec2(0.f, 1.f));
        _selectionFrame->setPosition(s(kSelectedX), getContentSize().height + s(kSelectedAboveTop));
        addChild(_selectionFrame, kSelectedZ);
    }
    _selectionFrame->setVisible(show);
}

void EquipButton::updateButton(EquipDeblock state, SkillGrade grade) {
    _lockState = state;
    engine::Color3B colour;
    // A grade outside the table keeps the present colour. The grey of state 1 comes afterwards on
    // purpose: in the other order the grade colour would cover it. The picture and the locks are
    // not touched here.
    if (gradeColor(grade, colour)) setColor(colour);
    if (state == 1) setColor(kGreyTint);
    if (state == 6) underSperite(true);
}

void EquipButton::setTextNum(const std::string& text, bool withX) {
    // For example "3" becomes "X3" when withX is set.
    const std::string caption = withX ? "X" + text : text;
    if (_caption != nullptr) {
        _caption->setString(caption);
        return;
    }
    _caption = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), caption,
                                         kCaptionSize, engine::Color3B::WHITE);
    // Anchored at the bottom right, so a longer caption grows to the left and keeps its distance
    // from the right edge.
    _caption->setAnchorPoint(engine::Vec2(1.f, 0.f));
    _caption->setPosition(getContentSize().width - s(kCaptionRight), s(kCaptionY));
    addChild(_caption, kCaptionZ);
}
