// PropsButton: building the picture, label and count.
#include "Features/Profile/PropsButton.h"

#include "Foundation/ResourceManager.h"
#include "UI/LabelEx.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

// Builds an item button out of tagged child nodes and swaps them when the button is reused. The
// first build and updateButton both go through placeContent, which adds picture, label and count;
// the tags are how later calls find them again, so updateButton clears those three before placing
// new ones. The tick is managed apart by createImage and outlives an update.
PropsButton* PropsButton::createBuild(const std::string& image, const std::string& label, int count,
                                      const engine::Size& size) {
    auto* button = new PropsButton();
    if (!button->initBuild(image, label, count, size)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool PropsButton::initBuild(const std::string& image, const std::string& label, int count, const engine::Size& size) {
    // placeContent positions everything from the button's content size, so it must come after
    // initButton has been given that size.
    if (!init() || !initButton(std::string(), size)) return false;
    placeContent(image, label, count);
    return true;
}

void PropsButton::updateButton(const std::string& image, const std::string& label, int count) {
    // The old nodes go first, or two children would share a tag and lookups would find the stale
    // one. The tick's tag is not in this list: a reused button keeps its tick as it was until
    // createImage is called.
    for (int tag : {kPictureTag, kLabelTag, kCountTag}) {
        if (engine::Node* old = getChildByTag(tag)) old->removeFromParent();
    }
    placeContent(image, label, count);
    setColor(kPlainColor);
}

void PropsButton::createImage(bool show) {
    engine::Node* tick = getChildByTag(kTickTag);
    if (tick == nullptr) {
        // Hiding a tick that was never made needs no node.
        if (!show) return;
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_tick.png") != nullptr) {
            tick = engine::Sprite::createWithSpriteFrameName("icon_tick.png");
        }
        // An empty node stands in for a missing frame, so the tag is taken and later calls do not
        // try to build the tick again.
        if (tick == nullptr) tick = engine::Node::create();
        tick->setPosition(getContentSize().width, getContentSize().height);
        addChild(tick, 2, kTickTag);
    }
    tick->setVisible(show);
}

void PropsButton::placeContent(const std::string& image, const std::string& label, int count) {
    const engine::Size size = getContentSize();
    // The requested name is kept even when its frame is missing and an empty holder is shown. The
    // count is kept as well when it is 0 or less and gets no number.
    _image = image;
    _count = count;
    engine::Node* picture = nullptr;
    if (!image.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image) != nullptr) {
        picture = engine::Sprite::createWithSpriteFrameName(image);
    }
    if (picture == nullptr) picture = engine::Node::create();
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture, 0, kPictureTag);
    const std::string font = ResourceManager::getInstance()->getBMFontFileName();
    if (!label.empty()) {
        LabelEx* text = LabelEx::createWithBMFont(font, label, 17, engine::Color3B::WHITE);
        // Anchored by its top edge at height 0, the label hangs below the button.
        text->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        text->setPosition(size.width / 2, 0);
        addChild(text, 1, kLabelTag);
    }
    if (count > 0) {
        LabelEx* number = LabelEx::createWithBMFont(font, "x" + std::to_string(count), 17, engine::Color3B::WHITE);
        // Anchored by its bottom right corner, the count stands inside the button's lower right
        // corner. A count of 3 reads "x3", and 1 still reads "x1".
        number->setAnchorPoint(engine::Vec2(1.f, 0.f));
        number->setPosition(size.width, 0);
        addChild(number, 1, kCountTag);
    }
}
