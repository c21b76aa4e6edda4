// PetInfoLayer: building the information tab, the achievement list and its claims, and following the rename and the avatar change.
#include "Features/Profile/PetInfoLayer.h"

#include <algorithm>
#include <cstdio>

#include "Features/Profile/PetInfoChange.h"
#include "Features/Profile/ProfileTabParts.h"
#include "Features/Profile/SelectButton.h"
#include "Features/Profile/TuJianParts.h"
#include "Features/Shop/VipUi.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/AchievementManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/HeadSprite.h"
#include "UI/ProgressSprite.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Fills the information tab from myAccount once, at creation, and afterwards updates single nodes,
// most of them found again by name, instead of rebuilding. Pressing the avatar opens the change
// window, which reports a save by a notification carrying itself; an uploaded photo is announced
// by a second notification without a sender. The rename dialog calls back through its delegate,
// and a claim in the achievement table sends a request and redraws its row. The button listeners
// capture nothing and reach the tab, where they need it, through the pressed node. The destructor
// has to cut both the notification and the delegate links, since either could call a destroyed
// tab.
constexpr int kFunctionCategory = 6000;
constexpr const char* kPhotoFunction = "FUNCTION_CHANGE_PHOTO";
constexpr const char* kPhotoChanged = "info_change_photo";
constexpr const char* kHeadChanged = "UPDATA_HEAD_IMAGE";
// Unscaled, so it has to pass through s() at each use. The name on the left and the VIP button on
// the right share it and therefore stay on one line.
constexpr float kNameY = 589 + 14;
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kLockedColor(242, 146, 40);

using tujian::text;

engine::Label* label(const std::string& caption, const engine::Color3B& color) { return tujian::label(caption, 17, color); }

// Gives "0" without an account, so the head helpers get a number in either case.
std::string uidText() { return std::to_string(myAccount != nullptr ? myAccount->getUid() : 0); }

// Right only for nodes anchored at their right edge: x 878 with width 60 and scale 1 gives 818.
// The right block uses it to chain texts leftwards, so a node must have its text and position
// before the next one is measured against it.
float leftEdge(const engine::Node* n) { return n->getPositionX() - n->getContentSize().width * n->getScaleX(); }

ButtonNormal* smallButton(const char* icon) {
    ButtonNormal* b = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(44), s(40)), kBlue,
                                                        icon, true);
    if (b != nullptr) b->setSwallowTouchbutton(true);
    return b;
}

}  // namespace

PetInfoLayer* PetInfoLayer::createInfolayer() {
    auto* tab = new PetInfoLayer();
    if (!tab->init() || !tab->initWithLayer()) {
        // The destructor also runs for a tab whose setup stopped half way, so it must cope with
        // nothing having been registered yet.
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

PetInfoLayer::~PetInfoLayer() {
    ChangeUserNameDialog::forgetDelegate(this);
    // One call drops both observers: the head one added at creation and the photo one added when
    // the change window opens.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

bool PetInfoLayer::initWithLayer() {
    // The create steps below use the account without testing it, so this check has to stay ahead
    // of them.
    if (myAccount == nullptr) return false;
    createIcon(myAccount->getGender());
    createLeft(myAccount->getExp(), myAccount->getUsername());
    PetsManager* pets = myAccount->getPetsManager();
    createright(myAccount->getVip(), pets != nullptr ? pets->getMypetBreedInfoTypeSize() : 0);
    createList();
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetInfoLayer::updataHead),
                                                           kHeadChanged, nullptr);
    // The list is the one part the tab cannot do without; the other blocks leave out what they
    // fail to make.
    return _list != nullptr;
}

SelectButton* PetInfoLayer::getAvatar() const { return getChildByName<SelectButton*>(kAvatarName); }

// --- avatar --------------------------------------------------------------------------------

void PetInfoLayer::createIcon(int gender) {
    SelectButton* avatar = profile_tab::addAvatar(this, uidText(), s(10));
    if (avatar == nullptr) return;
    const engine::Size size = avatar->getContentSize();

    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    ZQUserGameFunction* record = functions != nullptr ? functions->getUserGameFunctionForUnkey(kPhotoFunction) : nullptr;
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    // Without its record the function counts as locked and not shown.
    const bool locked = record == nullptr || record->getState() != ZQUserGameFunction::kOpen;
    const bool shown = row != nullptr && row->getShow() == 1;
    // An open function shows the avatar whatever its catalogue row says. A locked one stays
    // visible when the row's show value is 1, and a press then explains the lock; locked with
    // another value, or with no row, hides the avatar.
    if (locked && !shown) {
        avatar->setVisible(false);
    } else {
        // The record cannot be null here: an open function has one, and a shown one got its row
        // through it.
        if (record->getNew() == 1) {
            if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png")) {
                ScaleFactor::setScaleNumber(badge, s(16));
                badge->setPosition(size.width - s(2), size.height - s(2));
                avatar->addChild(badge, 5, kNewBadgeTag);
            }
        }
        // The record is looked up again on each press, so a function unlocked since the tab was
        // built opens the window without a rebuild.
        avatar->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
            if (type != TouchReleased || myAccount == nullptr) return;
            auto* tab = tujian::ownerOf<PetInfoLayer>(sender);
            GameFunctionManager* m = myAccount->getPGameFunctionManager();
            ZQUserGameFunction* f = m != nullptr ? m->getUserGameFunctionForUnkey(kPhotoFunction) : nullptr;
            if (tab == nullptr || f == nullptr) return;
            if (f->getState() != ZQUserGameFunction::kOpen) {
                const std::string target = f->getGameFunction() != nullptr ? f->getGameFunction()->getTarget() : "";
                toast(text(target), kLockedColor);
                return;
            }
            tab->leftIconClick();
            // Reached only by presses that passed the lock test, so a locked function keeps its
            // new mark and its script for later.
            if (f->getNew() == 1) {
                AirBubblesManager::getInstance()->runScript(kFunctionCategory, f->getGfid(), static_cast<engine::Node*>(sender));
            }
        });
    }
    setGender(avatar, gender);
    if (engine::Sprite* change = engine::Sprite::createWithSpriteFrameName("icon_change_avatar.png")) {
        ScaleFactor::setScaleNumber(change, s(32), s(32));
        change->setAnchorPoint(engine::Vec2(1, 0));
        change->setPosition(size.width - s(6), s(6));
        avatar->addChild(change, 2);
    }
}

// The mark is created on first need and reused afterwards. A gender without an icon hides the
// existing sprite instead of removing it, so a later change can show the same node again.
void PetInfoLayer::setGender(SelectButton* avatar, int gender) {
    const char* icon = profile_tab::genderIcon(gender);
    auto* shown = avatar->getChildByName<engine::Sprite*>(kGenderName);
    if (shown != nullptr) {
        if (icon == nullptr) {
            shown->setVisible(false);
            return;
        }
        // The temporary sprite serves only to deliver its frame; if it cannot be made, the old
        // picture stays. The scale is set again afterwards because the new frame may have another
        // size.
        if (engine::Sprite* fresh = engine::Sprite::createWithSpriteFrameName(icon)) shown->setSpriteFrame(fresh->getSpriteFrame());
        ScaleFactor::setScaleNumber(shown, s(32), s(32));
        shown->setVisible(true);
        return;
    }
    if (icon != nullptr) profile_tab::addGenderMark(avatar, icon);
}

void PetInfoLayer::leftIconClick() {
    PetInfoChange* window = PetInfoChange::createchange("");
    if (window == nullptr) return;
    window->addAtSceneCenter(true, true);
    // Registering after the window is shown misses nothing, since the window posts this
    // notification from its save button and not while opening.
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetInfoLayer::updataPhoto),
                                                           kPhotoChanged, nullptr);
}

// The window is the notification's sender and is still alive during the call, so its flags tell
// which part to refresh. A save that changed only the gender leaves the head untouched. A sender
// of another type is ignored.
void PetInfoLayer::updataPhoto(engine::Ref* sender) {
    auto* window = dynamic_cast<PetInfoChange*>(sender);
    SelectButton* avatar = getAvatar();
    if (window == nullptr || avatar == nullptr || myAccount == nullptr) return;
    if (window->isPhotoChanged()) {
        if (auto* head = avatar->getChildByName<HeadSprite*>(kHeadName)) head->updateHeadByUidByRemove(uidText());
    }
    if (window->isGenderChanged()) setGender(avatar, myAccount->getGender());
}

// The sender is ignored because the upload posts this notification with null; the head is found by
// the account's uid instead.
void PetInfoLayer::updataHead(engine::Ref*) {
    SelectButton* avatar = getAvatar();
    auto* head = avatar != nullptr ? avatar->getChildByName<HeadSprite*>(kHeadName) : nullptr;
    if (head != nullptr) head->updateHeadByUidByRemove(uidText());
}

// --- left block: level, experience, name ---------------------------------------------------

PetInfoLayer::Progress PetInfoLayer::progressFor(int exp) {
    Progress p;
    if (myAccount == nullptr) return p;
    // The threshold of the level below is where the current level starts, and the threshold of the
    // level itself is where it ends. With 150 experience at level 2 and thresholds of 100 and 300,
    // gained is 50, span 200 and fill 0.25, shown as "50 /200(25.0%)".
    const int level = myAccount->getLevel(exp);
    const int from = myAccount->getLevelForExp(level - 1);
    // Experience below the level's start counts as 0, so neither the bar nor the text goes
    // negative.
    p.gained = std::max(0, exp - from);
    // Past the top of the table the next threshold reads 0: no span rather than a negative one.
    p.span = std::max(0, myAccount->getLevelForExp(level) - from);
    // Equal thresholds leave an empty bar rather than a division by zero.
    const float share = p.span > 0 ? static_cast<float>(p.gained) / static_cast<float>(p.span) : 0.f;
    // At the top level, with a start of 5000 and 5200 experience, the next threshold of 0 makes
    // the span 0, so the bar is empty and the text reads "200 /0(0.0%)".
    p.fill = share;
    // The longest text fits: two numbers of 10 digits, a percentage of 12 digits with one decimal,
    // and 5 fixed characters make 39, plus the terminator.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d /%d(%.1f%%)", p.gained, p.span, static_cast<double>(share) * 100.0);
    p.text = buffer;
    return p;
}

// Reads the text back from the first label among the bar's children, where createLeft puts it;
// empty when the bar or the label is missing.
std::string PetInfoLayer::getExpText() const {
    if (_expBar == nullptr) return {};
    for (engine::Node* child : _expBar->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(child)) return l->getString();
    }
    return {};
}

void PetInfoLayer::createLeft(int exp, const std::string& name) {
    profile_tab::addLevelBadge(this, exp);
    _expBar = ProgressSprite::createProgressSprite(engine::Rect(s(297), s(519), s(230), s(34)), ProgressOriginLeft, kBlue, false);
    if (_expBar != nullptr) {
        const Progress p = progressFor(exp);
        _expBar->setProgress(p.fill);
        _expBar->setPositionY(_expBar->getPositionY() + s(14));
        addChild(_expBar, 3);
        if (engine::Label* shown = label(p.text, engine::Color3B(102, 102, 102))) {
            shown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            shown->setPosition(_expBar->getContentSize().width / 2, _expBar->getContentSize().height / 2);
            _expBar->addChild(shown);
        }
    }
    if (engine::Label* nameLabel = UiUtil::createWithTTF(name, s(20), engine::Color3B::WHITE)) {
        nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        nameLabel->setPosition(s(352), s(kNameY));
        nameLabel->setName(kNameName);
        addChild(nameLabel, 3);
    }
    if (ButtonNormal* rename = smallButton("icon_changename.png")) {
        rename->setName(kRenameName);
        rename->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
            if (type != TouchReleased) return;
            // The tab is handed over as the dialog's delegate, which is why the destructor has to
            // make the dialog forget it.
            if (auto* tab = tujian::ownerOf<PetInfoLayer>(sender)) ChangeUserNameDialog::create(tab);
        });
        addChild(rename);
        // Must follow both the naming and the adding, because placeRenameButton finds the label
        // and the button as named children of the tab.
        placeRenameButton();
    }
}

void PetInfoLayer::placeRenameButton() {
    engine::Node* name = getChildByName(kNameName);
    engine::Node* rename = getChildByName(kRenameName);
    if (rename == nullptr) return;
    // The label is anchored at its left edge, so its position plus its width is where the name
    // ends. A name at 352 that is 100 wide puts the button at 480, in unscaled units. Without a
    // label the place where the name would start is used.
    const float x = name != nullptr ? name->getPositionX() + name->getContentSize().width : s(352);
    rename->setPosition(x + s(28), name != nullptr ? name->getPositionY() : s(kNameY));
}

void PetInfoLayer::changeNameOkDelagate() {
    if (myAccount == nullptr) return;
    // The new name is read from the account, which must therefore be updated before this call. The
    // button moves afterwards, since its place depends on the width of the new text.
    if (auto* name = getChildByName<engine::Label*>(kNameName)) name->setString(myAccount->getUsername());
    placeRenameButton();
}

// --- right block: species, VIP, kingdom ----------------------------------------------------

void PetInfoLayer::createright(int vip, int owned) {
    PetsManager* pets = myAccount->getPetsManager();
    const int all = pets != nullptr ? static_cast<int>(pets->getPetBreedInfoAllVector().size()) : 0;
    // Reads like "12 /80". The rest of the block takes its position from this label, so failing to
    // make it ends the whole block, the kingdom line included.
    engine::Label* count = label(std::to_string(owned) + " /" + std::to_string(all), kDark);
    if (count == nullptr) return;
    count->setAnchorPoint(engine::Vec2(1, 0.5f));
    count->setPosition(s(878), s(554));
    addChild(count, 4);
    if (engine::Label* tamed = label(text("TXT_TAMED_PETS") + ": ", engine::Color3B::WHITE)) {
        tamed->setAnchorPoint(engine::Vec2(1, 0.5f));
        tamed->setAlignment(engine::TextHAlignment::RIGHT);
        tamed->setPosition(leftEdge(count) - s(4), count->getPositionY());
        addChild(tamed, 4);
    }
    if (ButtonNormal* info = smallButton("icon_info.png")) {
        info->setPosition(count->getPositionX() - info->getContentSize().width / 2, s(kNameY));
        info->addTouchEndedListener([](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            if (VipUi* window = VipUi::createVipUi(-1, true, false)) window->addAtSceneCenter(true, true);
        });
        addChild(info);
        _vipButton = info;
        if (engine::Node* badge = UiUtil::createVipNode(vip)) {
            const engine::Size b = badge->getContentSize();
            // The whole width but half the height is subtracted, which treats the badge's position
            // as its lower left corner and centres it on the button's height.
            badge->setPosition(info->getPositionX() - info->getContentSize().width / 2 - s(4) - b.width,
                               info->getPositionY() - b.height / 2);
            addChild(badge);
        }
    }

    GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
    // No manager, no membership and no guild record are treated alike: the kingdom line is left
    // out and its three nodes are not made.
    ZQGuildInfo* guild = guilds != nullptr && guilds->isJoinGuild() ? guilds->getGuildInfo() : nullptr;
    if (guild == nullptr) return;
    std::string role;
    if (guild->getUserType() == 1) role = text("TXT_BASE_KING");
    if (guild->getUserType() == 2) role = text("TXT_BASE_DUKE");
    // User types other than 1 and 2 have no role text, yet the label is still made, because the
    // name and the badge are lined up leftwards from it.
    engine::Label* title = label(role.empty() ? "" : "(" + role + ")", kDark);
    if (title == nullptr) return;
    title->setAnchorPoint(engine::Vec2(1, 0.5f));
    title->setPosition(s(878), s(510));
    addChild(title, 4);
    _title = title;
    // A name that does not decode reads as empty.
    const std::string name = ZBase64::DecodeTextOrEmpty(guild->getName());
    engine::Label* nameLabel = UiUtil::createWithTTF(name, static_cast<float>(UiUtil::getSystemSize(17)), engine::Color3B::WHITE);
    if (nameLabel == nullptr) return;
    nameLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    nameLabel->setPosition(leftEdge(title) - s(4), title->getPositionY());
    addChild(nameLabel, 4);
    _guildName = nameLabel;
    if (engine::Node* badge = UiUtil::GuildPhoto(UiUtil::getGuildPhotoByInt(guild->getSymbol()))) {
        badge->setAnchorPoint(engine::Vec2(1, 0.5f));
        ScaleFactor::setScaleNumber(badge, s(32));
        badge->setPosition(leftEdge(nameLabel) - s(4), title->getPositionY());
        // The badge is made even for an empty name but stays hidden then, so no symbol stands
        // alone.
        badge->setVisible(!name.empty());
        addChild(badge);
        _badge = badge;
    }
}

// --- achievement list ----------------------------------------------------------------------

void PetInfoLayer::createList() {
    AchievementManager* achievements = myAccount->getPAchievementManager();
    if (achievements != nullptr) {
        for (ZQUserAchievement* r : achievements->getAchievementVector()) {
            // A record without its catalogue row has nothing to show.
            if (r != nullptr && r->getAchievement() != nullptr) _rows.push_back(r);
        }
    }
    _list = TableViewPet::create(this, engine::Size(s(740), s(360)), ScrollViewPet::kDirectionVertical);
    if (_list == nullptr) return;
    _list->setTableDelegate(this);
    _list->setPosition(s(150), s(115));
    _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
    addChild(_list, 10);
    // Comes last, since the reload asks for the row count and the cells, which depend on the
    // filled _rows and on the settings above.
    _list->reloadData();
}

void PetInfoLayer::scrollToTop() {
    if (_list != nullptr) _list->scrollToTop();
}

engine::Size PetInfoLayer::tableCellSizeForIndex(TableViewPet*, ssize_t) { return profile_tab::rowSize(); }

ssize_t PetInfoLayer::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_rows.size()); }

engine::TableViewCell* PetInfoLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(_rows.size())) return nullptr;
    ZQUserAchievement* record = _rows[static_cast<size_t>(index)];
    // The first function makes a row for this record, and the second puts the record into a row
    // that already exists, so a reused cell does not keep showing its former achievement.
    auto [cell, row] = profile_tab::rowCell<MypetInfoCell>(
        table, kRowTag, [record] { return MypetInfoCell::createCell(record); },
        [record](MypetInfoCell* shown) { shown->updateCellByData(record, false); });
    // Set on each pass, for new and reused rows alike, so that a claim press reaches this tab.
    if (row != nullptr) row->setDelegate(this);
    return cell;
}

void PetInfoLayer::btnReceiveClickCallBack(MypetInfoCell* row) {
    ZQUserAchievement* record = row != nullptr ? row->getRecord() : nullptr;
    if (record == nullptr || record->getAchievement() == nullptr) return;
    // The record's index counts from 0 and the request's from 1: an index of 0 is sent as 1.
    OperationSceneServerLogic::requestAchievementReceiveMessage(record->getAchievement()->getAcid(),
                                                                record->getShowIndex() + 1);
    // The row is redrawn right after sending, without waiting for an answer; the true is passed
    // here only, while plain table refreshes pass false.
    row->updateCellByData(record, true);
}
