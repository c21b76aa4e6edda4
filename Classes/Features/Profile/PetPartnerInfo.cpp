// PetPartnerInfo with ParterInfocell: building another player's card and the achievement rows.
#include "Features/Profile/PetPartnerInfo.h"

#include "Features/Profile/MypetInfoCell.h"
#include "Features/Profile/PlayerInfo.h"
#include "Features/Profile/ProfileTabParts.h"
#include "Features/Profile/SelectButton.h"
#include "Features/Profile/TuJianParts.h"
#include "Features/Shop/VipUi.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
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
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/HeadSprite.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {

using tujian::text;

// Builds a player's information page along two paths: createInfolayer fills it at once from an
// account, while createUserlayer returns an empty page that initUserLayer fills later from a
// PlayerInfo. Both paths run createIcon, createLeft and createright for the card and then pass the
// achievement records to createTableview, which filters them into _rows. The list view asks the
// data source methods at the end for its rows, and these bind ParterInfocell rows to the records
// in _rows. The card parts are placed relative to one another, so their order of creation matters.
// Account, info and records are held as plain pointers and are not retained.
constexpr int kStarCount = 3;
constexpr int kRowZ = 4;
constexpr const char* kStarFrame = "icon_ahivement_star.png";
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kLockedTint(183, 184, 174);
const engine::Color3B kLockedText(242, 146, 40);

engine::Label* label(const std::string& caption, const engine::Color3B& color) { return tujian::label(caption, 17, color); }

// Gives the node's left edge in its parent's coordinates: a node at x 878 with anchor 1, width 100
// and scale 0.5 begins at 828. createright uses it to chain right-aligned parts leftwards.
float leftEdge(const engine::Node* n) {
    return n->getPositionX() - n->getContentSize().width * n->getScaleX() * n->getAnchorPoint().x;
}

// A role other than 1 or 2 gives an empty string, for which createright leaves out the parentheses
// too.
std::string rankText(int role) {
    if (role == 1) return text("TXT_BASE_KING");
    if (role == 2) return text("TXT_BASE_DUKE");
    return {};
}

}  // namespace

// --- one achievement row ---------------------------------------------------------------------

int ParterInfocell::litStars(const ZQUserAchievement* record) {
    if (record == nullptr) return 0;
    // Each comparison adds 0 or 1, so received values of 50, 20 and 0 light two stars. The result
    // says how many tiers are claimed, not which ones.
    return (record->getReceive1() != 0) + (record->getReceive2() != 0) + (record->getReceive3() != 0);
}

int ParterInfocell::tierTarget(const ZQUserAchievement* record) {
    const ZQAchievement* row = record != nullptr ? record->getAchievement() : nullptr;
    // A null record and a record without its catalogue row both end in -1, the same answer as an
    // index past the last tier.
    if (row == nullptr) return -1;
    const int index = record->getShowIndex();
    // The same index names different tiers in the two switches: 2 gives the second target for
    // another player's record, but the third in the zero-based switch below.
    if (record->getIsShowOther()) {
        // Another player's index counts the claimed tiers, so 0 and 1 both name the first.
        switch (index) {
            case 0:
            case 1: return row->getTarget1();
            case 2: return row->getTarget2();
            case 3: return row->getTarget3();
            default: return -1;
        }
    }
    switch (index) {
        case 0: return row->getTarget1();
        case 1: return row->getTarget2();
        case 2: return row->getTarget3();
        default: return -1;
    }
}

ParterInfocell* ParterInfocell::createCell(ZQUserAchievement* record) {
    // Refused before anything is allocated, because setinfocell uses the catalogue row without
    // checking it.
    if (record == nullptr || record->getAchievement() == nullptr) return nullptr;
    auto* cell = new ParterInfocell();
    // Must be set before createContent, whose last step, setinfocell, reads the record and would
    // return early without it.
    cell->_record = record;
    if (!cell->init() || !cell->createContent()) {
        // Gives up the reference that came with new. On success autorelease takes over that
        // reference, so the caller has to add the cell to a parent or retain it.
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool ParterInfocell::createContent() {
    engine::Node* bg = UiUtil::createShadowBg(engine::Color3B(241, 206, 141), engine::Size(s(729), s(120)), 1, s(7), s(8),
                                              s(5), s(8), s(4), true);
    LabelEx* title = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), "", s(17),
                                               engine::Color3B::WHITE);
    engine::Label* intro = label("", kDark);
    // These three parts are required, and the test comes before any of them is attached to the
    // cell. Stars are optional.
    if (bg == nullptr || title == nullptr || intro == nullptr) return false;
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The cell keeps no pointers to its parts. setinfocell finds the background, title, intro and
    // stars again by these tags, so a changed tag must be changed in both places.
    bg->setTag(kBackgroundTag);
    bg->setName(kBackgroundName);
    addChild(bg);
    const engine::Size size = bg->getContentSize();
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(21), size.height - s(18));
    title->setTag(kTitleTag);
    bg->addChild(title);
    intro->setAnchorPoint(engine::Vec2(0, 1));
    const float scale = intro->getScale();
    // The line width applies before the node's own scale, so dividing by the scale keeps the
    // visible width at s(440): at scale 0.5 the text wraps at s(880). A scale of zero or less
    // skips the division.
    intro->setMaxLineWidth(scale > 0 ? s(440) / scale : s(440));
    intro->setTag(kIntroTag);
    bg->addChild(intro, kRowZ);
    // dx is measured from the right edge, so 180, 115 and 50 run from left to right and tag
    // kFirstStarTag is the leftmost star. The outer two sit 3 units lower, are smaller, and tilt
    // 15 degrees to opposite sides, 345 being -15.
    const struct {
        float dx, y, rotation, shrink;
    } stars[kStarCount] = {{180, 57, 345, 0.8f}, {115, 60, 0, 1.f}, {50, 57, 15, 0.8f}};
    for (int k = 0; k < kStarCount; ++k) {
        GreySprite* star = GreySprite::createWithSpriteFrameName(kStarFrame, true);
        // A star that could not be made is left out. setinfocell then finds nothing under its tag
        // and passes over it.
        if (star == nullptr) continue;
        star->setPosition(size.width - s(stars[k].dx), s(stars[k].y));
        star->setRotation(stars[k].rotation);
        const float w = star->getContentSize().width;
        // Brings the frame to a width of s(64) whatever its own size, then shrinks it: the outer
        // stars end up s(64) * 0.8 = s(51.2) wide. The test avoids dividing by an empty frame's
        // width.
        if (w > 0) star->setScale(s(64) / w * stars[k].shrink);
        bg->addChild(star, kRowZ, kFirstStarTag + k);
    }
    // Title and intro were created with empty strings, and their texts, the intro's position and
    // the star colours all come from here.
    setinfocell();
    return true;
}

void ParterInfocell::updateCellByData(ZQUserAchievement* record, bool) {
    // When refused, the row goes on showing the record it had before.
    if (record == nullptr || record->getAchievement() == nullptr) return;
    _record = record;
    setinfocell();
}

void ParterInfocell::setinfocell() {
    engine::Node* bg = getChildByTag(kBackgroundTag);
    if (bg == nullptr || _record == nullptr) return;
    // Used below without a null check, because createCell and updateCellByData, the two places
    // that set _record, refuse a record without its row.
    const ZQAchievement* row = _record->getAchievement();
    auto* title = dynamic_cast<engine::Label*>(bg->getChildByTag(kTitleTag));
    auto* intro = dynamic_cast<engine::Label*>(bg->getChildByTag(kIntroTag));
    if (title != nullptr) title->setString(text(row->getName()));
    if (intro != nullptr) {
        intro->setString(MypetInfoCell::fillTarget(text(row->getIntro()), tierTarget(_record)));
        // Must follow the title's setString: the intro hangs below the title's current height, so
        // a taller title pushes it down.
        if (title != nullptr) intro->setPosition(s(21), title->getPositionY() - title->getBoundingBox().size.height - s(7));
    }
    const int lit = litStars(_record);
    for (int k = 0; k < kStarCount; ++k) {
        // Stars fill from the left: with lit at 2, stars 0 and 1 are coloured and star 2 is grey.
        // A recycled row sets all three again, so nothing remains of the previous record.
        if (auto* star = dynamic_cast<GreySprite*>(bg->getChildByTag(kFirstStarTag + k))) star->setGray(lit <= k);
    }
}

// --- the page ----------------------------------------------------------------------------------

PetPartnerInfo* PetPartnerInfo::createUserlayer() {
    auto* page = new PetPartnerInfo();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

PetPartnerInfo* PetPartnerInfo::createInfolayer(ZQAccount* account) {
    if (account == nullptr) return nullptr;
    auto* page = new PetPartnerInfo();
    if (!page->init() || !page->initWithLayer(account)) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

int PetPartnerInfo::getShownUid() const {
    // The PlayerInfo wins over the account, and 0 means that neither has been set yet.
    if (_info != nullptr) return _info->getUid();
    return _account != nullptr ? _account->getUid() : 0;
}

bool PetPartnerInfo::initWithLayer(ZQAccount* account) {
    _account = account;
    createIcon(account->getUid(), account->getGender());
    createLeft(account->getExp(), account->getUsername());
    PetsManager* pets = account->getPetsManager();
    const int tamed = pets != nullptr ? static_cast<int>(pets->getZQMyPetBreedInfoForPcid(1, true).size()) : 0;
    std::string rank;
    std::string guildName;
    int symbol = 0;
    GuildInfoManager* guilds = account->getPGuildInfoManager();
    // Without a joined guild the name and rank stay empty and the symbol stays 0, and createright
    // then hides the badge.
    ZQGuildInfo* guild = guilds != nullptr && guilds->isJoinGuild() ? guilds->getGuildInfo() : nullptr;
    if (guild != nullptr) {
        rank = rankText(guild->getUserType());
        // Decoded here because the account holds the encoded name. On the other path
        // fillPlayerInfo has already decoded it, so initUserLayer passes it on unchanged.
        guildName = ZBase64::DecodeTextOrEmpty(guild->getName());
        symbol = guild->getSymbol();
    }
    createright(account->getVip(), tamed, guildName, rank, symbol);
    AchievementManager* achievements = account->getPAchievementManager();
    createTableview(achievements != nullptr ? achievements->getAchievementVector() : std::vector<ZQUserAchievement*>{});
    // Only a missing list fails the page. Card parts that cannot be made are simply left out.
    return _list != nullptr;
}

void PetPartnerInfo::initUserLayer(PlayerInfo* info, std::vector<ZQUserAchievement*> achievements) {
    if (info == nullptr) return;
    // _info and _other must be set before the card is built: createLeft adds the visit button only
    // when _other is true, and that button takes its uid from _info.
    _info = info;
    _other = true;
    createIcon(info->getUid(), info->getGender());
    createLeft(info->getExp(), info->getUsername());
    createright(info->getVip(), info->getAllpets(), info->getGname(), rankText(info->getMembertype()),
                info->getGuildSysbol());
    // The page may already have a list from an earlier createTableview call. updata then swaps the
    // rows and reloads it instead of building a second one.
    updata(info, std::move(achievements));
}

void PetPartnerInfo::createIcon(int uid, int gender) {
    SelectButton* avatar = profile_tab::addAvatar(this, std::to_string(uid), s(12));
    if (avatar == nullptr) return;
    if (const char* icon = profile_tab::genderIcon(gender)) profile_tab::addGenderMark(avatar, icon);
}

void PetPartnerInfo::createLeft(int exp, const std::string& name) {
    profile_tab::addLevelBadge(this, exp);
    if (_other) createVisitButton();
    if (engine::Label* nameLabel = UiUtil::createTTF(name, s(20), engine::Color3B::WHITE, engine::Size::ZERO)) {
        nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        nameLabel->setPosition(s(352), s(603));
        nameLabel->setName(kNameName);
        addChild(nameLabel, 3);
    }
}

void PetPartnerInfo::createVisitButton() {
    _visit = ButtonNormal::create(DataDef::ButtonShape(0), ScDataManager::getInstance()->getButtonSize_138X47(), kBlue,
                                  text("TXT_BASE_VISIT"), -1);
    if (_visit == nullptr) return;
    const engine::Size size = _visit->getContentSize();
    _visit->setPosition(s(297) + size.width / 2, s(505) + size.height / 2 + s(14));
    // Added before the function record is looked up, so the button appears in every case. The
    // checks below only decide its listener and tint.
    addChild(_visit, 4);
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* record = functions != nullptr ? functions->getUserGameFunctionForUnkey(kVisitFunction) : nullptr;
    if (record == nullptr) return;
    const ZQGameFunction* row = record->getGameFunction();
    const bool open = record->getState() == ZQUserGameFunction::kOpen;
    const bool shown = row != nullptr && row->getShow() == 1;
    // A function that is neither open nor marked to be shown leaves the button in its normal
    // colour and without a listener. An open one goes on even when its catalogue row is missing.
    if (!open && !shown) return;
    if (open) {
        // Copied into the listener by value, so a touch needs nothing from the page and keeps the
        // uid known when the button was built.
        const int uid = getShownUid();
        _visit->addTouchEndedListener([uid](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            engine::NotificationCenter::getInstance()->postNotification(kVisitNotification, engine::Integer::create(uid));
        });
        return;
    }
    _visit->setColor(kLockedTint);
    // row cannot be null here: the function is not open, so shown must be true, and that requires
    // a row.
    const std::string target = row->getTarget();
    _visit->addTouchEndedListener([target](engine::Ref*, TouchType type) {
        if (type == TouchReleased) toast(text(target), kLockedText);
    });
}

void PetPartnerInfo::createright(int vip, int tamed, const std::string& guildName, const std::string& rank, int symbol) {
    PetsManager* catalogue = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    // The total comes from the viewer's own catalogue while tamed belongs to the shown player,
    // giving a text such as "12 /300". Without an own account the total is 0.
    const int all = catalogue != nullptr ? static_cast<int>(catalogue->getPetBreedInfoAllVector().size()) : 0;
    engine::Label* count = label(std::to_string(tamed) + " /" + std::to_string(all), kDark);
    if (count == nullptr) return;
    count->setAnchorPoint(engine::Vec2(1, 0.5f));
    count->setPosition(s(878), s(554));
    addChild(count, 4);
    _count = count;
    if (engine::Label* tamedTitle = label(text("TXT_TAMED_PETS") + ": ", engine::Color3B::WHITE)) {
        tamedTitle->setAnchorPoint(engine::Vec2(1, 0.5f));
        tamedTitle->setAlignment(engine::TextHAlignment::RIGHT);
        // The count is anchored on its right edge and grows leftwards, so the title is placed from
        // the count's actual left edge.
        tamedTitle->setPosition(leftEdge(count) - s(4), count->getPositionY());
        addChild(tamedTitle, 4);
    }
    _vipButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(44), s(40)), kBlue,
                                                   "icon_info.png", true);
    if (_vipButton != nullptr) {
        _vipButton->setSwallowTouchbutton(true);
        // The count's x is its right edge, so stepping back half the button's width lines the two
        // up on the right.
        _vipButton->setPosition(count->getPositionX() - _vipButton->getContentSize().width / 2, s(603));
        _vipButton->addTouchEndedListener([vip](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            if (VipUi* window = VipUi::createVipUi(vip, false, false)) window->addAtSceneCenter(true, true);
        });
        addChild(_vipButton);
        if (engine::Node* badge = UiUtil::createVipNode(vip)) {
            const engine::Size b = badge->getContentSize();
            badge->setPosition(_vipButton->getPositionX() - _vipButton->getContentSize().width / 2 - s(4) - b.width,
                               _vipButton->getPositionY() - b.height / 2);
            addChild(badge);
        }
    }
    // An empty rank still gets a label, because the guild name is placed from its left edge and
    // the badge from the name's. The three must be made in this order.
    engine::Label* rankLabel = label(rank.empty() ? "" : "(" + rank + ")", kDark);
    if (rankLabel == nullptr) return;
    rankLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    rankLabel->setPosition(s(878), s(520));
    addChild(rankLabel, 4);
    _rank = rankLabel;
    engine::Label* nameLabel =
        UiUtil::createTTF(guildName, static_cast<float>(UiUtil::getSystemSize(17)), engine::Color3B::WHITE, engine::Size::ZERO);
    if (nameLabel == nullptr) return;
    nameLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    nameLabel->setPosition(leftEdge(rankLabel) - s(4), rankLabel->getPositionY());
    addChild(nameLabel, 4);
    _guildName = nameLabel;
    if (engine::Node* badge = UiUtil::GuildPhoto(UiUtil::getGuildPhotoByInt(symbol))) {
        badge->setAnchorPoint(engine::Vec2(1, 0.5f));
        ScaleFactor::setScaleNumber(badge, s(32));
        badge->setPosition(leftEdge(nameLabel) - s(4), rankLabel->getPositionY());
        // Players without a guild arrive with an empty name. Their badge is created all the same
        // but stays hidden.
        badge->setVisible(!guildName.empty());
        addChild(badge);
        _badge = badge;
    }
}

// --- achievement list ----------------------------------------------------------------------

void PetPartnerInfo::createTableview(std::vector<ZQUserAchievement*> achievements) {
    // The rows are replaced even when the list already exists, but only a new list is loaded here.
    // A caller with an existing list must reload it, as updata does.
    _rows.clear();
    for (ZQUserAchievement* r : achievements) {
        // A record without its catalogue row has nothing to show.
        if (r != nullptr && r->getAchievement() != nullptr) _rows.push_back(r);
    }
    if (_list != nullptr) return;
    _list = TableViewPet::create(this, engine::Size(s(740), s(360)), ScrollViewPet::kDirectionVertical);
    if (_list == nullptr) return;
    _list->setTableDelegate(this);
    _list->setPosition(s(150), s(115));
    _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
    // Needs the delegate, the fill order and _rows in place, since loading asks this page for the
    // number, size and content of the rows.
    _list->reloadData();
    addChild(_list, 10);
}

void PetPartnerInfo::updata(PlayerInfo* info, std::vector<ZQUserAchievement*> achievements) {
    if (info != nullptr) _info = info;
    // Taken before createTableview, which may build the list. A list built just now has already
    // loaded its rows, so only an older one is reloaded.
    const bool built = _list != nullptr;
    createTableview(std::move(achievements));
    if (built && _list != nullptr) _list->reloadData();
}

void PetPartnerInfo::scrollToTop() {
    if (_list != nullptr) _list->scrollToTop();
}

engine::Size PetPartnerInfo::tableCellSizeForIndex(TableViewPet*, ssize_t) { return profile_tab::rowSize(); }

ssize_t PetPartnerInfo::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_rows.size()); }

engine::TableViewCell* PetPartnerInfo::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    // An index outside _rows gets a recycled or blank cell, so the table still receives a cell and
    // _rows is not read out of range.
    if (index < 0 || index >= static_cast<ssize_t>(_rows.size())) {
        engine::TableViewCell* cell = table->dequeueCell();
        return cell != nullptr ? cell : engine::TableViewCell::create();
    }
    ZQUserAchievement* record = _rows[static_cast<size_t>(index)];
    // The first lambda makes a row and the second rebinds an existing one. Both capture the record
    // itself, not the index, so they do not read _rows again.
    return profile_tab::rowCell<ParterInfocell>(
               table, kRowTag, [record] { return ParterInfocell::createCell(record); },
               [record](ParterInfocell* shown) { shown->updateCellByData(record, false); })
        .first;
}
