// ChatClewFont: building, placing and timing out the chat ticker.
#include "Features/Social/ChatClewFont.h"

#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {
constexpr float kFontSize = 17.f;
constexpr float kGap = 6.f;
constexpr float kTopOffset = 87.f;
constexpr float kVisitTopOffset = 54.f;
constexpr float kVisitRightOffset = 66.f;
constexpr int kDefaultShowSeconds = 3;
const engine::Color3B kNameColor{170, 249, 255};
}  // namespace

ChatClewFont* ChatClewFont::getInstance() {
    auto* helper = new ChatClewFont();
    helper->autorelease();
    return helper;
}

engine::Node* ChatClewFont::showChatFont(const std::string& name, const std::string& text) {
    engine::Node* ticker = engine::Node::create();
    ticker->setName(kTickerName);
    engine::Label* nameLabel = UiUtil::createTTF(name, kFontSize, kNameColor);
    engine::Label* textLabel = UiUtil::createTTF(text, kFontSize, engine::Color3B::WHITE);
    nameLabel->setName("name");
    textLabel->setName("text");
    nameLabel->setAnchorPoint(engine::Vec2::ZERO);
    textLabel->setAnchorPoint(engine::Vec2::ZERO);
    const float nameWidth = nameLabel->getContentSize().width;
    textLabel->setPosition(nameWidth + kGap, 0.f);
    ticker->addChild(nameLabel);
    ticker->addChild(textLabel);
    const float height = std::max(nameLabel->getContentSize().height, textLabel->getContentSize().height);
    ticker->setContentSize(engine::Size(nameWidth + kGap + textLabel->getContentSize().width, height));
    return ticker;
}

engine::Node* ChatClewFont::createChatFont(const std::string& name, const std::string& text, engine::Node* parent,
                                           bool onVisit) {
    if (parent == nullptr) return nullptr;
    engine::Node* ticker = showChatFont(name, text);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ticker->setPositionY(visible.height - kTopOffset);
    if (onVisit) {
        ticker->setAnchorPoint(engine::Vec2(1.f, ticker->getAnchorPoint().y));
        ticker->setPosition(visible.width - kVisitRightOffset, visible.height - kVisitTopOffset);
    }
    parent->addChild(ticker);
    int seconds = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHATROOM_GET_NEW_SHOW_TIME");
    if (seconds <= 0) seconds = kDefaultShowSeconds;
    ticker->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(seconds)),
                                               engine::RemoveSelf::create(true), nullptr));
    return ticker;
}
