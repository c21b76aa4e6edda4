// RankCells: the rows of the ranking lists: ranked players with medal, badges and value text, and ranked kingdoms.
#pragma once

#include "Features/Arena/RankData.h"
#include "UI/PetTableView.h"

namespace engine {
class Label;
class Sprite;
}

/** Tags and names by which a recycled row finds its parts again. */
namespace rankrow {
constexpr int kNameTag = 104;
constexpr int kPlaceTag = 105;
constexpr int kMedalTag = 120;
constexpr int kMenuIconTag = 1024;
constexpr int kSecondLineTag = 201;  // kingdom name, or the members text of a kingdom row
constexpr int kValueTag = 202;
constexpr const char* kHeadName = "leftIcon";
constexpr const char* kLevelName = "levelNode";
constexpr const char* kMenuIconName = "menuIcon";
constexpr const char* kBadgeName = "headSp";
/** The medal frame of a place: gold, silver and copper for 1 to 3, the plain one for any other. */
const char* medalFrame(int place);
}  // namespace rankrow

/** Head icon, level badge, name, menu icon, medal and place. Main thread only. */
class RankBaseCell : public PetTableViewCell {
public:
    bool initWithbasecell(int uid, int gender, int exp, const std::string& name, int place);
    void updateBaseCell(int uid, int gender, int exp, const std::string& name, int place);

protected:
    ~RankBaseCell() override = default;
    engine::Label* label(int tag) const;
    void placeMenuIcon();
};

/** An arena row: adds the VIP badge, the kingdom badge and name, and the friend mark. */
class QualifyCell : public RankBaseCell {
public:
    static QualifyCell* createQuaCell(const QualifyData& data);
    bool initWithquaCell(const QualifyData& data);
    void updataQuaCell(const QualifyData& data);
    int getUid() const { return _uid; }
    engine::Node* getKingdomBadge() const { return _badge; }
    engine::Node* getFriendMark() const { return _friendMark; }

protected:
    ~QualifyCell() override = default;
    /** Puts the value text, or hides it with an empty text. */
    void setValueText(const std::string& text);

private:
    void placeFriendMark();
    engine::Node* _vip = nullptr;
    engine::Node* _badge = nullptr;
    engine::Node* _friendMark = nullptr;
    int _uid = 0;
};

/** A helper row: the hearts received. */
class HelperCell : public QualifyCell {
public:
    static HelperCell* createHelperCell(const HelperData& data);
    void updatahlperCell(const HelperData& data);

protected:
    ~HelperCell() override = default;
};

/** A player-list row: the value of its list's item. */
class PlayerRankCell : public QualifyCell {
public:
    /** The kind is carried for the caller's sake: the record's item chooses the text. */
    static PlayerRankCell* createCell(const PlayerData& data, int kind);
    void updateCell(const PlayerData& data);
    const PlayerData& getData() const { return _data; }

protected:
    ~PlayerRankCell() override = default;

private:
    PlayerData _data;
};

/** A ranked kingdom: badge, kingdom level, name, members and king, medal and value. */
class KingDomCell : public PetTableViewCell {
public:
    static KingDomCell* creare(const KingDomSt& data);
    void updatekingDomCell(const KingDomSt& data);
    engine::Node* getKingdomBadge() const { return _badge; }

protected:
    ~KingDomCell() override = default;

private:
    bool initWith(const KingDomSt& data);
    engine::Node* _badge = nullptr;
};
