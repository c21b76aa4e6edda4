// PlayerTalkSprite: reading, replacing and placing the talking character.
#include "Guide/PlayerTalkSprite.h"

#include <new>

#include "Foundation/ScaleFactor.h"
#include "UI/SceneFileFactory.h"
#include "engine/scenefile/AnimationManager.h"

// Wraps one scene-file character in a layer and swaps it on demand. Creation goes through
// changePlayerName, so the first load and later replacements share one path, and positions are
// passed to the character while the layer itself stays put.
PlayerTalkSprite* PlayerTalkSprite::createPlayerTalkSprite(const std::string& file, int number) {
    auto* talk = new (std::nothrow) PlayerTalkSprite();
    if (talk == nullptr) return nullptr;
    if (!talk->init()) {
        talk->release();
        return nullptr;
    }
    talk->_number = number;
    talk->changePlayerName(file);
    talk->autorelease();
    return talk;
}

void PlayerTalkSprite::changePlayerName(const std::string& file) {
    // The pointer is cleared along with the old child, so a failed load below leaves null, which
    // setPosition checks for.
    if (_character != nullptr) {
        _character->removeFromParentAndCleanup(true);
        _character = nullptr;
    }
    engine::Node* character = SceneFileFactory::createNode(file);
    if (character == nullptr) {
        setContentSize(engine::Size::ZERO);
        return;
    }
    character->setScale(ScaleFactor::getIphoneIpadValue(1.f));
    addChild(character);
    _character = character;
    setContentSize(character->getContentSize());
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(character->getUserObject())) {
        timeline->runAnimationsForSequenceNamed("normal");
    }
}

void PlayerTalkSprite::setPosition(const engine::Vec2& position) {
    // A position given while there is no character is dropped, and a replacement does not inherit
    // the old one's.
    if (_character != nullptr) _character->setPosition(position);
}
