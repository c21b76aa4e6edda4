// PetSkillButton: pictures, the shader fill, the ready flash, sinking on death and the click rule.
#include "Scene/FightScene/PetSkillButton.h"

#include "Foundation/ScaleFactor.h"
#include "Scene/FightScene/FightManager.h"
#include "UI/BaseButton.h"
#include "UI/GreySprite.h"
#include "UI/SceneFileFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr const char* kSourceName = "Classes/Scene/FightScene/PetSkillButton";
constexpr float kPetIconSide = 72.f;
constexpr float kMoveTime = 0.3f;
constexpr float kFlashTime = 0.5f;
// The tag lets a running flash be found and stopped before a new one starts.
constexpr int kFlashActionTag = 1301;

template <class F>
engine::SEL_CallFunc notice(F f) {
    return static_cast<engine::SEL_CallFunc>(f);
}

} // namespace

PetSkillButton* PetSkillButton::create() {
    auto* button = new PetSkillButton();
    button->autorelease();
    return button;
}

PetSkillButton* PetSkillButton::createButton() {
    // The loader has to fill _skillBack before initCreate binds the click to it; without that
    // member the button is still returned but takes no clicks.
    auto* button = dynamic_cast<PetSkillButton*>(SceneFileFactory::createNode(kButtonFile));
    if (button == nullptr) return nullptr;
    button->initCreate();
    return button;
}

PetSkillButton::~PetSkillButton() {
    // The manager is told twice because it knows the button in two ways, as a notice target and as
    // a fight item button. Either entry left behind would point to a destroyed object.
    if (FightManager* manager = FightManager::peekInstance()) {
        manager->noticeCenterRemove(this);
        manager->removeFightItemButton(this);
    }
}

bool PetSkillButton::onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) {
    if (name != "skill_back") return false;
    auto* button = dynamic_cast<BaseButton*>(node);
    // A node of the wrong type is refused and _skillBack stays null, which onNodeLoaded then logs.
    if (button == nullptr) return false;
    _skillBack = button;
    return true;
}

void PetSkillButton::onNodeLoaded(engine::Node* /*node*/) {
    if (_skillBack == nullptr) engine::log("%s:%d: scene-file member \"skill_back\" missing", kSourceName, __LINE__);
}

void PetSkillButton::onEnter() {
    engine::Node::onEnter();
    // The place is read anew at each entry, so the owner must position the button before adding it
    // to the scene. onBatte returns to this point.
    _homePosition = getPosition();
}

void PetSkillButton::initCreate() {
    FightManager* manager = FightManager::getInstance();
    manager->noticeCenterRegister(RegisterTypePetEnter, this, notice(&PetSkillButton::onBatte));
    manager->noticeCenterRegister(RegisterTypePetDead, this, notice(&PetSkillButton::onDead));
    if (_skillBack != nullptr) {
        _skillBack->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) onSkillBackReleased();
        });
    }
}

void PetSkillButton::onSkillBackReleased() {
    const FightManager* manager = FightManager::getInstance();
    // Clicks are dropped without a listener, after the battle is over and during a pause. How far
    // the skill has filled is not checked here, so that is left to the listener.
    if (!_clickListener || manager->getGameOver() || manager->getPauseGame()) return;
    // The call goes through a copy, because the listener may replace the stored one or destroy the
    // button while it is still running.
    const ClickListener listener = _clickListener;
    listener(this);
}

int PetSkillButton::getPetId() const { return _pet != nullptr ? _pet->getId() : -1; }

void PetSkillButton::setFightPetObj(FightPetObj* pet) {
    // With a null pet updateUI returns at once, so the previous pictures stay while getPetId
    // already answers -1.
    _pet = pet;
    updateUI();
}

void PetSkillButton::updateUI() {
    if (_pet == nullptr || _skillBack == nullptr) return;
    _iconHolder = dynamic_cast<engine::Sprite*>(_skillBack->getChildByTag(kIconHolderTag));
    if (_petIcon != nullptr) {
        // Removal may destroy the icon, so the pointer is cleared at once; creating the new one
        // can fail, and the old address must not remain.
        _petIcon->removeFromParentAndCleanup(true);
        _petIcon = nullptr;
    }
    if (_iconHolder != nullptr) {
        _petIcon = GreySprite::createWithSpriteFrameName(_pet->getRsicon(), false);
        if (_petIcon != nullptr) {
            ScaleFactor::setScaleNumber(_petIcon, kPetIconSide);
            const engine::Size size = _iconHolder->getContentSize();
            _petIcon->setPosition(size.width / 2, size.height / 2);
            _iconHolder->addChild(_petIcon);
        }
    }
    const std::string skillIcon = _pet->getSkillIcon();
    engine::Node* skillHolder = _skillBack->getChildByTag(kSkillIconHolderTag);
    if (!skillIcon.empty() && skillHolder != nullptr) {
        // A newcomer's icon replaces the dead pet's instead of stacking on it.
        if (_skillIcon != nullptr) {
            _skillIcon->removeFromParentAndCleanup(true);
            _skillIcon = nullptr;
            // The mask is a child of the skill icon and goes with it. If it were not cleared, a
            // failed load of the new icon would leave the shader code below working on a destroyed
            // sprite.
            _skillMask = nullptr;
        }
        if (engine::Node* icon = SceneFileFactory::createNode(skillIcon)) {
            skillHolder->addChild(icon);
            _skillIcon = icon;
            _skillMask = dynamic_cast<engine::Sprite*>(icon->getChildByTag(kSkillMaskTag));
        }
    }
    if (_skillMask != nullptr) {
        const std::string fragment = engine::FileUtils::getInstance()->getStringFromFile(kShaderFile);
        engine::GLProgram* program =
            engine::GLProgram::createWithByteArrays(engine::shaders::positionTextureColorNoMvpVert, fragment.c_str());
        if (program != nullptr) {
            // Attribute locations take effect only when a program is linked, so the three bindings
            // must come before link. Uniforms can be looked up only after it.
            program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION,
                                        engine::GLProgram::VERTEX_ATTRIB_POSITION);
            program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR,
                                        engine::GLProgram::VERTEX_ATTRIB_COLOR);
            program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                                        engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
            program->link();
            program->updateUniforms();
            _skillMask->setGLProgram(program);
        }
        // Set after the program, since the value is written to the mask's current program state. 1
        // is the bottom edge of the texture, at or below any frame in it, and stands for an empty
        // fill.
        setPercenty(1.f);
    }
    _readyFlash = dynamic_cast<engine::Sprite*>(_skillBack->getChildByTag(kReadyFlashTag));
    if (_readyFlash != nullptr) _readyFlash->setVisible(false);
}

void PetSkillButton::setPercenty(float value) {
    if (_skillMask == nullptr) return;
    if (engine::GLProgramState* state = _skillMask->getGLProgramState()) state->setUniformFloat("percenty", value);
}

void PetSkillButton::updatePercentage(float fraction) {
    if (_skillMask != nullptr && _skillMask->getTexture() != nullptr) {
        const float h = static_cast<float>(_skillMask->getTexture()->getPixelsHigh());
        if (h > 0.f) {
            const engine::Rect& r = _skillMask->getTextureRect();
            const float top = r.origin.y / h;
            const float bottom = (r.origin.y + r.size.height) / h;
            setPercenty(bottom - fraction * (bottom - top));
        }
    }
    if (fraction >= 1.f && _readyFlash != nullptr) {
        // Each call at 1 or more starts the flash over. Stopping the old one keeps endless fades
        // from piling up, and opacity 0 before showing the sprite avoids a bright first frame. One
        // cycle lasts a second, half in and half out.
        _readyFlash->stopActionByTag(kFlashActionTag);
        _readyFlash->setOpacity(0);
        _readyFlash->setVisible(true);
        engine::Action* flash = engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(kFlashTime), engine::FadeOut::create(kFlashTime)));
        flash->setTag(kFlashActionTag);
        _readyFlash->runAction(flash);
    }
}

void PetSkillButton::resetTime() {
    setPercenty(1.f);
    if (_readyFlash != nullptr) {
        // The flash repeats forever and never ends by itself, so it has to be stopped here as well
        // as hidden.
        _readyFlash->stopAllActions();
        _readyFlash->setVisible(false);
    }
}

void PetSkillButton::onBatte() {
    // The target is absolute, so the button gets home from wherever it sank to. Resetting the
    // state afterwards lets the next death sink it again.
    runAction(engine::MoveTo::create(kMoveTime, _homePosition));
    _state = RoleStateOnMap;
}

void PetSkillButton::onDead() {
    // The move below is relative, so a second notice for the same death would push the button down
    // further.
    if (_state == RoleStateDead) return;
    // Half of the height as shown: a content height of 100 at scale 0.8 sinks by 40.
    const float sink = getContentSize().height * getScaleY() * 0.5f;
    runAction(engine::MoveBy::create(kMoveTime, {0.f, -sink}));
    _state = RoleStateDead;
    if (_petIcon != nullptr) _petIcon->setGray(true);
    resetTime();
}
