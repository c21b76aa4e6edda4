// PetPartnerInfo with ParterInfocell: the information tab of another player's window: the card (avatar, level, name, visit, tamed pets, VIP, kingdom) and the achievement rows.
#pragma once

#include <string>
#include <vector>

#include "Features/Profile/ProfileTabParts.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"

class ButtonNormal;
class PlayerInfo;
class ZQAccount;
class ZQUserAchievement;

/**
 * One achievement row of another player: title, intro with the tier target, three stars.
 * The record is not owned; the list rebinds the row when it recycles it. Main thread only.
 */
class ParterInfocell : public engine::TableViewCell {
public:
    static constexpr int kBackgroundTag = 111;
    static constexpr int kTitleTag = 112;
    static constexpr int kIntroTag = 123;
    static constexpr int kFirstStarTag = 200;
    static constexpr const char* kBackgroundName = "m_bgNode";

    /** Null for a record without its catalogue row or a failed layout. */
    static ParterInfocell* createCell(ZQUserAchievement* record);
    /** Shows another record; one without a catalogue row is ignored. */
    void updateCellByData(ZQUserAchievement* record, bool unused);
    ZQUserAchievement* getRecord() const { return _record; }

    /** Stars lit: the received values that are not 0 (a value means "claimed", not a count). */
    static int litStars(const ZQUserAchievement* record);
    /** The target the intro names for the record's shown tier; -1 past the last tier. */
    static int tierTarget(const ZQUserAchievement* record);

protected:
    ParterInfocell() = default;

private:
    bool createContent();
    void setinfocell();

    ZQUserAchievement* _record = nullptr;
};

/**
 * Built empty for a uid (filled once the window has both info replies) or at once from an
 * account already held. The record, the account and the achievement records are not owned:
 * the window that made the page outlives it. Main thread only.
 */
class PetPartnerInfo : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kRowTag = 1000;
    static constexpr int kNewBadgeTag = 1002;
    static constexpr const char* kAvatarName = profile_tab::kAvatarName;
    static constexpr const char* kHeadName = profile_tab::kHeadName;
    static constexpr const char* kGenderName = profile_tab::kGenderName;
    static constexpr const char* kNameName = profile_tab::kNameName;
    static constexpr const char* kVisitFunction = "FUNCTION_VISIT_TOWN";
    static constexpr const char* kVisitNotification = "Visit_Parnert_Home";

    /** An empty page; null when it cannot be set up. */
    static PetPartnerInfo* createUserlayer();
    /** The page of an account already held; null without one. */
    static PetPartnerInfo* createInfolayer(ZQAccount* account);

    /** Fills the card from the record and shows the achievements. */
    void initUserLayer(PlayerInfo* info, std::vector<ZQUserAchievement*> achievements);
    /** Builds the list view over the achievements. */
    void createTableview(std::vector<ZQUserAchievement*> achievements);
    /** Replaces the achievements and reloads the list, building it when there is none. */
    void updata(PlayerInfo* info, std::vector<ZQUserAchievement*> achievements);
    /** Stops the list and shows its first rows. */
    void scrollToTop();

    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    TableViewPet* getList() const { return _list; }
    const std::vector<ZQUserAchievement*>& getAchievements() const { return _rows; }
    ButtonNormal* getVisitButton() const { return _visit; }
    ButtonNormal* getVipButton() const { return _vipButton; }
    engine::Node* getCountLabel() const { return _count; }
    engine::Node* getRankLabel() const { return _rank; }
    engine::Node* getGuildNameLabel() const { return _guildName; }
    engine::Node* getGuildBadge() const { return _badge; }
    bool isOtherPlayer() const { return _other; }
    /** The shown player's uid. */
    int getShownUid() const;

protected:
    PetPartnerInfo() = default;

private:
    bool initWithLayer(ZQAccount* account);
    void createIcon(int uid, int gender);
    void createLeft(int exp, const std::string& name);
    void createright(int vip, int tamed, const std::string& guildName, const std::string& rank, int symbol);
    void createVisitButton();

    std::vector<ZQUserAchievement*> _rows;
    TableViewPet* _list = nullptr;
    ZQAccount* _account = nullptr;
    PlayerInfo* _info = nullptr;
    bool _other = false;
    ButtonNormal* _visit = nullptr;
    ButtonNormal* _vipButton = nullptr;
    engine::Node* _count = nullptr;
    engine::Node* _rank = nullptr;
    engine::Node* _guildName = nullptr;
    engine::Node* _badge = nullptr;
};
