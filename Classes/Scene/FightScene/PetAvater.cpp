// PetAvater: the reserve card's members and its picture, level and element icon.
#include "Scene/FightScene/PetAvater.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Scene/FightScene/FightPetObj.h"
#include "UI/LabelEx.h"
#include "UI/SceneFileFactory.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace {
constexpr const char* kSourceName = "Classes/Scene/FightScene/PetAvater";
}

// Gives null when the scene file yields no node or one of another type, so callers must check. The
// members have to be assigned by the loading before initCreate fills them.
PetAvater* PetAvater::createInfo(FightPetObj* pet) {
    auto* card = dynamic_cast<PetAvater*>(SceneFileFactory::createNode(kCardFile));
    if (card == nullptr) return nullptr;
    card->initCreate(pet);
    return card;
}

// The single = is meant: each line assigns and then tests the result. An "avater" node that is not
// a Sprite leaves the member null and returns false, as does an unknown name.
bool PetAvater::onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) {
    if (name == "avater") return (_avater = dynamic_cast<engine::Sprite*>(node)) != nullptr;
    if (name == "element_position") return (_elementPosition = node) != nullptr;
    if (name == "level_position") return (_levelPosition = node) != nullptr;
    return false;
}

void PetAvater::onNodeLoaded(engine::Node* /*node*/) {
    // Typed as const void* so that Sprite and Node pointers fit one table. A missing member is
    // logged and no more, since initCreate skips the part it would hold.
    const std::pair<const char*, const void*> members[] = {
        {"avater", _avater}, {"element_position", _elementPosition}, {"level_position", _levelPosition}};
    for (const auto& [name, member] : members) {
        if (member == nullptr) engine::log("%s:%d: scene-file member \"%s\" missing", kSourceName, __LINE__, name);
    }
}

// A trait outside 1 to 3, such as 0 or 4, gets the "none" icon, so a name always comes back.
std::string PetAvater::elementIcon(int trait) {
    switch (trait) {
    case 1: return "icon_element_water.png";
    case 2: return "icon_element_fire.png";
    case 3: return "icon_element_soil.png";
    default: return "icon_element_none.png";
    }
}

// Adds children without removing earlier ones, so it should run once per card. A null pet leaves
// the card as loaded, and a picture, label or icon that cannot be created is left out alone.
void PetAvater::initCreate(FightPetObj* pet) {
    if (pet == nullptr) return;
    const float screen = ScaleFactor::getInstance()->scale;
    if (_avater != nullptr) {
        if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(pet->getRsicon())) {
            ScaleFactor::setScaleNumber(picture, 72.f);
            const engine::Size size = _avater->getContentSize();
            // Centres the picture in its frame: a frame of 80 by 100 puts it at (40, 50).
            picture->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            _avater->addChild(picture);
        }
    }
    if (_levelPosition != nullptr) {
        // Dividing by the screen scale offsets it: at scale 2 the font size is 10.
        if (LabelEx* level = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                       std::to_string(pet->getLevel()), 20.f / screen,
                                                       engine::Color3B::WHITE)) {
            // Anchored at the right edge, so "7" and "12" end at the same point and longer numbers
            // grow to the left.
            level->setAnchorPoint(engine::Vec2(1.f, 0.5f));
            _levelPosition->addChild(level);
        }
    }
    if (_elementPosition != nullptr) {
        if (engine::Sprite* element = engine::Sprite::createWithSpriteFrameName(elementIcon(pet->getTrait()))) {
            ScaleFactor::setScaleNumber(element, ScaleFactor::getIphoneIpadValue(24) / screen);
            _elementPosition->addChild(element);
        }
    }
}
