// PetInfoLayer: the information tab of the own profile: avatar, name and rename, level and experience, species, VIP, kingdom and the achievement list.
#pragma once

#include <string>
#include <vector>

#include "Features/Profile/ChangeUserNameDialog.h"
#include "Features/Profile/MypetInfoCell.h"
#include "Features/Profile/ProfileTabParts.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"

class ProgressSprite;
class SelectButton;
class ZQUserAchievement;

/**
 * The achievement records are copied once and stay owned by the achievement manager; rows
 * refresh from them. The name, avatar and gender follow the rename and the avatar change while
 * the tab lives. Main thread only.
 */
class PetInfoLayer : public engine::Layer,
                     public TableViewPetDelegate,
                     public TableViewPetDataSource,
                     public ChangeUserNameDelegate,
                     public PetInfoCellBtnDelegate {
public:
    static constexpr int kRowTag = 1000;
    static constexpr int kNewBadgeTag = 1002;
    static constexpr const char* kAvatarName = profile_tab::kAvatarName;
    static constexpr const char* kHeadName = profile_tab::kHeadName;
    static constexpr const char* kGenderName = profile_tab::kGenderName;
    static constexpr const char* kNameName = profile_tab::kNameName;
    static constexpr const char* kRenameName = "changeNameBtn";

    /** Null when the tab cannot be set up. */
    static PetInfoLayer* createInfolayer();

    void btnReceiveClickCallBack(MypetInfoCell* row) override;
    void changeNameOkDelagate() override;
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    /** The avatar button's release when the function is open: the avatar change window. */
    void leftIconClick();
    /** "info_change_photo": what the avatar change window changed. */
    void updataPhoto(engine::Ref* window);
    /** "UPDATA_HEAD_IMAGE": the avatar again. */
    void updataHead(engine::Ref* unused);
    /** Shows the first achievements at the top. */
    void scrollToTop();

    TableViewPet* getList() const { return _list; }
    ProgressSprite* getExpBar() const { return _expBar; }
    /** The experience bar's text. */
    std::string getExpText() const;
    engine::Node* getTitleLabel() const { return _title; }
    engine::Node* getGuildNameLabel() const { return _guildName; }
    engine::Node* getGuildBadge() const { return _badge; }
    engine::Node* getVipButton() const { return _vipButton; }
    SelectButton* getAvatar() const;

    /** The bar's text and fill for an experience: gained of the current level's span. */
    struct Progress {
        int gained = 0;
        int span = 0;
        float fill = 0.f;
        std::string text;
    };
    static Progress progressFor(int exp);

    ~PetInfoLayer() override;

protected:
    PetInfoLayer() = default;

private:
    bool initWithLayer();
    void createIcon(int gender);
    void createLeft(int exp, const std::string& name);
    void createright(int vip, int owned);
    void createList();
    void setGender(SelectButton* avatar, int gender);
    void placeRenameButton();

    std::vector<ZQUserAchievement*> _rows;
    TableViewPet* _list = nullptr;
    ProgressSprite* _expBar = nullptr;
    engine::Node* _title = nullptr;
    engine::Node* _guildName = nullptr;
    engine::Node* _badge = nullptr;
    engine::Node* _vipButton = nullptr;
};
