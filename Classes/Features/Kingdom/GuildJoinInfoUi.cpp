// GuildJoinInfoUi: the kingdom preview, its member rows and joining.
#include "Features/Kingdom/GuildJoinInfoUi.h"

#include "App/Bridges/StageReporter.h"

#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/ProgressSprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "UI/WindowManager.h"

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <cstdio>

using kingdom::text;

namespace {

// The rows of the right panel's list (reference-screen units).
constexpr float kRowW = 430, kTitleRowH = 44, kMembersTitleRowH = 40, kMemberRowH = 60;
constexpr float kRowTitleX = 215, kRowTitleY = 22, kRowTitleFont = 18;
constexpr float kDescriptionFont = 17, kDescriptionWidth = 400, kDescriptionX = 12;
// The description title, the description and the members title come before the members, so table
// row 3 shows member 0.
constexpr int kFixedRows = 3;
const engine::Color3B kOddRow(227, 237, 229);
const engine::Color3B kEvenRow(255, 251, 239);
// The left side, top to bottom.
constexpr float kLeftX = 70, kBadgeX = 16, kBadgeTop = 67, kNameFont = 18, kEmblemX = 340;
constexpr float kBarW = 230, kBarH = 34, kBarBelowName = 22, kSmallFont = 17, kLineFont = 18;
constexpr float kLineStep = 40, kActivityGap = 12, kJoinW = 166, kJoinH = 64, kJoinBelow = 25;
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);

// Null without an account, so callers test the result before using it.
GuildInfoManager* guilds() { return myAccount ? myAccount->getPGuildInfoManager() : nullptr; }

// The anchor is the middle of the left edge: x is where the text starts and y is its vertical
// centre. The label is returned so that a caller can measure it, as the activity line does.
engine::Label* line(engine::Node* parent, const std::string& shown, float size, const engine::Color3B& color, float x, float y,
                    const char* name) {
    engine::Label* label = kingdom::bmLabel(shown, size, color);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(x, y);
    label->setName(name);
    parent->addChild(label);
    return label;
}

engine::Node* levelBadge(int exp) { return UiUtil::createLevelNode(exp, true, kLevelBase, kLevelFill); }

}  // namespace

// --- a member row -------------------------------------------------------------------------------

std::string GuildInfoItemCell::roleText(int usertype) {
    // Type 0 gives a single space, which is not empty, so its label stays visible; an unknown type
    // gives an empty text and updateItemCell() hides the label.
    switch (usertype) {
        case 0: return " ";
        case 1: return text("TXT_BASE_KING");
        case 2: return text("TXT_BASE_DUKE");
        default: return {};
    }
}

GuildInfoItemCell* GuildInfoItemCell::createItemCell(const engine::Size& size, const engine::Color3B& color,
                                                     const GuildMemberData* member) {
    auto* cell = new GuildInfoItemCell();
    if (!cell->initItemCell(size, color, member)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Only the empty parts are made here. updateItemCell() fills them, so a new row and a reused one
// get their content in the same way.
bool GuildInfoItemCell::initItemCell(const engine::Size& size, const engine::Color3B& color, const GuildMemberData* member) {
    if (!init()) return false;
    setContentSize(size);
    _background = kingdom::addRowParts(this, size, color, kRoleTag);
    updateItemCell(color, member);
    return true;
}

// Refills a row in place when the table reuses its cell. The parts are found by name or tag, and a
// null member changes the colour only. The member is read during the call and not kept, so it need
// not outlive it.
void GuildInfoItemCell::updateItemCell(const engine::Color3B& color, const GuildMemberData* member) {
    _color = color;
    if (_background) _background->setColor(color);
    if (!member) return;
    kingdom::showRowLevel(this, member->getuserexp());
    if (auto* name = dynamic_cast<engine::Label*>(getChildByName("userName"))) name->setString(member->getusername());
    if (auto* role = dynamic_cast<engine::Label*>(getChildByTag(kRoleTag))) {
        const std::string shown = roleText(member->getusertype());
        role->setString(shown);
        role->setVisible(!shown.empty());
    }
}

// --- the preview --------------------------------------------------------------------------------

GuildJoinInfoUi::ExpBar GuildJoinInfoUi::expBar(int exp) {
    // Progress is counted from the start of the current level. With thresholds 100 and 300, an
    // experience of 150 gives progress 50, span 200, a fill of 0.25 and the text "50 /200(25.0%)".
    const int level = UiUtil::getGuildLevel(exp);
    const int start = UiUtil::getExpGuildLevel(level);
    const int next = UiUtil::getExpGuildLevel(level + 1);
    ExpBar bar;
    // In 64 bits: a hostile experience or table must not overflow the differences.
    bar.progress = static_cast<long long>(exp) - start;
    // The top level has no next threshold (it reads 0), so its bar is full rather than a division by it.
    bar.span = static_cast<long long>(next) - start > 0 ? static_cast<long long>(next) - start : 0;
    const bool full = bar.span <= 0;
    // At the top level the span becomes the progress itself. With a start of 1000, a next
    // threshold of 0 and an experience of 1200, the text reads "200 /200(100.0%)".
    if (full) bar.span = bar.progress;
    const double ratio = full ? 1.0 : static_cast<double>(bar.progress) / static_cast<double>(bar.span);
    // An experience below the first threshold draws an empty bar; its text still says how far below.
    bar.fill = ratio < 0 ? 0.f : static_cast<float>(ratio);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%lld /%lld(%.1f%%)", bar.progress, bar.span, 100.0 * ratio);
    bar.text = shown;
    return bar;
}

// Returns an autoreleased page that shows only the wait at first; its content is built by layOut()
// once both replies are in.
GuildJoinInfoUi* GuildJoinInfoUi::createInfoUi(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size) {
    auto* page = new GuildJoinInfoUi();
    if (!page->initInfoUi(entry, size)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Both requests were sent with this page as their receiver, so any still held are let go before it
// disappears, as are its notification observers.
GuildJoinInfoUi::~GuildJoinInfoUi() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    kingdom::releaseRequest(_detailsRequest);
    kingdom::releaseRequest(_membersRequest);
}

// Only the id is taken from the list entry; everything shown comes from the replies. The id and
// the size must be set before sendToGetMsg(), which sends the one and centres the wait with the
// other.
bool GuildJoinInfoUi::initInfoUi(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size) {
    if (!init()) return false;
    setName("GuildJoinInfoUi");
    _guid = entry.guid();
    setContentSize(size);
    sendToGetMsg();
    return true;
}

void GuildJoinInfoUi::sendToGetMsg() {
    const engine::Size size = getContentSize();
    kingdom::showWait(this, engine::Vec2(size.width / 2, size.height / 2), _spinner, _waitLabel);
    // Requests still held from an earlier call are released before their pointers are overwritten.
    kingdom::releaseRequest(_detailsRequest);
    kingdom::releaseRequest(_membersRequest);
    _detailsRequest = kingdom::sendRequest(this, kDetailsRequest, kDetailsReply, {_guid});
    _membersRequest = kingdom::sendRequest(this, kMembersRequest, kMembersReply, {_guid});
}

// The two replies may come in either order, and each sets its own flag. The layout waits until
// both are in, since the left side needs the details and the right side the members.
void GuildJoinInfoUi::finishMessage(MessageRequest* request) {
    CMessage reply = kingdom::replyOf(request);
    if (reply.getMsgId() == kDetailsReply) {
        kingdom::readBlock(reply, _viewed);
        // Decoded once and kept, because the table uses this text both to measure the description
        // row and to fill it.
        _description = kingdom::decoded(_viewed.description());
        kingdom::dropRequest(_detailsRequest);
        _detailsIn = true;
    } else if (reply.getMsgId() == kMembersReply) {
        GUILD::mGuildMemberList list;
        kingdom::readBlock(reply, list);
        GuildMembersData* store = GuildMembersData::getInstce();
        // The store is shared, so members of a kingdom viewed earlier are cleared before this list
        // is added.
        store->clearData();
        store->addGuildMenber(&list);
        kingdom::dropRequest(_membersRequest);
        _membersIn = true;
    } else {
        return;
    }
    // The count is worked out from the flags rather than incremented, so a second details reply
    // gives 1 + 0 = 1 and not 2. The isLaidOut() test keeps a later reply from building the page
    // twice.
    _answers = (_detailsIn ? 1 : 0) + (_membersIn ? 1 : 0);
    if (_answers == 2 && !isLaidOut()) layOut();
}

// A request never reports a failure: a missing reply ends in the lost-connection handling.
void GuildJoinInfoUi::failMessage(MessageRequest* /*request*/) {}

// The panel must be made before createRight(), which puts the member list into it.
void GuildJoinInfoUi::layOut() {
    kingdom::removeWait(_spinner, _waitLabel);
    _panel = kingdom::addRightPanel(this);
    createLeft();
    createRight();
}

// The limit follows from the level that the experience gives. The members line and the full check
// in joinBtnCallBack() both use it, so they agree.
int GuildJoinInfoUi::memberLimit() const { return GuildInfoManager::getMemberNumByLevel(UiUtil::getGuildLevel(_viewed.exp())); }

// Places the left side from top to bottom: y is a cursor that each block lowers before drawing, so
// a changed step moves everything below it.
void GuildJoinInfoUi::createLeft() {
    _left = engine::Node::create();
    _left->setName("left");
    _left->setContentSize(getContentSize());
    addChild(_left);
    float y = getContentSize().height - s(kBadgeTop);
    const float x = s(kLeftX);

    if (engine::Node* badge = levelBadge(_viewed.exp())) {
        badge->setName("levelNode");
        badge->setPosition(s(kBadgeX) + badge->getBoundingBox().size.width / 2, y);
        if (auto* number = dynamic_cast<engine::Label*>(badge->getChildByName("LevelLB"))) {
            // The number is written again from the experience, through the same level function
            // that the bar and the member limit use.
            number->setString(std::to_string(UiUtil::getGuildLevel(_viewed.exp())));
        }
        _left->addChild(badge);
    }
    engine::Label* name = UiUtil::createWithTTF(kingdom::decoded(_viewed.name()), kNameFont, engine::Color3B::WHITE);
    name->setName("nameLb");
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(x, y);
    _left->addChild(name);
    if (engine::Node* emblem = UiUtil::GuildPhoto(UiUtil::getGuildPhotoByInt(_viewed.symbol()))) {
        emblem->setName("headSp");
        const engine::Size e = emblem->getContentSize();
        // Half the emblem's size is taken off, so its right edge lies at kEmblemX and its top at
        // the height of the name.
        emblem->setPosition(s(kEmblemX) - e.width / 2, y - e.height / 2);
        _left->addChild(emblem);
    }

    y -= s(kBarBelowName) + s(kBarH) / 2;
    const ExpBar bar = expBar(_viewed.exp());
    if (ProgressSprite* progress = ProgressSprite::createProgressSprite(ScaleFactor::getIphoneIpadSize(kBarW, kBarH),
                                                                        ProgressOriginLeft, kingdom::kBlue, false)) {
        progress->setName("expBar");
        progress->setProgress(bar.fill);
        progress->setPosition(x, y - s(kBarH) / 2);
        _left->addChild(progress);
    }
    line(_left, bar.text, kSmallFont, kingdom::kPaleText, x, y, "expLb");

    y -= s(kLineStep);
    line(_left, text("TXT_JOIN_TYPE") + ":" + GuildMainUi::getShowJoinType(_viewed.jointype()), kSmallFont, kingdom::kDarkText,
         x, y, "joinTypeLb");
    y -= s(kLineStep);
    char members[32];
    std::snprintf(members, sizeof members, "%d /%d", _viewed.membernum(), memberLimit());
    line(_left, text("TXT_BASE_MEMBERS") + ":" + members, kLineFont, kingdom::kDarkText, x, y, "memberLb");
    y -= s(kLineStep);
    // Integer division drops the last digit: a power of 1239 is shown as 123.
    line(_left, text("TXT_BASE_POWER") + ":" + std::to_string(_viewed.gpower() / 10), kLineFont, kingdom::kDarkText, x, y,
         "powerLb");
    y -= s(kLineStep);
    line(_left, text("TXT_HELP_POINTS") + ":" + std::to_string(_viewed.helppoint()), kLineFont, kingdom::kDarkText, x, y,
         "helpLb");
    line(_left, "(" + text("TXT_THIS_WEEK") + ")", kLineFont, kingdom::kPaleText, x + s(kBarW), y, "weekLb");
    y -= s(kLineStep);
    engine::Label* activity = line(_left, text("TXT_BASE_ACTIVITY") + ":", kLineFont, kingdom::kDarkText, x, y, "activityLb");
    if (engine::Node* gauge = UiUtil::createActivityNode(static_cast<float>(_viewed.activity()), true)) {
        gauge->setName("activityNode");
        // The gauge is placed after the measured width of its caption, so a longer translation
        // pushes it to the right instead of running under it.
        gauge->setPosition(x + activity->getBoundingBox().size.width + s(kActivityGap), y);
        _left->addChild(gauge);
    }

    const engine::Size joinSize = ScaleFactor::getIphoneIpadSize(kJoinW, kJoinH);
    y -= s(kJoinBelow) + joinSize.height / 2;
    _joinButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, joinSize, kingdom::kBlue, text("TXT_BASE_JOIN"), -1);
    _joinButton->setName("joinBtn");
    _joinButton->setPosition(x + joinSize.width / 2, y);
    _joinButton->addTouchEndedListener([this](engine::Ref*, TouchType) { joinBtnCallBack(); });
    _left->addChild(_joinButton);
    GuildInfoManager* manager = guilds();
    // Join type 2 is closed. The manager remembers the kingdoms applied to, so the button is grey
    // again when a preview of one of them is opened anew.
    setJoinGrey(_viewed.jointype() == 2 || (manager && manager->isApplyGuid(_guid)));
}

void GuildJoinInfoUi::createRight() {
    // The members are copied by value, because the shared store may be cleared for another kingdom
    // while this table still draws its rows. The copies and the count must be ready before the
    // table is made, as it takes its rows from them.
    _members.clear();
    for (GuildMemberData* m : GuildMembersData::getInstce()->getMembers()) _members.push_back(*m);
    _memberCount = GuildMembersData::getInstce()->getMemberNum();
    _table = kingdom::addPanelList(_panel, this, this);
}

// With 20 members the table has 23 rows.
ssize_t GuildJoinInfoUi::numberOfCellsInTableView(TableViewPet* /*table*/) { return _memberCount + kFixedRows; }

engine::Size GuildJoinInfoUi::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    switch (index) {
        case 0: return ScaleFactor::getIphoneIpadSize(kRowW, kTitleRowH);
        case 1: {
            // The description's height depends on how its text wraps, so a label of the row's text
            // width is made just to be measured and is not added to any parent.
            engine::Label* measure = UiUtil::createWithBMFont(_description, ResourceManager::getInstance()->getBMFontFileName(),
                                                              kDescriptionFont, kingdom::kPaleText, engine::TextHAlignment::LEFT,
                                                              static_cast<int>(s(kDescriptionWidth)));
            return engine::Size(s(kRowW), measure->getBoundingBox().size.height);
        }
        case 2: return ScaleFactor::getIphoneIpadSize(kRowW, kMembersTitleRowH);
        default: return ScaleFactor::getIphoneIpadSize(kRowW, kMemberRowH);
    }
}

// A reused cell may have held a row of either kind. A member row found in it by name is refilled,
// which saves building it again; otherwise the cell is emptied first. The three fixed rows are
// rebuilt each time.
engine::TableViewCell* GuildJoinInfoUi::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    const engine::Size size = tableCellSizeForIndex(table, index);
    if (index >= kFixedRows) {
        const auto member = static_cast<std::size_t>(index - kFixedRows);
        // The row count and the copied list are separate values, so the index is checked before
        // the list is read.
        if (member >= _members.size()) return cell;
        // The first member is row 3 and gets the odd colour, the second is row 4 and gets the even
        // one.
        const engine::Color3B& color = index % 2 == 1 ? kOddRow : kEvenRow;
        if (auto* row = dynamic_cast<GuildInfoItemCell*>(cell->getChildByName("member"))) {
            row->updateItemCell(color, &_members[member]);
            return cell;
        }
        cell->removeAllChildren();
        if (GuildInfoItemCell* row = GuildInfoItemCell::createItemCell(size, color, &_members[member])) {
            row->setName("member");
            cell->addChild(row);
        }
        return cell;
    }
    cell->removeAllChildren();
    if (index == 1) {
        engine::Label* description = UiUtil::createTTF(_description, kDescriptionFont, kingdom::kPaleText,
                                                       engine::Size(s(kDescriptionWidth), 0));
        description->setName("description");
        // Anchored at its bottom left corner, so the text rises from the lower edge of the cell.
        description->setAnchorPoint(engine::Vec2(0, 0));
        description->setPosition(s(kDescriptionX), 0);
        cell->addChild(description);
        return cell;
    }
    engine::Label* title = UiUtil::createWithBMFont(text(index == 0 ? "TXT_BASE_DESCRIPTION" : "TXT_MEMBERS_LEVEL_RANKING"),
                                                    kRowTitleFont, engine::Color3B::WHITE);
    title->setName("title");
    title->setPosition(s(kRowTitleX), s(kRowTitleY));
    cell->addChild(title);
    return cell;
}

// The button's colour is itself the state; there is no separate flag. Anything that recolours the
// button also changes whether a join is taken as already sent.
bool GuildJoinInfoUi::isJoinGrey() const { return _joinButton && _joinButton->getColor() == kingdom::kGrey; }

void GuildJoinInfoUi::setJoinGrey(bool grey) {
    if (_joinButton) _joinButton->setColor(grey ? kingdom::kGrey : kingdom::kBlue);
}

// Undoes what joinBtnCallBack() noted for a join that was refused or got no answer: the manager's
// mark goes and the button turns blue, so the player can try again.
void GuildJoinInfoUi::giveJoinBack() {
    if (GuildInfoManager* manager = guilds()) manager->removeApplyGuid(_viewed.guid());
    setJoinGrey(false);
}

// Only the first failing check shows its toast, so the order matters. The button of a closed
// kingdom is grey as well, and the closed check has to come before the grey one or the player
// would be told of a repeated join.
void GuildJoinInfoUi::joinBtnCallBack() {
    if (!_joinButton) return;  // not laid out yet
    // A kingdom with 50 of 50 members is full, and so is one whose count is above the limit.
    if (_viewed.membernum() >= memberLimit()) {
        toastKey("TXT_JOIN_KINGDOM_MEMBER_FULL_TIPS", kingdom::kOrange);
        return;
    }
    if (_viewed.jointype() == 2) {
        toastKey("TXT_JOIN_KINGDOM_CLOSED_TIPS", kingdom::kOrange);
        return;
    }
    // Without an account the level check is skipped.
    if (myAccount && myAccount->getLevel() < _viewed.required()) {
        toastKey("TXT_JOIN_KINGDOM_NEED_LEVEL_TIPS", kingdom::kOrange);
        return;
    }
    if (isJoinGrey()) {
        toastKey("TXT_KINGDOM_JOIN_REPEAT_TIPS", kingdom::kOrange);
        return;
    }
    GuildInfoManager* manager = guilds();
    if (manager) manager->setSaveJoinGuid(true);
    OperationSceneServerLogic::requestAddGuild(_guid);
    // Type 0 joins at once, so only this case observes kJoinAnswer and shows a wait. Type 1 needs
    // approval: the player is told so and the page waits for nothing.
    if (_viewed.jointype() == 0) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(GuildJoinInfoUi::addNotiGuild),
                                                               kJoinAnswer, nullptr);
        _joinWait.start(text("TXT_SENDING_DATA_WAIT_TIPS"), [this] {
            toastKey("TXT_GET_DATA_FAILED", kingdom::kRed);
            // Takes back the mark and the grey button set at the end of this method, which are in
            // place by the time the wait runs out.
            giveJoinBack();
        });
    }
    // Marked before any answer is known, so that another preview of this kingdom already shows the
    // join as sent.
    if (manager) manager->addApplyGuid(_viewed.guid());
    if (_viewed.jointype() == 1) toastKey("TXT_JOIN_KINGDOM_NEED_VERIFY_TIPS", kingdom::kOrange);
    setJoinGrey(true);
}

// Runs for the answer to a join of type 0. A result of 0 means joined; an object that is not a
// boxed integer is read as -1 and so counts as a refusal.
void GuildJoinInfoUi::addNotiGuild(engine::Ref* boxedResult) {
    auto* boxed = dynamic_cast<engine::Integer*>(boxedResult);
    const int result = boxed ? boxed->getValue() : -1;
    GuildInfoManager* manager = guilds();
    // After a time-out the overlay is gone, maybe another's is up: only this page's own wait ends.
    _joinWait.end();
    if (result != 0) {
        toastKey("TXT_JOIN_KINGDOM_NEED_LEVEL_TIPS", kingdom::kOrange);
        giveJoinBack();
        return;
    }
    // Closing the windows below may end this page; it stays until this call is over.
    retain();
    if (manager) {
        // Applications to other kingdoms no longer matter once the player has joined one.
        manager->clearApplyGuids();
        auto* record = new ZQGuildInfo();
        // Only the id is filled in here. The record must be with the manager before the kingdom
        // window is created from it below.
        record->setGuid(_guid);
        manager->setGuildInfo(record);
    }
    toastKey("TXT_JOIN_KINGDOM_OK_TIPS", kingdom::kLightBlue);
    StageReporter::report("kingdom " + std::to_string(_guid) + " joined");
    WindowManager* windows = WindowManager::getInstance();
    // The number of open windows is passed so that all of them close. This has to come before the
    // kingdom window is added, or that one would be closed too.
    windows->closeWindow(windows->getOpenWindowCount());
    if (KingDomUi* kingdomWindow = KingDomUi::createKingDomUi(manager ? manager->getGuildInfo() : nullptr)) {
        kingdomWindow->addAtSceneCenter(true, true);
    }
    // Posted after the kingdom window is created, so observers registered while it was being built
    // are reached as well.
    engine::NotificationCenter::getInstance()->postNotification(GuildMembersData::kRefreshNotification);
    // The page's work is done, so it stops listening even if it lives a little longer.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Balances the retain() above, but through the pool: the page stays valid until the
    // notification that called this method has returned.
    autorelease();
}
