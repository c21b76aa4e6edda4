// FightTopInfo: a fighter's header at the top of the battle screen: avatar, VIP badge, level badge and name.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scenefile/SceneInterfaces.h"

namespace engine {
class Label;
class Sprite;
}
class HeadSprite;

/**
 * Built from "res/all/ccbi/battle_people_avater.ccbi" ("peopleAvater" in the scene files).
 * The player's header is filled once; the opponent's starts as placeholders, is mirrored by
 * its bar and keeps its parts unmirrored for the later updates. Main thread only.
 */
class FightTopInfo : public engine::Node, public engine::SceneMemberAssigner, public engine::SceneNodeLoadedListener {
public:
    static constexpr const char* kInfoFile = "res/all/ccbi/battle_people_avater.ccbi";

    ENGINE_CREATE_FUNC(FightTopInfo)
    /** The header file's root; null when the root is not a FightTopInfo. */
    static FightTopInfo* createInfo();

    bool onAssignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node) override;

    void initCreateMy();
    void initCreateOther();
    void updateHead(int uid);
    void updateName(const std::string& name);
    void updateVip(int vip);
    void updateLevel(int exp);
    void setHeadVisible(bool on);
    void setNameVisible(bool on);
    void setVipVisible(bool on);

    engine::Sprite* getAvater() const { return _avater; }
    engine::Sprite* getVipLevel() const { return _vipLevel; }
    engine::Node* getNamePosition() const { return _namePosition; }
    engine::Node* getLevelPosition() const { return _levelPosition; }
    engine::Node* getHeadNode() const { return _headNode; }
    engine::Node* getNameNode() const { return _nameNode; }
    engine::Label* getNameLabel() const { return _nameLabel; }
    HeadSprite* getHeadSprite() const { return _headSprite; }
    engine::Node* getLevelBadge() const { return _levelBadge; }

protected:
    FightTopInfo() = default;

private:
    engine::Node* makeLevelBadge(int exp) const;

    engine::Sprite* _avater = nullptr;
    engine::Sprite* _vipLevel = nullptr;
    engine::Node* _namePosition = nullptr;
    engine::Node* _levelPosition = nullptr;
    engine::Node* _headNode = nullptr;
    engine::Node* _nameNode = nullptr;
    engine::Label* _nameLabel = nullptr;
    HeadSprite* _headSprite = nullptr;
    engine::Node* _levelBadge = nullptr;
};
