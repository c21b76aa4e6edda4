// RankCells: drawing a ranked player or kingdom, fresh or recycled.
#include "Features/Arena/RankCells.h"

#include <new>
#include <string>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "Model/FriendManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {

// Builds and refreshes the rows of the ranking lists. A static create function allocates a row,
// runs its init chain, in which player rows lay out the shared base first, and hands row and
// result to finish, which settles ownership. Later the same row takes new data through an update
// function that changes the existing parts in place, reaching them by tag, by name or through kept
// pointers. drawMedal and drawValue serve both paths, for players and kingdoms alike, and create
// their part when it is absent. Positions are chained from the boxes of neighbouring parts, so the
// order of the steps matters.
const engine::Color3B kRowColour(241, 206, 141);
const engine::Size kRow(645.f, 98.f);
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);
const engine::Color3B kMedalTint(195, 230, 226);
const engine::Color3B kGreyText(102, 102, 102);
const engine::Color3B kValueText(51, 51, 51);
constexpr float kFont = 17.f;
constexpr int kTextZ = 4;
// Below kTextZ, so that the place number is drawn over the medal and not hidden behind it.
constexpr int kMedalZ = 2;

// Answers false when there is no account or no friend manager, so a row drawn then simply shows no
// friend mark.
bool isFriend(int uid) {
    FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    return friends != nullptr && friends->isFriend(uid);
}

/** Medal and place number, made or redrawn. */
void drawMedal(engine::Node* row, int place) {
    auto* medal = dynamic_cast<engine::Sprite*>(row->getChildByTag(rankrow::kMedalTag));
    if (medal == nullptr) {
        medal = engine::Sprite::createWithSpriteFrameName(rankrow::medalFrame(place));
        // Without a medal there is no box to centre on, so the place number is left out too. The
        // next update tries again, because the tag is still not found.
        if (medal == nullptr) return;
        ScaleFactor::stretchTo(medal, s(48), s(48));
        medal->setAnchorPoint(engine::Vec2(1.f, 0.f));
        medal->setColor(kMedalTint);
        medal->setPosition(row->getContentSize().width - s(15), s(16));
        row->addChild(medal, kMedalZ, rankrow::kMedalTag);
    } else {
        medal->setSpriteFrame(rankrow::medalFrame(place));
    }
    // The box is in row coordinates with anchor and scale applied. For a row 645 wide and before
    // scaling by s(), the medal's right edge is 645 - 15 = 630 and its box spans 582 to 630 across
    // and 16 to 64 up, so the number is centred at (606, 40).
    const engine::Rect box = medal->getBoundingBox();
    auto* number = dynamic_cast<engine::Label*>(row->getChildByTag(rankrow::kPlaceTag));
    if (number == nullptr) {
        number = UiUtil::createWithBMFont(std::to_string(place), kFont, engine::Color3B::WHITE);
        row->addChild(number, kTextZ, rankrow::kPlaceTag);
    } else {
        number->setString(std::to_string(place));
    }
    number->setPosition(box.getMidX(), box.getMidY());
}

/** The value text at the row's top right: made on first use, hidden while empty. */
void drawValue(engine::Node* row, const std::string& value) {
    auto* label = dynamic_cast<engine::Label*>(row->getChildByTag(rankrow::kValueTag));
    if (label == nullptr) {
        // A row that has never had a value gets no label at all. Once one exists it is kept and
        // only hidden, so a recycled row can show a value again without building a new label.
        if (value.empty()) return;
        label = UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), kFont, kValueText);
        label->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        label->setPosition(row->getContentSize().width - s(22), row->getContentSize().height - s(22));
        row->addChild(label, kTextZ, rankrow::kValueTag);
    }
    label->setString(value);
    label->setVisible(!value.empty());
}

// The count is read afresh for each text, and is "0" while there is no account or pets manager.
std::string speciesForms() {
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    return std::to_string(pets != nullptr ? pets->getPetBreedInfoAllVector().size() : 0);
}

// The record's item picks the caption. With item 2, a value of 12 and 40 breed entries, the text
// is the tame caption followed by ": 12 /40". An empty result makes drawValue hide the label.
std::string playerValue(const PlayerData& d) {
    switch (d.item) {
        case 1: return text("TXT_BASE_POWER") + ": " + std::to_string(d.rvalue);
        case 2: return text("TXT_BASE_TAME") + ": " + std::to_string(d.rvalue) + " /" + speciesForms();
        default: return {};  // the level badge shows the level
    }
}

// Uses the type stored in the record by KingDomSt::fromRow, which has already divided the value of
// type 2 by ten, so the number is printed here as it stands.
std::string kingdomValue(const KingDomSt& k) {
    switch (k.type) {
        case 3: return text("TXT_HELP_POINTS") + ": " + std::to_string(k.rvalue);
        case 2: return text("TXT_BASE_POWER") + ": " + std::to_string(k.rvalue);
        default: return {};
    }
}

std::string membersText(const KingDomSt& k) {
    return std::to_string(k.nowuser) + "/" + std::to_string(k.gmaxuser) + ", " + text("TXT_BASE_KING") + ": " + k.kingname;
}

// Takes over a row fresh from new, after its init has run. A failed row is released here, together
// with the children it had already been given, and the caller gets null. A good row is
// autoreleased, so the caller must add it to a parent or retain it to keep it.
template <class Cell>
Cell* finish(Cell* cell, bool ok) {
    if (!ok) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

}  // namespace

const char* rankrow::medalFrame(int place) {
    switch (place) {
        case 1: return "icon_rank_gold.png";
        case 2: return "icon_rank_silver.png";
        case 3: return "icon_rank_copper.png";
        default: return "icon_rank_other.png";
    }
}

// --- players ---------------------------------------------------------------------------------

engine::Label* RankBaseCell::label(int tag) const { return dynamic_cast<engine::Label*>(getChildByTag(tag)); }

bool RankBaseCell::initWithbasecell(int uid, int gender, int exp, const std::string& name, int place) {
    if (!initWithCell(kRowColour, engine::Size(s(kRow.width), s(kRow.height)), 0, s(6), s(6), s(6), s(6), 0)) return false;
    // The guard keeps a row that already has a head from getting a second one. A head that cannot
    // be made is tolerated, and updateBaseCell then skips it.
    if (getChildByName(rankrow::kHeadName) == nullptr) {
        if (engine::Node* head = UiUtil::createHeadIconNode(uid, gender, true)) {
            head->setName(rankrow::kHeadName);
            head->setPosition(s(18), s(13));
            addChild(head);
        }
    }
    engine::Node* level = UiUtil::createLevelNode(exp, true, kLevelBase, kLevelFill);
    // The level badge is required, unlike the head and the menu icon, because the name is placed
    // from its box. Failing here makes the create function return null.
    if (level == nullptr) return false;
    level->setName(rankrow::kLevelName);
    level->setPosition(s(95), s(35));
    addChild(level);
    const engine::Rect levelBox = level->getBoundingBox();
    engine::Label* nameLabel = UiUtil::createWithTTF(name, kFont, engine::Color3B::WHITE);
    nameLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    nameLabel->setPosition(levelBox.getMaxX() + s(6), levelBox.getMidY());
    addChild(nameLabel, kTextZ, rankrow::kNameTag);
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_user_info.png")) {
        ScaleFactor::stretchTo(icon, s(24), s(24));
        icon->setName(rankrow::kMenuIconName);
        icon->setOpacity(85);
        addChild(icon, 0, rankrow::kMenuIconTag);
    }
    // Must come after both the name and the icon are added, since it does nothing when either is
    // missing.
    placeMenuIcon();
    drawMedal(this, place);
    return true;
}

void RankBaseCell::placeMenuIcon() {
    engine::Node* icon = getChildByTag(rankrow::kMenuIconTag);
    engine::Label* nameLabel = label(rankrow::kNameTag);
    if (icon == nullptr || nameLabel == nullptr) return;
    const engine::Rect box = nameLabel->getBoundingBox();
    // The sprite is placed by its centre, so 12, half its width of 24, is added to the gap of 6. A
    // name ending at 200 puts the centre at 218 and the icon's left edge at 206.
    icon->setPosition(box.getMaxX() + s(6 + 12), box.getMidY());
}

void RankBaseCell::updateBaseCell(int uid, int gender, int exp, const std::string& name, int place) {
    drawMedal(this, place);
    if (engine::Node* level = getChildByName(rankrow::kLevelName)) UiUtil::UpdateLevelNode(level, exp);
    if (engine::Label* nameLabel = label(rankrow::kNameTag)) nameLabel->setString(name);
    // The name's width may have just changed, so the icon is moved only after the new string is
    // set.
    placeMenuIcon();
    if (engine::Node* head = getChildByName(rankrow::kHeadName)) UiUtil::UpdateHeadIconNode(head, uid, gender, "");
}

QualifyCell* QualifyCell::createQuaCell(const QualifyData& data) {
    auto* cell = new (std::nothrow) QualifyCell();
    if (cell == nullptr) return nullptr;
    return finish(cell, cell->initWithquaCell(data));
}

bool QualifyCell::initWithquaCell(const QualifyData& data) {
    if (!initWithbasecell(data.ruid, data.gender, data.userexp, data.username, data.rsort)) return false;
    // Set before placeFriendMark runs below, which looks the friend up by this id.
    _uid = data.ruid;
    _vip = UiUtil::createVipNode(data.viplevel);
    // An empty box at the VIP badge's place stands in when there is no such badge. The kingdom
    // badge is then centred at 152 + 26 = 178 instead of 26 past the VIP badge's right edge.
    engine::Rect vipBox(s(152), s(16), 0, 0);
    if (_vip != nullptr) {
        _vip->setPosition(s(152), s(16));
        addChild(_vip, 2);
        vipBox = _vip->getBoundingBox();
    }
    _badge = UiUtil::GuildPhoto(UiUtilGame::getGuildPhotoByInt(data.gsymbol));
    float badgeX = vipBox.getMaxX() + s(26);
    if (_badge != nullptr) {
        _badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _badge->setName(rankrow::kBadgeName);
        ScaleFactor::stretchTo(_badge, s(32), s(32));
        _badge->setPosition(badgeX, vipBox.getMidY());
        addChild(_badge);
    }
    engine::Label* kingdom = UiUtil::createTTF(data.guidname, static_cast<float>(UiUtil::getSystemSize(17)), kGreyText);
    kingdom->setAnchorPoint(engine::Vec2(0.f, 0.f));
    kingdom->setPosition(badgeX + s(2), s(16));
    addChild(kingdom, kTextZ, rankrow::kSecondLineTag);
    // Badge and kingdom name are built even for a player without a kingdom and merely hidden,
    // because updataQuaCell only changes existing parts and could not add them when the row is
    // reused.
    if (_badge != nullptr) _badge->setVisible(!data.guidname.empty());
    kingdom->setVisible(!data.guidname.empty());
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_my_friend.png")) {
        ScaleFactor::stretchTo(mark, s(24), s(24));
        mark->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        addChild(mark);
        _friendMark = mark;
    }
    placeFriendMark();
    return true;
}

// Follows the menu icon, which itself follows the name, so call it after placeMenuIcon. Visibility
// is decided anew on each call, since a reused row may now stand for another player.
void QualifyCell::placeFriendMark() {
    if (_friendMark == nullptr) return;
    if (engine::Node* icon = getChildByTag(rankrow::kMenuIconTag)) {
        const engine::Rect box = icon->getBoundingBox();
        _friendMark->setPosition(box.getMaxX() + s(6), box.getMidY());
    }
    _friendMark->setVisible(isFriend(_uid));
}

void QualifyCell::updataQuaCell(const QualifyData& data) {
    _uid = data.ruid;
    updateBaseCell(data.ruid, data.gender, data.userexp, data.username, data.rsort);
    if (_vip != nullptr) UiUtil::UpdateVipNode(_vip, data.viplevel);
    const bool inKingdom = !data.guidname.empty();
    if (engine::Label* kingdom = label(rankrow::kSecondLineTag)) {
        kingdom->setString(data.guidname);
        kingdom->setVisible(inKingdom);
    }
    if (_badge != nullptr) {
        // The picture is refreshed only for a player in a kingdom. Otherwise the old one stays on
        // the badge, which the next line hides.
        if (inKingdom) UiUtil::updataGuildPhoto(_badge, UiUtilGame::getGuildPhotoByInt(data.gsymbol));
        _badge->setVisible(inKingdom);
    }
    placeFriendMark();
}

void QualifyCell::setValueText(const std::string& value) { drawValue(this, value); }

HelperCell* HelperCell::createHelperCell(const HelperData& data) {
    auto* cell = new (std::nothrow) HelperCell();
    if (cell == nullptr) return nullptr;
    const bool ok = cell->initWithquaCell(data);
    // The value text is added only to a row whose init succeeded, and before finish, which may
    // release the row.
    if (ok) cell->setValueText(text("TXT_RECEIVE_HEARTS") + ": " + std::to_string(data.rvalue));
    return finish(cell, ok);
}

void HelperCell::updatahlperCell(const HelperData& data) {
    updataQuaCell(data);
    setValueText(text("TXT_RECEIVE_HEARTS") + ": " + std::to_string(data.rvalue));
}

PlayerRankCell* PlayerRankCell::createCell(const PlayerData& data, int /*kind*/) {
    auto* cell = new (std::nothrow) PlayerRankCell();
    if (cell == nullptr) return nullptr;
    const bool ok = cell->initWithquaCell(data);
    if (ok) {
        // Keeps a copy of the record, so getData can tell which player and list item the row
        // currently shows.
        cell->_data = data;
        cell->setValueText(playerValue(data));
    }
    return finish(cell, ok);
}

void PlayerRankCell::updateCell(const PlayerData& data) {
    _data = data;
    updataQuaCell(data);
    setValueText(playerValue(data));
}

// --- kingdoms --------------------------------------------------------------------------------

KingDomCell* KingDomCell::creare(const KingDomSt& data) {
    auto* cell = new (std::nothrow) KingDomCell();
    if (cell == nullptr) return nullptr;
    return finish(cell, cell->initWith(data));
}

bool KingDomCell::initWith(const KingDomSt& data) {
    if (!initWithCell(kRowColour, engine::Size(s(kRow.width), s(kRow.height)), 0, s(6), s(6), s(6), s(6), 0)) return false;
    _badge = UiUtil::GuildPhoto(UiUtilGame::getGuildPhotoByInt(data.gsymbol));
    if (_badge != nullptr) {
        _badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _badge->setName(rankrow::kBadgeName);
        // The badge is anchored at its centre, so 32 is added to the margin of 18, which puts the
        // centre at (50, 50) before scaling.
        _badge->setPosition(s(18 + 32), s(18 + 32));
        addChild(_badge);
    }
    engine::Node* level = UiUtil::createGuildLevelNode(data.gexp);
    if (level == nullptr) return false;
    level->setName(rankrow::kLevelName);
    level->setPosition(s(95), s(35));
    addChild(level);
    const engine::Rect levelBox = level->getBoundingBox();
    engine::Label* name = UiUtil::createWithTTF(data.gname, kFont, engine::Color3B::WHITE);
    name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    name->setPosition(levelBox.getMaxX() + s(6), levelBox.getMidY());
    addChild(name, kTextZ, rankrow::kNameTag);
    engine::Label* members = UiUtil::createTTF(membersText(data), kFont, kGreyText);
    members->setAnchorPoint(engine::Vec2(0.f, 0.f));
    members->setPosition(s(152), s(16));
    addChild(members, kTextZ, rankrow::kSecondLineTag);
    drawMedal(this, data.rsort);
    drawValue(this, kingdomValue(data));
    return true;
}

// Refreshes the parts in place and skips those that were never made. Medal and value go through
// the same helpers as in initWith, so a row whose former value was empty gains its label here.
void KingDomCell::updatekingDomCell(const KingDomSt& data) {
    if (_badge != nullptr) UiUtil::updataGuildPhoto(_badge, UiUtilGame::getGuildPhotoByInt(data.gsymbol));
    if (engine::Node* level = getChildByName(rankrow::kLevelName)) UiUtil::UpdateGuildLevelNode(level, data.gexp);
    if (auto* name = dynamic_cast<engine::Label*>(getChildByTag(rankrow::kNameTag))) name->setString(data.gname);
    if (auto* members = dynamic_cast<engine::Label*>(getChildByTag(rankrow::kSecondLineTag))) members->setString(membersText(data));
    drawMedal(this, data.rsort);
    drawValue(this, kingdomValue(data));
}
