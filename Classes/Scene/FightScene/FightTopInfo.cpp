// FightTopInfo: the header's members, the player's and the opponent's set-up and the opponent's updates.
#include "Scene/FightScene/FightTopInfo.h"
#include "Foundation/Shorthands.h"
#include "Scene/FightScene/BattleSupport.h"

#include <cmath>

#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "UI/HeadSprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"

namespace {

// Fills one fighter's header from a scene file and, for the opponent, replaces its contents later.
// Loading hands the named nodes to onAssignMember, then onNodeLoaded reports those that are
// missing; the rest of the code tests for null and carries on without them. initCreateMy fills the
// player's side, while initCreateOther makes placeholders and keeps pointers to them for the
// update methods. As the opponent's header is shown mirrored, its parts are flipped once more to
// read normally.
constexpr const char* kSourceName = "Classes/Scene/FightScene/FightTopInfo";
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);

float scale() { return ScaleFactor::getInstance()->scale; }
using battle::account;
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}
/** Puts the VIP frame on the badge; false when the frame does not exist. */
bool showVip(engine::Sprite* badge, int vip) {
    if (badge == nullptr) return false;
    // VIP 3 looks up "icon_vip_3.png" in the frame cache, so the sheet holding it must be loaded
    // already.
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_vip_" + std::to_string(vip) + ".png");
    if (frame == nullptr) return false;
    badge->setSpriteFrame(frame);
    return true;
}

} // namespace

FightTopInfo* FightTopInfo::createInfo() { return dynamic_cast<FightTopInfo*>(SceneFileFactory::createNode(kInfoFile)); }

bool FightTopInfo::onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) {
    // The result tells whether the member was taken: a node of the wrong type leaves it null and
    // gives false, as an unknown name does.
    if (name == "avater") return (_avater = dynamic_cast<engine::Sprite*>(node)) != nullptr;
    if (name == "vip_level") return (_vipLevel = dynamic_cast<engine::Sprite*>(node)) != nullptr;
    if (name == "name_position") return (_namePosition = node) != nullptr;
    if (name == "level_position") return (_levelPosition = node) != nullptr;
    if (name == "headNode") return (_headNode = node) != nullptr;
    if (name == "nameNode") return (_nameNode = node) != nullptr;
    return false;
}

void FightTopInfo::onNodeLoaded(engine::Node* /*node*/) {
    const std::pair<const char*, const void*> members[] = {
        {"avater", _avater},         {"vip_level", _vipLevel}, {"name_position", _namePosition},
        {"level_position", _levelPosition}, {"headNode", _headNode}, {"nameNode", _nameNode}};
    for (const auto& [name, member] : members) {
        // A missing member is only logged and loading goes on, which is why later code tests each
        // pointer.
        if (member == nullptr) engine::log("%s:%d: scene-file member \"%s\" missing", kSourceName, __LINE__, name);
    }
}

engine::Node* FightTopInfo::makeLevelBadge(int exp) const {
    engine::Node* badge = UiUtil::createLevelNode(exp, true, kLevelBase, kLevelFill);
    // The bar scales the whole header by the screen factor, so that factor is divided out here;
    // otherwise it would count twice.
    if (badge != nullptr) ScaleFactor::setScaleNumber(badge, s(32) / scale());
    return badge;
}

// Keeps no pointer to the head or level badge it adds, so updateHead and updateLevel do nothing on
// a header filled here.
void FightTopInfo::initCreateMy() {
    ZQAccount* a = account();
    if (a == nullptr) return;
    if (_avater != nullptr) {
        if (HeadSprite* head = HeadSprite::createUid(std::to_string(a->getUid()), s(64) / scale())) {
            head->setPosition(centreOf(_avater));
            _avater->addChild(head);
        }
    }
    showVip(_vipLevel, a->getVip());
    if (_levelPosition != nullptr) {
        if (engine::Node* badge = makeLevelBadge(a->getExp())) _levelPosition->addChild(badge);
    }
    if (_namePosition != nullptr) {
        if (engine::Label* name = UiUtil::createTTF(a->getUsername(), 16, engine::Color3B::WHITE)) {
            _namePosition->addChild(name);
        }
    }
}

void FightTopInfo::initCreateOther() {
    ZQAccount* a = account();
    if (_avater != nullptr) {
        // The head of uid "0" and, below, the player's own VIP, level and name stand in until the
        // opponent's data arrives.
        _headSprite = HeadSprite::createUid("0", s(64) / scale());
        if (_headSprite != nullptr) {
            _headSprite->setPosition(centreOf(_avater));
            // The bar gives this header a negative X scale; a second flip on the child cancels it,
            // as -1 times -1 is 1.
            _headSprite->setScaleX(-_headSprite->getScaleX());
            _avater->addChild(_headSprite);
        }
    }
    if (a == nullptr) return;
    if (showVip(_vipLevel, a->getVip())) {
        _vipLevel->setScaleX(-_vipLevel->getScaleX());
        // A flip turns the badge about its anchor. For a left anchor at x 10 and a width of 40, it
        // would cover -30 to 10 instead of 10 to 50; moving it by its width to x 50 restores the
        // span.
        _vipLevel->setPositionX(_vipLevel->getPositionX() + _vipLevel->getContentSize().width * std::abs(_vipLevel->getScaleX()));
    }
    if (_levelPosition != nullptr) {
        _levelBadge = makeLevelBadge(a->getExp());
        if (_levelBadge != nullptr) {
            _levelBadge->setScaleX(-_levelBadge->getScaleX());
            _levelPosition->addChild(_levelBadge);
        }
    }
    if (_namePosition != nullptr) {
        _nameLabel = UiUtil::createTTF(a->getUsername(), 16, engine::Color3B::WHITE);
        if (_nameLabel != nullptr) {
            _nameLabel->setScaleX(-_nameLabel->getScaleX());
            _namePosition->addChild(_nameLabel);
        }
    }
}

void FightTopInfo::updateHead(int uid) {
    if (_headSprite != nullptr) _headSprite->updateHeadByUid(std::to_string(uid), "");
}

void FightTopInfo::updateName(const std::string& name) {
    if (_nameLabel != nullptr) {
        _nameLabel->removeFromParent();
        // Cleared at once, since the method may return before a new label exists and the old one
        // may be gone.
        _nameLabel = nullptr;
    }
    if (_namePosition == nullptr) return;
    _nameLabel = UiUtil::createTTF(name, 16, engine::Color3B::WHITE);
    if (_nameLabel == nullptr) return;
    // The new label starts unmirrored, so it needs its own flip against the header's.
    _nameLabel->setScaleX(-1.f);
    _namePosition->addChild(_nameLabel);
}

// Swaps only the picture, so the flip and shift from initCreateOther stay; without a matching
// frame the old badge remains.
void FightTopInfo::updateVip(int vip) { showVip(_vipLevel, vip); }

void FightTopInfo::updateLevel(int exp) {
    if (_levelBadge == nullptr) return;
    // The parent must be read before the removal, which detaches the badge and may destroy it.
    engine::Node* holder = _levelBadge->getParent();
    _levelBadge->removeFromParent();
    _levelBadge = makeLevelBadge(exp);
    // If no new badge could be made, the pointer stays null and later calls return at the first
    // test.
    if (_levelBadge == nullptr || holder == nullptr) return;
    _levelBadge->setScaleX(-_levelBadge->getScaleX());
    holder->addChild(_levelBadge);
}

void FightTopInfo::setHeadVisible(bool on) {
    if (_headNode != nullptr) _headNode->setVisible(on);
}
void FightTopInfo::setNameVisible(bool on) {
    if (_nameNode != nullptr) _nameNode->setVisible(on);
}
void FightTopInfo::setVipVisible(bool on) {
    // updateVip does not touch visibility, so a badge hidden here stays hidden through an update.
    if (_vipLevel != nullptr) _vipLevel->setVisible(on);
}
