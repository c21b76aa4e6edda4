// MypetInfoCell: one achievement row of the profile: name, description, three stars, the stage's gems and its progress, claim button or completion text.
#pragma once

#include <string>

#include "engine/ui/TableViewCell.h"

class MypetInfoCell;
class ZQUserAchievement;

/** Told when the player claims the star in view of a row. */
class PetInfoCellBtnDelegate {
public:
    virtual void btnReceiveClickCallBack(MypetInfoCell* cell) = 0;

protected:
    virtual ~PetInfoCellBtnDelegate() = default;
};

/**
 * The row shows the record it is bound to and is refilled, never rebuilt, when the list
 * recycles it. The record and the delegate are not owned: the owner rebinds or clears them
 * before they go. Main thread only.
 */
class MypetInfoCell : public engine::TableViewCell {
public:
    static constexpr int kBackgroundTag = 111;
    static constexpr int kNameTag = 112;
    static constexpr int kIntroTag = 123;
    static constexpr int kGemCountTag = 124;
    static constexpr int kFirstStarTag = 200;
    static constexpr int kButtonTag = 300;
    static constexpr int kBarTag = 301;
    static constexpr const char* kBackgroundName = "m_bgNode";

    /** Null for a record without its catalogue row or a failed layout. */
    static MypetInfoCell* createCell(ZQUserAchievement* record);
    /** Shows another record (or the same one after a claim); a record without a catalogue row is ignored. */
    void updateCellByData(ZQUserAchievement* record, bool afterClaim);
    void setDelegate(PetInfoCellBtnDelegate* delegate) { _delegate = delegate; }

    /** The claim button's release: the gem flight, then the delegate claims. */
    void btnCallBack(engine::Ref* sender);

    ZQUserAchievement* getRecord() const { return _record; }
    int getLeft() const { return _left; }
    int getRight() const { return _right; }
    bool isBusy() const { return _busy; }

    /** The gems of stage 0 to 2 of the record, -1 for any other stage. */
    static int makeGemCount(const ZQUserAchievement* record, int stage);
    /** `intro` with every "<$1>" replaced by `target`. */
    static std::string fillTarget(std::string intro, int target);

protected:
    MypetInfoCell() = default;

private:
    struct View {
        std::string name;
        std::string intro;
        int stars = 0;
        int gems = 0;
        bool claimable = false;
        bool complete = false;
    };
    bool initCellByData(ZQUserAchievement* record);
    /** Binds the record and works out what the row shows; false without a catalogue row. */
    bool bind(ZQUserAchievement* record, View& view);
    bool createContent(const View& view);
    void setinfocell(const View& view);
    void makeLeftAndRightNum(int stage);
    void showEndLabel();
    engine::Node* part(int tag) const;
    engine::Node* part(const std::string& name) const;

    ZQUserAchievement* _record = nullptr;
    PetInfoCellBtnDelegate* _delegate = nullptr;
    int _left = 0;
    int _right = 0;
    bool _busy = false;
};
