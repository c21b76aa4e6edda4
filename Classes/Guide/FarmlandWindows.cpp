// FarmlandWindows: the ripening animation of the starting pet's breed, and the OK button that appears after it.
#include "Guide/FarmlandWindows.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ButtonNormal.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// Layout numbers, in reference-screen units.
constexpr float kAnimationAboveMiddle = 132.f;
const engine::Size kOk(166.f, 64.f);
constexpr float kOkBottom = 12.f;
const engine::Color3B kOkColour(90, 170, 197);

// The root of a loaded scene file carries its AnimationManager as its user object. A null root or
// a user object of another type gives null, so the caller has one pointer to test.
engine::AnimationManager* timelineOf(engine::Node* root) {
    return root != nullptr ? dynamic_cast<engine::AnimationManager*>(root->getUserObject()) : nullptr;
}

/** The breed of the starting pet, or -1 without one. */
int startingBreed() {
    // Each link from the account to the species may be null, and a gap anywhere ends in -1.
    // initData plays a named sequence for 0 and above, so -1 means "run none by name".
    const PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    const ZQMyPetBreedInfo* pet = pets != nullptr ? pets->getDefaultMypetPartner() : nullptr;
    const ZQPetInfo* species = pet != nullptr ? pet->getPetInfo() : nullptr;
    return species != nullptr ? species->getPbid() : -1;
}

}  // namespace

FarmlandWindows* FarmlandWindows::createFarmlandWindows() {
    auto* window = new (std::nothrow) FarmlandWindows();
    if (window == nullptr) return nullptr;
    // The order matters: initData fills the content layer and gives up without one, so initWindow
    // must have succeeded first. On failure the release drops the reference taken by new.
    if (!window->initWindow(DataDef::smallNormalWindow, false) || !window->initData()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool FarmlandWindows::initData() {
    engine::LayerColor* content = getContent();
    if (content == nullptr) return false;
    const engine::Size size = content->getContentSize();

    _animation = SceneFileFactory::createNode(kSceneFile);
    if (_animation != nullptr) {
        _animation->setScale(ScaleFactor::getInstance()->scale);
        _animation->setPosition(size.width / 2, size.height / 2 + s(kAnimationAboveMiddle));
        content->addChild(_animation);
        if (engine::AnimationManager* timeline = timelineOf(_animation)) {
            // The callback is set before the sequence is started, so that its completion finds a
            // listener.
            timeline->setAnimationCompletedCallback(
                [this](engine::Node* root, const std::string& name) { onCompletedEvent(root, name); });
            const int breed = startingBreed();
            // The breed number itself is the sequence name: breed 7 asks for the sequence "7".
            if (breed >= 0) timeline->runAnimationsForSequenceNamed(UiUtil::IntToSting(breed));
        }
    }

    _ok = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kOk.width), s(kOk.height)), kOkColour,
                               ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_OK"), -1);
    if (_ok != nullptr) {
        // Measured from the bottom of the content: 12 + 64 / 2 = 44 reference units up.
        _ok->setPosition(size.width / 2, s(kOkBottom) + s(kOk.height) / 2);
        _ok->setVisible(false);
        _ok->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) buttonCallback(sender);
        });
        content->addChild(_ok);
    }
    // A missing animation or button does not fail the window; a missing content layer does.
    return true;
}

// Neither argument is looked at, so the end of whichever sequence finishes reveals the button.
void FarmlandWindows::onCompletedEvent(engine::Node*, const std::string&) {
    if (_ok != nullptr) _ok->setVisible(true);
}

void FarmlandWindows::buttonCallback(engine::Ref*) {
    if (myAccount != nullptr) {
        if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(kOkStep);
    }
    // This comes last because leaving the parent can drop the last reference to the window; no
    // member may be used after it.
    removeWindowFromParent();
}
