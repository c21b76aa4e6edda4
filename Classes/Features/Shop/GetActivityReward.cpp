// GetActivityReward: the ribbon, the reward grid, the reveal one by one and the OK button.
#include "Features/Shop/GetActivityReward.h"

#include <climits>
#include <new>
#include <string>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ActivityManager.h"
#include "Model/ZQAccount.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/PromptBox.h"
#include "UI/TameButton.h"
#include "UI/TouchListener.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kRibbonFile = "res/all/effect/particle_result_explosion_ribbon.plist";
constexpr const char* kRibbonTexture = "res/all/effect/particleTexture00.png";
constexpr const char* kBurstFile = "res/all/effect/particle_mysterytree_box_explosion.plist";
constexpr int kRibbonCapacity = 29;
constexpr int kRows = 3;
constexpr int kColumns = 5;
constexpr float kColumnStep = 108.f;
constexpr float kRowStep = 112.f;
// Used twice on purpose: the burst is raised by it at once and the pet card follows after it is
// shown, so the two still line up.
constexpr float kPetLift = 12.f;
constexpr float kRevealDelay = 0.1f;

// Recognises a pet by its widget class, because the reveal only receives a node and not the reward
// entry behind it.
bool isPetCard(const engine::Node* node) { return dynamic_cast<const TameButton*>(node) != nullptr; }

// Null when the account, its manager, the player's goal or the goal's row is absent; openChest
// then treats the chest as having no rewards.
const ZQActivityGoals* rowOf(int agid) {
    ActivityManager* manager = myAccount != nullptr ? myAccount->getPActivityManager() : nullptr;
    const ZQUserActivityGoals* goal = manager != nullptr ? manager->getUserActivityGoalsgetForAgid(agid) : nullptr;
    return goal != nullptr ? goal->getActivityGoals() : nullptr;
}

}  // namespace

// Only prepares the dimmed layer. The icons are built in onEnter, so the agid is set before
// anything reads it. The result is autoreleased, so the caller has to add it to a parent to keep
// it; on failed setup the layer is released here and null returned.
GetActivityReward* GetActivityReward::createGetActivityReward(int agid) {
    auto* layer = new (std::nothrow) GetActivityReward();
    if (layer == nullptr) return nullptr;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (!layer->initWithColor(engine::Color4B(0, 0, 0, 180), window.width, window.height)) {
        layer->release();
        return nullptr;
    }
    layer->setAgid(agid);
    layer->autorelease();
    return layer;
}

// Takes down a tooltip still showing when the layer goes away in the middle of a press.
GetActivityReward::~GetActivityReward() { activity_rewards::removeTooltip(_tooltip); }

// Returning true claims the touch, so the empty handlers below receive the rest of it.
bool GetActivityReward::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void GetActivityReward::onTouchMoved(engine::Touch*, engine::Event*) {}
void GetActivityReward::onTouchEnded(engine::Touch*, engine::Event*) {}
void GetActivityReward::onTouchCancelled(engine::Touch*, engine::Event*) {}

void GetActivityReward::onEnter() {
    engine::LayerColor::onEnter();
    // onEnter runs again if the layer is re-attached; without this guard a second listener and a
    // second set of icons would be added.
    if (_opened) return;
    _opened = true;
    TouchListener::listen(this, true, &GetActivityReward::onTouchBegan, &GetActivityReward::onTouchMoved,
                          &GetActivityReward::onTouchEnded, &GetActivityReward::onTouchCancelled);
    openChest();
}

void GetActivityReward::openChest() {
    const ZQActivityGoals* row = rowOf(_agid);
    _rewards = row != nullptr ? activity_rewards::parse(row->getGoalsgets()) : std::nullopt;
    _buttons.clear();
    _nextEntry = 0;
    const engine::Size window = getContentSize();
    engine::Vec2 ribbonAt(window.width / 2, window.height - s(100));
    float ribbonDrop = 0;
    // If either the batch or the ribbon cannot be created, ribbonDrop stays 0 and the grid simply
    // moves up.
    if (auto* batch = engine::ParticleBatchNode::create(kRibbonTexture, kRibbonCapacity)) {
        if (engine::ParticleSystemQuad* ribbon = engine::ParticleSystemQuad::create(kRibbonFile)) {
            ribbon->setPositionType(engine::ParticleSystemQuad::PositionType::FREE);
            ribbon->setAnchorPoint(engine::Vec2(0.5f, 1));
            ribbon->setPosition(ribbonAt);
            ribbonDrop = ribbon->getContentSize().height * ribbon->getScale();
            batch->addChild(ribbon);
        }
        addChild(batch, INT_MAX);
    }
    // Fills up to 15 slots row by row; later entries are not shown. Column i sits (i - 2) steps
    // from the centre, so columns 0 to 4 lie at -216, -108, 0, 108 and 216 before scaling. A slot
    // without an icon stays blank on screen, but _buttons has no gap, so its positions may differ
    // from entry indexes.
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            BaseButton* icon = createItemButton();
            if (icon == nullptr) continue;
            icon->setPosition(ribbonAt.x + static_cast<float>(i - 2) * s(kColumnStep),
                              ribbonAt.y - s(44) - ribbonDrop - icon->getContentSize().height / 2 -
                                  static_cast<float>(j) * s(kRowStep));
            icon->setVisible(false);
            addChild(icon);
            _buttons.push_back(icon);
        }
    }
    // Must be set before the reveal starts, as it counts the icons really built and decides when
    // OK appears.
    _rewardCount = static_cast<int>(_buttons.size());
    _ok = ButtonNormal::create(DataDef::ButtonShape(0), ScDataManager::getInstance()->getButtonSize_166X64(),
                               engine::Color3B(90, 170, 197),
                               ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_OK"), -1);
    if (_ok != nullptr) {
        _ok->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchOkey(sender); });
        _ok->setPosition(window.width / 2, s(200));
        // Nothing to reveal would otherwise leave the swallowing layer without a way out.
        _ok->setVisible(_rewardCount == 0);
        addChild(_ok);
    }
    _revealed = 0;
    openChestAction(_buttons.empty() ? nullptr : _buttons.front());
}

BaseButton* GetActivityReward::createItemButton() {
    // Advances even when no icon results, so each slot keeps its own entry. With entries 0 and 2
    // usable and 1 empty, the icons are made with indexes 0 and 2.
    const int index = _nextEntry++;
    if (!_rewards || index < 0 || static_cast<size_t>(index) >= _rewards->size()) return nullptr;
    const std::optional<activity_rewards::Entry>& entry = (*_rewards)[static_cast<size_t>(index)];
    if (!entry) return nullptr;
    BaseButton* icon = activity_rewards::createIcon(*entry, _agid, index);
    // Pet cards get no press handlers here, so they never open this layer's tooltip.
    if (icon != nullptr && entry->type != activity_rewards::kPet) {
        icon->addProBoxBangen([this](engine::Ref* sender, TouchType) { touchEquButtonBangen(sender); });
        icon->addProBoxCallBack([this](engine::Ref* sender, TouchType) { touchEquButtonEnd(sender); });
    }
    return icon;
}

// Reveals one icon, then chains to the next from its own callback. With three icons, the calls
// raise _revealed to 1, 2 and 3; the third callback shows OK and passes null, which ends the
// chain. The burst starts immediately and the icon appears 0.1 seconds later.
void GetActivityReward::openChestAction(engine::Node* node) {
    if (node == nullptr || _revealed >= _rewardCount) return;
    ++_revealed;
    const bool pet = isPetCard(node);
    if (engine::ParticleSystemQuad* burst = engine::ParticleSystemQuad::create(kBurstFile)) {
        burst->setPositionType(engine::ParticleSystemQuad::PositionType::GROUPED);
        burst->setScale(ScaleFactor::getInstance()->scale);
        burst->setPosition(node->getPositionX(), node->getPositionY() + (pet ? s(kPetLift) : 0));
        burst->setName("burst");
        addChild(burst, 10);
    }
    // _revealed was already raised, so it equals the index of the icon after this one.
    const size_t next = static_cast<size_t>(_revealed);
    // The chest owns the icons, so the step may name them; it dies with the node it runs on.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kRevealDelay), engine::CallFuncN::create([this, next, pet](engine::Node* shown) {
        shown->setVisible(true);
        // Has to come before the recursive call, which raises _revealed: afterwards, the second of
        // three icons would already see 3 and show OK too early.
        if (_revealed >= _rewardCount && _ok != nullptr) _ok->setVisible(true);
        openChestAction(next < _buttons.size() ? _buttons[next] : nullptr);
        if (pet) shown->setPositionY(shown->getPositionY() + s(kPetLift));
    })));
}

// Shows nothing while a tooltip is already held. The index is the button's entry index, not its
// place in _buttons, and it is checked against the parsed list before the entry is dereferenced.
void GetActivityReward::touchEquButtonBangen(engine::Ref* sender) {
    auto* icon = dynamic_cast<BaseButton*>(sender);
    if (icon == nullptr || !_rewards || _tooltip != nullptr) return;
    const int index = icon->getButtonIndex();
    if (index < 0 || static_cast<size_t>(index) >= _rewards->size() || !(*_rewards)[static_cast<size_t>(index)]) return;
    std::string title;
    std::string body;
    // An entry with no tooltip text leaves _tooltip null, so a later press can still open one.
    if (!activity_rewards::tooltipText(*(*_rewards)[static_cast<size_t>(index)], title, body)) return;
    _tooltip = activity_rewards::showTooltip(icon, title, body);
}

void GetActivityReward::touchEquButtonEnd(engine::Ref* /*sender*/) { activity_rewards::removeTooltip(_tooltip); }

// Detaching from the parent closes the layer; the icons and OK button are its children and go with
// it.
void GetActivityReward::touchOkey(engine::Ref* /*sender*/) { removeFromParent(); }
