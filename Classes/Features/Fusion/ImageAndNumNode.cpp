// ImageAndNumNode: the icon and the two counts.
#include "Features/Fusion/ImageAndNumNode.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "UI/LabelEx.h"
#include "engine/render/Sprite.h"

namespace {
constexpr float kIconSide = 40;
constexpr float kFontSize = 17;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kShort(255, 0, 0);
}  // namespace

ImageAndNumNode* ImageAndNumNode::create(int iiid, int needed) {
    auto* node = new ImageAndNumNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    node->updataContent(iiid, needed);
    return node;
}

void ImageAndNumNode::updataContent(int iiid, int needed) {
    _iiid = iiid;
    _needed = needed;
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQItemInfo* row = items != nullptr ? items->getItemInfoForIiid(iiid) : nullptr;
    const ZQUserItem* owned = items != nullptr ? items->getUserItemForItemVector(iiid) : nullptr;
    const int have = owned != nullptr ? owned->getValue() : 0;
    const float side = ScaleFactor::getIphoneIpadValue(kIconSide);
    if (_icon != nullptr) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    if (row != nullptr && !row->getIcon().empty()) {
        _icon = engine::Sprite::createWithSpriteFrameName(row->getIcon());
        if (_icon != nullptr) {
            const float width = _icon->getContentSize().width;
            if (width > 0) _icon->setScale(side / width);
            _icon->setPosition(0, side / 2);
            addChild(_icon);
        }
    }
    const std::string& font = ResourceManager::getInstance()->getBMFontFileName();
    if (_owned == nullptr) {
        _owned = LabelEx::createWithBMFont(font, "", kFontSize, kWhite);
        _neededLabel = LabelEx::createWithBMFont(font, "", kFontSize, kWhite);
        if (_owned == nullptr || _neededLabel == nullptr) {
            _owned = _neededLabel = nullptr;
            return;
        }
        _owned->setAnchorPoint(engine::Vec2(1, 0.5f));
        _neededLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        addChild(_owned);
        addChild(_neededLabel);
    }
    _owned->setString(UiUtil::IntToSting(have));
    _owned->setColor(have < needed ? kShort : kWhite);
    _neededLabel->setString("/" + UiUtil::IntToSting(needed));
    _owned->setPosition(0, -side / 4);
    _neededLabel->setPosition(0, -side / 4);
}
