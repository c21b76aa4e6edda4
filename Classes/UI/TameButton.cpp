// TameButton: the pet card's picture, element icon, stars, number, badge and marks, and its grey and faded looks.
#include "UI/TameButton.h"

#include <climits>
#include <initializer_list>
#include <iterator>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/GreySprite.h"
#include "UI/UiUtil.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
constexpr float kCardSide = 104.f;
constexpr int kCardContentSide = 86;
const engine::Color3B kCardColour(90, 170, 197);
constexpr float kPanelShiftLeft = 0.5f;
constexpr float kPictureWidth = 85.f;
constexpr float kPictureHeight = 86.f;
constexpr float kPictureDx = 2.f;
constexpr float kPictureY = 11.5f;
constexpr float kPictureCentreDy = 2.f;
constexpr float kNumberSize = 20.f;
constexpr float kNumberX = 92.f;
constexpr float kNumberY = 36.f;
const engine::Color3B kNumberColour(242, 146, 41);
// The z orders stack the card: picture 0, stars 4 to 10, love mark, arrow and badge 12, badge
// number 13, element icon 25. The card number and the selection frame share this highest value, so
// a part with a lower z does not cover them.
constexpr int kTopZ = INT_MAX;
constexpr float kSelectedSide = 32.f;
constexpr float kSelectedX = 3.f;
constexpr float kSelectedAboveTop = 6.f;
constexpr float kElementSide = 32.f;
constexpr float kElementY = 12.f;
constexpr int kElementZ = 25;
constexpr float kStarSide = 20.f;
// Smaller than the star side of 20, so neighbouring stars overlap by 7 units.
constexpr float kStarStep = 13.f;
constexpr float kStarBelowTop = 6.f;
constexpr float kStarXOffset = 2.f;
constexpr int kStarTopZ = 10;
// Indexed by the star count minus one, before kStarXOffset is added. With seven stars the first
// starts at 4 + 2 = 6 and the last at 6 + 6 * 13 = 84, so the row ends at 104, the card's side.
// Raising kMaxStars without adding entries here would fill the new ones with zero.
constexpr float kStarStarts[TameButton::kMaxStars] = {40.f, 38.f, 30.f, 23.f, 16.f, 10.f, 4.f};
constexpr float kLoveSide = 32.f;
constexpr float kLoveRight = 10.f;
constexpr float kLoveY = 12.f;
constexpr int kMarkZ = 12;
constexpr float kArrowWidth = 24.f;
constexpr float kArrowHeight = 28.f;
constexpr float kArrowRight = 8.f;
constexpr float kArrowUpBelowTop = 6.f;
constexpr float kArrowDownBelowTop = 10.f;
constexpr float kBadgeWidth = 36.f;
constexpr float kBadgeHeight = 24.f;
constexpr float kBadgeX = 3.f;
constexpr float kBadgeY = 52.f;
constexpr int kBadgeLabelZ = 13;
constexpr float kBadgeTextSize = 18.f;

const engine::Color3B kGreyTint(127, 127, 127);
const engine::Color3B kGreyNumber(255, 255, 255);
const engine::Color3B kFadedTint(183, 184, 174);
const engine::Color3B kFadedNumber(247, 248, 243);

// One element's icon: its frame name and its own left edge on the card, before scaling. The row's
// index in kElements is the element number the callers pass.
struct Element {
    const char* frame;
    float x;
};
constexpr Element kElements[] = {
    {"icon_element_none.png", 10.f},
    {"icon_element_water.png", 8.f},
    {"icon_element_fire.png", 8.f},
    {"icon_element_soil.png", 9.f},
};
// The same frame and x as row 2 of kElements; it stands in for numbers outside 0 to 3, such as -1
// or 4.
constexpr Element kUnknownElement = {"icon_element_fire.png", 8.f};

constexpr const char* kSelectedFrame = "icon_skill_selected.png";
constexpr const char* kStarFrame = "icon_star.png";
constexpr const char* kLoveFrame = "icon_love.png";
constexpr const char* kUpFrame = "element_up.png";
constexpr const char* kDownFrame = "element_down.png";

bool knownElement(int element) {
    return element >= 0 && element < static_cast<int>(std::size(kElements));
}

// Gives null when the sprite cannot be made, so callers test the result before they place or add
// it. The sprite is not yet a child of the card: anchor, position, z order and tag are left to the
// caller.
GreySprite* makeSprite(const std::string& frame, bool grey, float w, float h) {
    GreySprite* sprite = GreySprite::createWithSpriteFrameName(frame, grey);
    if (sprite == nullptr) return nullptr;
    if (grey) sprite->setGray(true);
    ScaleFactor::setScaleNumber(sprite, s(w), s(h));
    return sprite;
}

// Accepts null because many parts are made on first use: the state setters can name every part
// they affect without knowing which ones this card has.
void grey(GreySprite* sprite, bool on) {
    if (sprite != nullptr) sprite->setGray(on);
}

// Undoes more than grey(sprite, false) does, as it also makes the sprite fully opaque. Only
// leaving the faded state uses it.
void restore(GreySprite* sprite) {
    if (sprite == nullptr) return;
    sprite->setGray(false);
    sprite->setOpacity(255);
}

// Null means there is no frame to show. An empty name gets that answer without asking the cache,
// and callers then take their path for a missing picture.
engine::SpriteFrame* frameNamed(const std::string& name) {
    return name.empty() ? nullptr : engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

/** A kept part as a new one of `frame` (none: the frame stays) would be: plain, grey when asked, opaque, shown. */
void renew(GreySprite* part, engine::SpriteFrame* frame, bool grey) {
    if (frame != nullptr) part->setSpriteFrame(frame);
    if (part->isBlack()) part->setBlack(false);
    if (part->isAnimation()) part->setAnimation(false);
    part->setGray(grey);
    part->setOpacity(255);
    part->setColor(engine::Color3B::WHITE);
    // The part is visible after this, so a caller that wants it kept but unseen must hide it
    // afterwards, as reuseAs does with the selection frame and the badge.
    part->setVisible(true);
}

/** Removes the part from the card and forgets it. */
template <class T>
void drop(T*& part) {
    if (part == nullptr) return;
    part->removeFromParent();
    // The parameter is a reference to the member pointer, so the card's own member becomes null.
    // The methods that make a part on first use test for that and will build a new one.
    part = nullptr;
}

}  // namespace

float TameButton::firstStarX(int count) {
    // The range test comes first, so the table is never read outside its seven entries. A count of
    // 3 gives 30 + 2 = 32; counts of 0 and 8 both give 0.
    return count >= 1 && count <= kMaxStars ? kStarStarts[count - 1] + kStarXOffset : 0.f;
}

// --- creation ------------------------------------------------------------------------------

TameButton* TameButton::createTameButton(const std::string& picture, int element, TamePet variant) {
    auto* card = new TameButton();
    // The && stops at a failing init(), so the card's own set-up runs only on a base that was
    // initialised. finishButton receives the combined result.
    return finishButton(card, card->init() && card->initWithTamebutton(picture, element, variant));
}

TameButton* TameButton::createFousion(const engine::Size& size, const std::string& picture,
                                      const engine::Color3B& color) {
    auto* card = new TameButton();
    return finishButton(card, card->init() && card->initWithTamebutton(size, picture, color));
}

bool TameButton::initWithTamebutton(const std::string& picture, int element, TamePet variant) {
    _contentSize = kCardContentSide;
    if (!initWithbutton(ScaleFactor::getIphoneIpadSize(kCardSide, kCardSide), kCardColour)) return false;
    // Set only on this path and only once the base button is set up. It is what reuseAs checks, so
    // a fusion card, which never sets it, is refused there.
    _isFullCard = true;
    // Must come before createUnder, which reads the flag to decide whether the element icon is
    // made grey. The stars read it later, in createStart.
    _isVariant = variant != 0;
    if (_contentPanel != nullptr) {
        _contentPanel->setPositionX(_contentPanel->getPositionX() - s(kPanelShiftLeft));
    }
    createUnder(element);
    setUnderDirction(0);
    createContent(picture);
    addTouchEndedListener([this](engine::Ref* sender, TouchType type) { buttonTouch(sender, type); });
    makeNumberLabel();
    _selectionFrame = makeSprite(kSelectedFrame, false, kSelectedSide, kSelectedSide);
    if (_selectionFrame != nullptr) {
        // The anchor is the frame's top left corner, so it sits 3 units in from the left and rises
        // 6 units above the card's top edge. It starts hidden, and selectedSperite shows it.
        _selectionFrame->setAnchorPoint(engine::Vec2(0.f, 1.f));
        _selectionFrame->setVisible(false);
        _selectionFrame->setPosition(s(kSelectedX), getContentSize().height + s(kSelectedAboveTop));
        addChild(_selectionFrame, kTopZ);
    }
    return true;
}

bool TameButton::initWithTamebutton(const engine::Size& size, const std::string& picture,
                                    const engine::Color3B& color) {
    _contentSize = kCardContentSide;
    if (!initWithbutton(size, color)) return false;
    // A name of a single character counts as no picture here, just like the empty one. The card
    // then has no picture until createContent or updateContent makes it.
    if (picture.size() > 1) createContent(picture);
    return true;
}

void TameButton::buttonTouch(engine::Ref* /*sender*/, TouchType /*type*/) {}

// --- reuse ---------------------------------------------------------------------------------

void TameButton::resetButton() {
    releaseTouchLock();
    _buttonType = 0;
    _buttonIndex = 0;
    _isGray = false;
    _isGrayTouch = false;
    _isDismissArrow = true;
    _isPlayerSound = true;
    _intervalTime = 200;
    _clickListener = nullptr;
    _beganListener = nullptr;
    _moveListener = nullptr;
    _releaseListener = nullptr;
    _longPressListener = nullptr;
    _touchBeganLocalPoint = engine::Vec2::ZERO;
    _touchBeganPoint = engine::Vec2::ZERO;
    _lastClickTime = 0;  // a tap on the pet before must not debounce the first tap on this one
    _isScaleTouchTwo = false;
    _isTouchBangenDissArrow = false;
    _baseScale = 1.f;
    _enabled = true;
    _swallowTouch = true;
    _touchAnimation = true;
    _longPressTicks = 0;
    _callBackTime = 0.5f;
    isIgnoreMoved = true;
    isTouchEndedOutside = false;
    // The listener slots were emptied above, so the previous owner's callbacks can no longer run.
    // The empty handler goes back in as the set-up installs it, and the new owner adds its own
    // listeners after the reuse.
    addTouchEndedListener([this](engine::Ref* sender, TouchType type) { buttonTouch(sender, type); });
    setTag(INVALID_TAG);
    setName("");
    setPosition(engine::Vec2::ZERO);
    setScale(1.f);
    setRotation(0.f);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setVisible(true);
    setOpacity(255);
    // The body takes the card colour as the set-up gives it; the node itself stays white.
    setColor(kCardColour);
    // Naming the class skips virtual dispatch, so this sets the colour of the node itself and
    // leaves alone what the call above gave the body.
    engine::Node::setColor(engine::Color3B::WHITE);
    if (_mainSprite != nullptr) {
        _mainSprite->setGray(false);
        _mainSprite->setFlippedX(false);
    }
}

// Lists the parts that survive a reuse. Stars, love mark and arrow are left out on purpose, since
// a new card has none. A part that the card keeps a pointer to and wants to retain must be added
// here, otherwise reuseAs removes the node while the member still points to it. Members that are
// null match no child.
bool TameButton::isOwnPart(const engine::Node* child) const {
    for (const engine::Node* part : std::initializer_list<const engine::Node*>{
             _mainSprite, _iconSprite, _shapeLeft, _shapeCenter, _shapeRight, _contentPanel, _elementIcon, _picture,
             _numberLabel, _selectionFrame, _qualityBadge, _qualityLabel}) {
        if (part == child) return true;
    }
    return false;
}

bool TameButton::reuseAs(const std::string& picture, int element, TamePet variant) {
    // Tested before anything is touched, so a refusal leaves the card as it was. The number label
    // is required because the code below uses it without another test.
    if (!_isFullCard || _numberLabel == nullptr) return false;
    cleanup();  // the actions and timers of the card and its parts stop, as when a card leaves for good
    resetButton();
    // Has to be set before the element icon is handled below, because both renew and createUnder
    // take the icon's grey from it.
    _isVariant = variant != 0;
    _isGrey = false;
    _isTranslucent = false;
    _quality = 0;
    _starCount = 0;
    // This only forgets the pointers; the star nodes are still children here. They are not among
    // the parts isOwnPart knows, so the sweep below removes them.
    _stars.clear();  // removed with the other parts a new card lacks
    drop(_loveMark);
    drop(_arrow);
    // The children to remove are gathered first, because removeChild changes the very list that
    // the first loop walks.
    std::vector<engine::Node*> foreign;
    for (engine::Node* child : getChildren()) {
        if (!isOwnPart(child)) foreign.push_back(child);
    }
    for (engine::Node* child : foreign) removeChild(child, true);

    const Element& row = knownElement(element) ? kElements[element] : kUnknownElement;
    // The icon is kept only if there is both a node and a frame to put on it. Otherwise the old
    // one is dropped and createUnder starts from nothing, so a frame that cannot be found leaves
    // the card without an icon, as on a new card, and not with the previous pet's.
    if (engine::SpriteFrame* icon = frameNamed(row.frame); icon == nullptr || _elementIcon == nullptr) {
        drop(_elementIcon);
        createUnder(element);
    } else {
        renew(_elementIcon, icon, _isVariant);
        ScaleFactor::setScaleNumber(_elementIcon, s(kElementSide), s(kElementSide));
        _elementIcon->setAnchorPoint(engine::Vec2::ZERO);
        _elementIcon->setPosition(s(row.x), s(kElementY));
    }
    // The same choice for the picture. With an empty name the frame is null, the old picture is
    // dropped and createContent returns at once, so the card ends with no picture at all. Dropping
    // first matters: createContent alone would only hide the old one.
    if (engine::SpriteFrame* frame = frameNamed(picture); frame == nullptr || _picture == nullptr) {
        drop(_picture);
        createContent(picture);
    } else {
        // Not grey even for a variant card, whose grey covers only the element icon and the stars.
        renew(_picture, frame, false);
        placePicture();
    }
    _numberLabel->setString("");
    _numberLabel->setPosition(s(kNumberX), s(kNumberY));
    _numberLabel->setAnchorPoint(engine::Vec2(1.f, 1.f));
    _numberLabel->setColor(kNumberColour);
    _numberLabel->setOpacity(255);
    _numberLabel->setVisible(true);
    if (_selectionFrame != nullptr) {
        renew(_selectionFrame, nullptr, false);
        _selectionFrame->setAnchorPoint(engine::Vec2(0.f, 1.f));
        _selectionFrame->setPosition(s(kSelectedX), getContentSize().height + s(kSelectedAboveTop));
        _selectionFrame->setVisible(false);
    }
    // The badge and its label stay as hidden children. Their old frame and text do not matter,
    // since setQualityNum replaces both before it shows them again.
    if (_qualityBadge != nullptr) {
        renew(_qualityBadge, nullptr, false);
        _qualityBadge->setVisible(false);
        _qualityLabel->setOpacity(255);
        _qualityLabel->setColor(engine::Color3B::WHITE);
        _qualityLabel->setVisible(false);
    }
    return true;
}

void TameButton::makeNumberLabel() {
    _numberLabel = UiUtil::createWithBMFont("", kNumberSize, kNumberColour, engine::TextHAlignment::LEFT, 0);
    _numberLabel->setPosition(s(kNumberX), s(kNumberY));
    // Anchored at its top right corner, so the right edge stays at x 92 and a longer number grows
    // to the left.
    _numberLabel->setAnchorPoint(engine::Vec2(1.f, 1.f));
    addChild(_numberLabel, kTopZ);
}

// --- picture -------------------------------------------------------------------------------

void TameButton::placePicture() {
    ScaleFactor::setScaleNumber(_picture, s(kPictureWidth), s(kPictureHeight));
    reductionPoint();
}

// A picture that already exists only gets the new frame and is shown; its scale, anchor and
// position stay, so one centred by changePoint remains centred. updateContent is the call that
// also puts it back on the bottom.
void TameButton::createContent(const std::string& frame) {
    if (frame.empty()) {
        if (_picture != nullptr) _picture->setVisible(false);
        return;
    }
    if (_picture == nullptr) {
        _picture = GreySprite::createWithSpriteFrameName(frame, false);
        if (_picture == nullptr) return;
        placePicture();
        addChild(_picture, 0, kPictureTag);
        return;
    }
    _picture->setSpriteFrame(frame);
    _picture->setVisible(true);
}

void TameButton::updateContent(const std::string& frame) {
    if (_picture == nullptr) {
        createContent(frame);
        return;
    }
    _picture->setSpriteFrame(frame);
    // Sets size and bottom position again, which also undoes an earlier changePoint.
    placePicture();
}

void TameButton::changePoint() {
    if (_picture == nullptr) return;
    _picture->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _picture->setPosition(getContentSize().width / 2 + s(kPictureDx),
                          getContentSize().height / 2 + s(kPictureCentreDy));
}

void TameButton::reductionPoint() {
    if (_picture == nullptr) return;
    _picture->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    _picture->setPosition(getContentSize().width / 2 + s(kPictureDx), s(kPictureY));
}

// --- element icon ----------------------------------------------------------------------------

void TameButton::placeElement(int element) {
    const Element& row = knownElement(element) ? kElements[element] : kUnknownElement;
    _elementIcon->setSpriteFrame(row.frame);
    ScaleFactor::setScaleNumber(_elementIcon, s(kElementSide), s(kElementSide));
    _elementIcon->setPosition(s(row.x), s(kElementY));
}

void TameButton::createUnder(int element) {
    const Element& row = knownElement(element) ? kElements[element] : kUnknownElement;
    // The new icon is made before the old one is removed, so if it cannot be made the card keeps
    // the icon it had. For an element of 9 the row is the fallback one: the fire frame at x 8.
    GreySprite* icon = makeSprite(row.frame, _isVariant, kElementSide, kElementSide);
    if (icon == nullptr) return;
    // A second call replaces the icon rather than stacking another one on it.
    if (_elementIcon != nullptr) _elementIcon->removeFromParent();
    _elementIcon = icon;
    _elementIcon->setAnchorPoint(engine::Vec2::ZERO);
    _elementIcon->setPosition(s(row.x), s(kElementY));
    addChild(_elementIcon, kElementZ);
}

void TameButton::updateUnder(int element) {
    if (_elementIcon == nullptr) {
        // An unknown element makes nothing here, where createUnder would show the fallback icon.
        if (knownElement(element)) createUnder(element);
        return;
    }
    if (!knownElement(element)) {
        _elementIcon->setVisible(false);
        return;
    }
    placeElement(element);
    _elementIcon->setVisible(true);
}

void TameButton::setUnderDirction(TameDirection /*direction*/) {}

// --- numbers and marks -----------------------------------------------------------------------

void TameButton::createNum(int n) {
    // A fusion card is set up without a number label, so its first call makes one here.
    if (_numberLabel == nullptr) makeNumberLabel();
    _numberLabel->setString(n > 0 ? std::to_string(n) : std::string());
}

void TameButton::setQualityNum(int q) {
    if (q <= 0) {
        if (_qualityBadge != nullptr) _qualityBadge->setVisible(false);
        if (_qualityLabel != nullptr) _qualityLabel->setVisible(false);
        return;
    }
    // Stored before the frame is looked up, so getQuality gives q even when no badge picture is
    // found. The call is virtual, so a subclass that overrides it takes part here.
    setQuality(q);
    engine::SpriteFrame* frame = frameNamed(UiUtil::getQualityIcon(q));
    if (frame == nullptr) {
        // As on a new card: no badge, and no number left from another quality.
        if (_qualityBadge != nullptr) _qualityBadge->setVisible(false);
        if (_qualityLabel != nullptr) _qualityLabel->setVisible(false);
        return;
    }
    // Badge and label are made together in the other branch, so an existing badge means its label
    // is there to be refilled.
    if (_qualityBadge != nullptr) {
        _qualityLabel->setString(std::to_string(q));
        _qualityBadge->setSpriteFrame(frame);
        ScaleFactor::setScaleNumber(_qualityBadge, s(kBadgeWidth), s(kBadgeHeight));
    } else {
        _qualityBadge = GreySprite::createWithSpriteFrame(frame, false);
        if (_qualityBadge == nullptr) return;
        ScaleFactor::setScaleNumber(_qualityBadge, s(kBadgeWidth), s(kBadgeHeight));
        _qualityBadge->setAnchorPoint(engine::Vec2::ZERO);
        _qualityBadge->setPosition(s(kBadgeX), s(kBadgeY));
        addChild(_qualityBadge, kMarkZ);
        _qualityLabel =
            UiUtil::createWithBMFont(std::to_string(q), ResourceManager::getInstance()->getBMFontFileName(),
                                     kBadgeTextSize, engine::Color3B::WHITE, engine::TextHAlignment::CENTER, 0);
        addChild(_qualityLabel, kBadgeLabelZ);
    }
    // The content size is unscaled, so it is multiplied by the scale to get the drawn size. A
    // picture 72 wide at scale 0.5 is drawn 36 wide, which puts the number 18 right of the badge's
    // left edge. The badge's anchor is its lower left corner, so adding half the drawn size to its
    // position gives the middle.
    const engine::Size badge = _qualityBadge->getContentSize();
    _qualityLabel->setPosition(
        _qualityBadge->getPosition() +
        engine::Vec2(badge.width * _qualityBadge->getScaleX() / 2, badge.height * _qualityBadge->getScaleY() / 2));
    // Both are shown explicitly, because an earlier quality of zero or less, a missing picture or
    // a reuse may have hidden them.
    _qualityBadge->setVisible(true);
    _qualityLabel->setVisible(true);
}

void TameButton::createStart(int n) {
    // The count is stored as given, before the limit: createStart(9) draws seven stars while
    // getStarCount returns 9. Stars already on the card are not removed here, so updateStart is
    // the call for changing a count.
    _starCount = n;
    const int drawn = n > kMaxStars ? kMaxStars : n;
    if (drawn <= 0) return;
    const float firstX = s(firstStarX(drawn));
    for (int i = 0; i < drawn; ++i) {
        GreySprite* star = makeSprite(kStarFrame, _isVariant, kStarSide, kStarSide);
        // Positions, z orders and tags follow i and not the number of stars made, so a star that
        // cannot be made leaves its place empty and the others do not move.
        if (star == nullptr) continue;
        star->setAnchorPoint(engine::Vec2(0.f, 1.f));
        star->setPosition(firstX + s(kStarStep) * static_cast<float>(i),
                          getContentSize().height - s(kStarBelowTop));
        // The z order falls from left to right, so each star lies over the one after it. Tags run
        // from 100 to 106.
        addChild(star, kStarTopZ - i, kStarTagBase + i);
        _stars.push_back(star);
    }
}

void TameButton::updateStart(int n) {
    // The nodes must leave the card before the list is cleared, as the list is how this method
    // finds them.
    for (GreySprite* star : _stars) star->removeFromParent();
    _stars.clear();
    createStart(n);
}

void TameButton::createLoveSprite(bool show) {
    // Made on the first call even when show is false; it is then hidden at once and later calls
    // only switch its visibility.
    if (_loveMark == nullptr) {
        _loveMark = makeSprite(kLoveFrame, false, kLoveSide, kLoveSide);
        if (_loveMark == nullptr) return;
        _loveMark->setAnchorPoint(engine::Vec2(1.f, 0.f));
        _loveMark->setPosition(getContentSize().width - s(kLoveRight), s(kLoveY));
        addChild(_loveMark, kMarkZ);
    }
    _loveMark->setVisible(show);
}

void TameButton::placeArrow(const std::string& frame, float fromRight, float fromTop) {
    // One sprite serves both directions, so an up arrow and a down arrow are never shown together.
    // attackDown after attackUp changes the frame of the same node and moves it 4 units lower,
    // from 6 to 10 below the top.
    if (_arrow == nullptr) {
        _arrow = makeSprite(frame, false, kArrowWidth, kArrowHeight);
        if (_arrow == nullptr) return;
        _arrow->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        addChild(_arrow, kMarkZ);
    } else {
        _arrow->setSpriteFrame(frame);
    }
    _arrow->setPosition(getContentSize().width - s(fromRight), getContentSize().height - s(fromTop));
    _arrow->setVisible(true);
}

void TameButton::attackUp() {
    placeArrow(kUpFrame, kArrowRight, kArrowUpBelowTop);
}

void TameButton::attackDown() {
    placeArrow(kDownFrame, kArrowRight, kArrowDownBelowTop);
}

void TameButton::deleteUpOrDowm() {
    // Only hidden, so the next attackUp or attackDown can use the node again. isupordown tests
    // visibility for that reason: a hidden arrow counts as none.
    if (_arrow != nullptr) _arrow->setVisible(false);
}

bool TameButton::isupordown() const {
    return _arrow != nullptr && _arrow->isVisible();
}

void TameButton::selectedSperite(bool show) {
    if (_selectionFrame != nullptr) _selectionFrame->setVisible(show);
}

// --- states --------------------------------------------------------------------------------

void TameButton::setgeayButton(bool on) {
    setColor(on ? kGreyTint : kCardColour);
    if (_numberLabel != nullptr) _numberLabel->setColor(on ? kGreyNumber : kNumberColour);
    grey(_picture, on);
    grey(_elementIcon, on);
    for (GreySprite* star : _stars) grey(star, on);
    _isGrey = on;
}

// Reaches further than setgeayButton, as the love mark and the quality badge change too. Both
// methods write the same body colour, number colour and grey marks, so the last call decides the
// look, while each keeps its own flag.
void TameButton::setTranslucent(bool on) {
    if (on) {
        setColor(kFadedTint);
        if (_numberLabel != nullptr) _numberLabel->setColor(kFadedNumber);
        for (GreySprite* part : {_picture, _elementIcon, _loveMark, _qualityBadge}) grey(part, true);
        for (GreySprite* star : _stars) grey(star, true);
    } else {
        setColor(kCardColour);
        if (_numberLabel != nullptr) {
            _numberLabel->setColor(kNumberColour);
            _numberLabel->setOpacity(255);
        }
        for (GreySprite* part : {_picture, _elementIcon, _loveMark, _qualityBadge}) restore(part);
        for (GreySprite* star : _stars) restore(star);
    }
    _isTranslucent = on;
}
