// KingdomNode: the kingdom's values, the announcement and ranking list, refreshing, and the donate, leave, edit and announcement buttons.
#include "Features/Kingdom/KingdomNode.h"

#include "Features/Kingdom/DonateGemUi.h"
#include "Features/Kingdom/EditAnnounUi.h"
#include "Features/Kingdom/GuildJoinInfoUi.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/ProgressSprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "UI/WindowManager.h"

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "user_guild.pb.h"

#include <cstdio>

using kingdom::text;

namespace {

// The left half (reference-screen units).
constexpr float kLeftX = 70, kBadgeX = 16, kBadgeTop = 67, kNameFont = 18, kEmblemX = 340, kEmblemSide = 64;
constexpr float kBarW = 230, kBarH = 34, kBarBelowName = 22, kBarFont = 17, kCaptionFont = 18, kValueGap = 14;
constexpr float kLineGap = 18, kLastLineGap = 30, kActivityGap = 12;
constexpr float kButtonW = 138, kButtonH = 47, kButtonGap = 14, kEditBelow = 11, kHandAbove = 60;
const engine::Color3B kLeaveRed(186, 64, 64);
// The right half.
constexpr float kRowW = 430, kTitleRowH = 44, kRankRowH = 60, kRowTitleY = 22, kTextFont = 17, kTextWidth = 400, kTextX = 12;
constexpr float kUpButtonW = 44, kUpButtonH = 40, kUpButtonInset = 12, kUpButtonY = 16, kTextRowPad = 8;
const engine::Color3B kConfirm(242, 146, 41);
const engine::Color3B kEvenRow(255, 251, 239);
const engine::Color3B kOddRow(227, 237, 229);

// The two values updataGuildInfo acts on. A notification carrying any other number is ignored
// there.
constexpr int kGuildLeft = 100, kGuildLeftAndMembers = 200;

// Null while no account is loaded, so callers must check the result as ownRecord does.
GuildInfoManager* guilds() { return myAccount ? myAccount->getPGuildInfoManager() : nullptr; }
// The player's kingdom record, or null without an account or a kingdom.
ZQGuildInfo* ownRecord() {
    GuildInfoManager* manager = guilds();
    return manager != nullptr ? manager->getGuildInfo() : nullptr;
}

// Gives "12 /50" for 12 and 50. Two ints take at most 11 characters each, plus the two between
// them and the terminator, 25 in all, so 32 bytes hold any pair.
std::string membersText(int count, int limit) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%d /%d", count, limit);
    return shown;
}

// The cast yields null both for a null node and for a node that is not a label. Callers can
// therefore pass the result of a name or tag lookup unchecked, and a failed lookup changes
// nothing.
void setLabel(engine::Node* node, const std::string& shown) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(shown);
}

}  // namespace

// --- a ranking row ------------------------------------------------------------------------------

KingDomItemCell* KingDomItemCell::createItemCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color) {
    // Two-step creation: a row whose init fails is deleted here and null is returned. A good one
    // is autoreleased, so the caller has to add it to a parent to keep it.
    auto* cell = new KingDomItemCell();
    if (!cell->initItemCell(size, record, color)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool KingDomItemCell::initItemCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color) {
    if (!init()) return false;
    // The size must be set before updateItemCell, because showRowLevel centres the level node on
    // the row's content height.
    setContentSize(size);
    // Creates the blank name and figure labels that updateItemCell then looks up by "userName" and
    // kDonatedTag. Filling the row before this call would find no labels and leave it blank.
    _background = kingdom::addRowParts(this, size, color, kDonatedTag);
    updateItemCell(record, color);
    return true;
}

// Copies the values into labels and does not keep the record pointer, so the record has to live
// only for the duration of the call.
void KingDomItemCell::updateItemCell(const GuildMemberData* record, const engine::Color3B& color) {
    _color = color;
    if (_background) _background->setColor(color);
    // Without a record only the colour changes. The level, name and figure keep what they showed
    // before.
    if (!record) return;
    kingdom::showRowLevel(this, record->getuserexp());
    setLabel(getChildByName("userName"), record->getusername());
    setLabel(getChildByTag(kDonatedTag), std::to_string(record->getdonated()));
}

// --- the tab ------------------------------------------------------------------------------------

KingdomNode* KingdomNode::createKingNode(const engine::Size& size, GUILD::mViewGuildInfo* details, bool king) {
    auto* node = new KingdomNode();
    if (!node->initKingdomNode(size, details, king)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

KingdomNode::~KingdomNode() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) {
        centre->removeAllObservers(this);
        // The donation window and the editor forget this tab as their delegate.
        centre->postNotification(BaseWindow::kRemoveNotification, this);
    }
    // releaseRequest clears the delegate first, so a reply that arrives later does not call into
    // the destroyed tab. Both pointers may be null here, for instance after a failed init.
    kingdom::releaseRequest(_detailsRequest);
    kingdom::releaseRequest(_membersRequest);
    // The hand is shown on the running scene and not under this tab, so it would stay on screen if
    // it were not dismissed here.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
}

bool KingdomNode::initKingdomNode(const engine::Size& size, GUILD::mViewGuildInfo* details, bool king) {
    // Details are required: the build steps below read them without further checks.
    if (!init() || !details) return false;
    setName("KingdomNode");
    _details = details;
    _king = king;
    // A first value from the store. takeRanking sets it again together with the ranking, but it
    // does not run when the right panel could not be created.
    _memberCount = GuildMembersData::getInstce()->getMemberNum();
    setContentSize(size);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(KingdomNode::updataGuildInfo), kUpdateNotification, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(KingdomNode::addDonateGems), KingDomUi::kDonateHintShown, nullptr);
    initLeft();
    createRight();
    return true;
}

// Searches the direct children of _left only, so a value nested deeper would not be found. Null as
// well before initLeft has made _left.
engine::Node* KingdomNode::getValueNode(const std::string& name) const { return _left ? _left->getChildByName(name) : nullptr; }

// Builds the left half from top to bottom with y as a running cursor that each block lowers before
// it places its nodes. The names given here are the keys by which setExpBar and updataSelfData
// find the nodes later. Renaming a node in one place only makes its refresh stop without any
// error.
void KingdomNode::initLeft() {
    _left = engine::Node::create();
    _left->setName("left");
    _left->setContentSize(getContentSize());
    addChild(_left);
    const float x = s(kLeftX);
    float y = getContentSize().height - s(kBadgeTop);

    if (engine::Node* badge = UiUtil::createGuildLevelNode(_details->exp())) {
        badge->setName("expNode");
        const engine::Size b = badge->getBoundingBox().size;
        // Lowers y to the badge's middle, and the name is then centred on the same line. If no
        // badge could be made, y stays at the top margin and the name sits there.
        y -= b.height / 2;
        badge->setPosition(s(kBadgeX) + b.width / 2, y);
        _left->addChild(badge);
    }
    engine::Label* name = UiUtil::createWithTTF(kingdom::decoded(_details->name()), kNameFont, engine::Color3B::WHITE);
    name->setName("nameLabel");
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(x, y);
    _left->addChild(name);
    if (engine::Node* emblem = UiUtil::GuildPhoto(UiUtil::getGuildPhotoByInt(_details->symbol()))) {
        emblem->setName("headSp");
        const engine::Size e = emblem->getContentSize();
        // Width and height are scaled separately, so a picture of any proportion fills the 64 by
        // 64 square. The check keeps an empty picture from causing a division by zero.
        if (e.width > 0 && e.height > 0) emblem->setScale(s(kEmblemSide) / e.width, s(kEmblemSide) / e.height);
        emblem->setPosition(s(kEmblemX) - s(kEmblemSide) / 2, y - s(kEmblemSide) / 2);
        _left->addChild(emblem);
    }

    // Moves y to the bar's middle line: 22 below the name plus half of 34, which is 39 reference
    // units. The text is set on that line and the bar half its height lower.
    y -= s(kBarBelowName) + s(kBarH) / 2;
    if (ProgressSprite* bar = ProgressSprite::createProgressSprite(ScaleFactor::getIphoneIpadSize(kBarW, kBarH),
                                                                   ProgressOriginLeft, kingdom::kBlue, false)) {
        bar->setName("prores");
        bar->setPosition(x, y - s(kBarH) / 2);
        _left->addChild(bar);
    }
    engine::Label* barText = kingdom::bmLabel("", kBarFont, kingdom::kPaleText);
    barText->setName("proLab");
    barText->setPosition(x + s(kBarW) / 2, y);
    _left->addChild(barText);
    // Fills the bar and its text through their names, so it has to come after both have been added
    // to _left.
    setExpBar(_details->exp());

    // Caption and value, one line each.
    auto line = [&](const char* caption, const std::string& value, float size, const char* valueName, float gap) {
        // The gap is taken off first, so it is the distance from the line above. The return value
        // is the x where something may follow: the right edge of the value, or, with a null
        // valueName, the place where a value would have begun.
        y -= gap;
        engine::Label* head = UiUtil::createWithBMFont(text(caption) + ":", kCaptionFont, engine::Color3B::WHITE);
        head->setAnchorPoint(engine::Vec2(0, 0.5f));
        head->setPosition(x, y);
        _left->addChild(head);
        const float valueX = x + head->getBoundingBox().size.width + s(kValueGap);
        if (!valueName) return valueX;
        engine::Label* shown = kingdom::bmLabel(value, size, kingdom::kDarkText);
        shown->setName(valueName);
        shown->setAnchorPoint(engine::Vec2(0, 0.5f));
        shown->setPosition(valueX, y);
        _left->addChild(shown);
        return valueX + shown->getBoundingBox().size.width;
    };
    // Goes from the bar's middle to its lower edge, so the first line lies 18 below the bar.
    // Counted from the name that is 39 + 17 + 18 = 74 reference units.
    y -= s(kBarH) / 2;
    line("TXT_JOIN_TYPE", GuildMainUi::getShowJoinType(_details->jointype()), kBarFont, "showjoinTypeTextLb", s(kLineGap));
    // The limit is not read from the details here but derived: experience gives the level and the
    // level gives the number of members. updataSelfData takes it from maxmember() instead.
    const int limit = GuildInfoManager::getMemberNumByLevel(UiUtil::getGuildLevel(_details->exp()));
    line("TXT_BASE_MEMBERS", membersText(_details->membernum(), limit), kCaptionFont, "numberLb", s(kLineGap));
    // Integer division drops the last digit, so a gpower of 1239 shows 123. updataSelfData must
    // use the same divisor, or the number would jump at the first refresh.
    line("TXT_BASE_POWER", std::to_string(_details->gpower() / 10), kCaptionFont, "powerNumLb", s(kLineGap));
    // The returned right edge of the points places the "this week" note behind them on the same
    // line.
    const float afterHelp = line("TXT_HELP_POINTS", std::to_string(_details->helppoint()), kCaptionFont, "helpNumLb", s(kLineGap));
    engine::Label* week = kingdom::bmLabel("(" + text("TXT_THIS_WEEK") + ")", kCaptionFont, kingdom::kPaleText);
    week->setName("weekLb");
    week->setAnchorPoint(engine::Vec2(0, 0.5f));
    week->setPosition(afterHelp + s(kValueGap), y);
    _left->addChild(week);
    const float dotsX = line("TXT_BASE_ACTIVITY", "", kCaptionFont, nullptr, s(kLastLineGap));
    if (engine::Node* dots = UiUtil::createActivityNode(static_cast<float>(_details->activity()), true)) {
        dots->setName("prosNode");
        // dotsX already includes the value gap of 14. Taking it off and adding 12 starts the dots
        // 12 reference units after the caption.
        dots->setPosition(dotsX - s(kValueGap) + s(kActivityGap), y);
        _left->addChild(dots);
    }

    const engine::Size button = ScaleFactor::getIphoneIpadSize(kButtonW, kButtonH);
    // Half the button height is added because y becomes the buttons' middle line. Their upper edge
    // is then 30 below the activity line.
    y -= s(kLastLineGap) + button.height / 2;
    _donate = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, kingdom::kBlue, text("TXT_BASE_DONATE"), -1);
    _donate->setName("donateBtn");
    _donate->setPosition(x + button.width / 2, y);
    // The listener holds a plain pointer to this tab. The button hangs under _left, a child of the
    // tab, so do not move it to a parent that outlives the tab.
    _donate->addTouchEndedListener([this](engine::Ref*, TouchType) { doNateBtnCallBack(); });
    _left->addChild(_donate);
    _leave = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, kLeaveRed, text("TXT_BASE_LEAVE"), -1);
    _leave->setName("leaveBtn");
    // With a 138 wide button and a gap of 14 the centre lies 207 + 14 = 221 to the right of x,
    // which leaves 14 between the two buttons.
    _leave->setPosition(x + button.width * 1.5f + s(kButtonGap), y);
    _leave->addTouchEndedListener([this](engine::Ref*, TouchType) { leaveBtnCallBack(); });
    _left->addChild(_leave);
    _edit = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, kingdom::kBlue, text("TXT_BASE_EDIT"), -1);
    _edit->setName("editBtn");
    _edit->setPosition(x + button.width / 2, y - button.height - s(kEditBelow));
    _edit->addTouchEndedListener([this](engine::Ref*, TouchType) { editBtnCallBack(); });
    // The button is created for everyone and merely hidden, so OnceShow can reveal it when the
    // player's role changes.
    _edit->setVisible(_king);
    _left->addChild(_edit);
    // Colour and caption are more than looks: leaveBtnCallBack reads them back as the button's
    // state. Grey means a king who may not leave while others remain, and the disband caption
    // selects disbanding. A king who is the sole member keeps the red colour and gets that
    // caption.
    if (_king) {
        if (_details->membernum() == 1) {
            _leave->setText(text("TXT_BASE_DISBAND"));
        } else {
            _leave->setColor(kingdom::kGrey);
        }
    }
    // Brings the player's own record in line with the details just shown. It is skipped without an
    // account or a kingdom.
    if (ZQGuildInfo* record = ownRecord()) {
        record->setSymbol(_details->symbol());
        record->setJointype(_details->jointype());
        record->setRequired(_details->required());
        record->setDescription(_details->description());
    }
}

// Fill and text come from one expBar result, so the two agree. Either node may be absent and is
// then skipped.
void KingdomNode::setExpBar(int exp) {
    const GuildJoinInfoUi::ExpBar bar = GuildJoinInfoUi::expBar(exp);
    if (auto* progress = dynamic_cast<ProgressSprite*>(getValueNode("prores"))) progress->setProgress(bar.fill);
    setLabel(getValueNode("proLab"), bar.text);
}

// Rebuilds the ranking from scratch and reads the count from the same store in the same step, so
// row count and records match. The table does not notice by itself: reload it after this call, as
// OnceShow does.
void KingdomNode::takeRanking() {
    GuildMembersData* store = GuildMembersData::getInstce();
    _ranking.clear();
    for (GuildMemberData* m : store->DataSotr(kSortByDonated)) _ranking.push_back(*m);
    _memberCount = store->getMemberNum();
}

void KingdomNode::createRight() {
    _panel = kingdom::addRightPanel(this);
    // Without a panel there is no table either, which is why the other methods check _table before
    // they use it.
    if (!_panel) return;
    _announcement = kingdom::decoded(_details->announcement());
    // The check is made on the decoded text, so an announcement that decodes to nothing is
    // replaced by the default.
    if (_announcement.empty()) _announcement = text("TXT_KINGDOM_ANNOUNCE_DEFAULT");
    // Must run before addPanelList, which reloads the list at once and so asks this tab for its
    // row count, heights and cells.
    takeRanking();
    _table = kingdom::addPanelList(_panel, this, this);
}

// The three fixed rows are the announcement title, its text and the ranking title. Five members
// give 8 rows, and the first member is at index 3.
ssize_t KingdomNode::numberOfCellsInTableView(TableViewPet* /*table*/) { return _memberCount + kFixedRows; }

engine::Size KingdomNode::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    switch (index) {
        case 0:
        case 2: return ScaleFactor::getIphoneIpadSize(kRowW, kTitleRowH);
        case 1: {
            // Measures the text with the same font size and width that tableCellAtIndex gives the
            // label. If the two differ, a long announcement no longer fits its row. The extra 8
            // units end up above the text, as the label stands on the row's lower edge.
            const engine::Size shown = UiUtil::getTTFFontSize(_announcement, static_cast<int>(kTextFont), static_cast<int>(s(kTextWidth)));
            return engine::Size(s(kRowW), shown.height + s(kTextRowPad));
        }
        default: return ScaleFactor::getIphoneIpadSize(kRowW, kRankRowH);
    }
}

engine::TableViewCell* KingdomNode::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A reused cell may have held another kind of row, a title or a member for instance, so its
    // old children have to go before it is filled.
    cell->removeAllChildren();
    const engine::Size size = tableCellSizeForIndex(table, index);
    if (index >= kFixedRows) {
        // Turns the table index into a ranking position: index 3 is position 0, index 7 is
        // position 4.
        const auto at = static_cast<std::size_t>(index - kFixedRows);
        // The row count comes from _memberCount and not from the vector. If the vector is shorter,
        // the row stays blank instead of reading past its end.
        if (at >= _ranking.size()) return cell;
        // The colour follows the table index, not the rank, so the first member, at index 3, gets
        // the odd colour.
        const engine::Color3B& color = index % 2 == 0 ? kEvenRow : kOddRow;
        // The pointer into _ranking is used during the call only. The row keeps none, so a later
        // takeRanking may reallocate the vector.
        if (KingDomItemCell* row = KingDomItemCell::createItemCell(size, &_ranking[at], color)) {
            row->setName("member");
            cell->addChild(row);
        }
        return cell;
    }
    if (index == 1) {
        engine::Label* shown = UiUtil::createTTF(_announcement, kTextFont, kingdom::kPaleText, engine::Size(s(kTextWidth), 0));
        shown->setName("announcement");
        // Anchored at its lower left corner so that it grows upwards into the height measured for
        // this row.
        shown->setAnchorPoint(engine::Vec2(0, 0));
        shown->setPosition(s(kTextX), 0);
        cell->addChild(shown);
        return cell;
    }
    // Only indexes 0 and 2 reach this point, so anything that is not the first row is the ranking
    // title.
    engine::Label* title = UiUtil::createWithBMFont(text(index == 0 ? "TXT_BASE_ANNOUNCE" : "TXT_GEMS_DONATE_RANKING"), kCaptionFont,
                                                    engine::Color3B::WHITE);
    title->setName("title");
    title->setPosition(size.width / 2, s(kRowTitleY));
    cell->addChild(title);
    if (index == 0 && _king) {
        ButtonNormal* up = ButtonNormal::createWithFrameName("button_style_revtrape_small.png",
                                                             ScaleFactor::getIphoneIpadSize(kUpButtonW, kUpButtonH), kingdom::kBlue,
                                                             "icon_changename.png", true);
        up->setName("upBtn");
        // Keeps the button's right edge 12 from the row's edge: in a 430 wide row a 44 wide button
        // has its centre at 430 - 22 - 12 = 396.
        up->setPosition(size.width - up->getContentSize().width / 2 - s(kUpButtonInset), s(kUpButtonY));
        up->addTouchEndedListener([this](engine::Ref*, TouchType) { upBtnCallBack(); });
        cell->addChild(up);
    }
    return cell;
}

void KingdomNode::OnceShow() {
    takeRanking();
    if (_table) _table->reloadData();
    GuildMembersData* store = GuildMembersData::getInstce();
    // The role is read afresh from the member store, where identity 1 is the king, and replaces
    // the flag given at creation.
    _king = store->getSelfIdentity(kingdom::ownUid()) == 1;
    if (!_leave || !_edit) return;
    if (_king) {
        // A crown handed over while the window is open: the king's controls come with it.
        _edit->setVisible(true);
        if (_memberCount == 1) {
            // The last member gone: a grey button would refuse the disband it now offers.
            _leave->setText(text("TXT_BASE_DISBAND"));
            _leave->setColor(kLeaveRed);
        } else {
            // Grey is what leaveBtnCallBack tests for, so this assignment is what makes it answer
            // with a message instead of the dialog.
            _leave->setColor(kingdom::kGrey);
        }
    } else {
        // The button may still carry the grey or the disband caption of a former king. Both
        // caption and colour are reset so that a tap takes the plain leave path.
        _edit->setVisible(false);
        _leave->setText(text("TXT_BASE_LEAVE"));
        _leave->setColor(kingdom::kBlue);
    }
}

// Writes the new values into the nodes initLeft named, without rebuilding or moving them. It does
// nothing without details or before the left half exists.
void KingdomNode::updataSelfData(GUILD::mViewGuildInfo* details) {
    if (!details || !_left) return;
    UiUtil::UpdateActivityNode(getValueNode("prosNode"), static_cast<float>(details->activity()));
    setLabel(getValueNode("helpNumLb"), std::to_string(details->helppoint()));
    setLabel(getValueNode("powerNumLb"), std::to_string(details->gpower() / 10));
    setLabel(getValueNode("numberLb"), membersText(details->membernum(), details->maxmember()));
    setLabel(getValueNode("showjoinTypeTextLb"), GuildMainUi::getShowJoinType(details->jointype()));
    setExpBar(details->exp());
    UiUtil::updataGuildPhoto(getValueNode("headSp"), UiUtil::getGuildPhotoByInt(details->symbol()));
    setLabel(getValueNode("nameLabel"), kingdom::decoded(details->name()));
    UiUtil::UpdateGuildLevelNode(getValueNode("expNode"), details->exp());
    // The record keeps the texts as they travel.
    if (ZQGuildInfo* record = ownRecord()) {
        record->setDescription(details->description());
        record->setRequired(details->required());
        record->setName(details->name());
        record->setSymbol(details->symbol());
        record->setJointype(details->jointype());
    }
}

void KingdomNode::createQuest() {
    // Lets go of a pending request before sending the next, so the tab holds at most one for the
    // details and an older reply no longer reaches it.
    kingdom::releaseRequest(_detailsRequest);
    _detailsRequest = kingdom::sendRequest(this, KingDomUi::kDetailsRequest, KingDomUi::kDetailsReply, {_details->guid()});
}

void KingdomNode::createMembersQuest() {
    kingdom::releaseRequest(_membersRequest);
    ZQGuildInfo* record = ownRecord();
    // The kingdom's id comes from the player's own record here, not from the details, and is 0
    // when there is no record.
    _membersRequest = kingdom::sendRequest(this, KingDomUi::kMembersRequest, KingDomUi::kMembersReply, {record ? record->getGuid() : 0});
}

// Leaves a pending members request alone. That one ends with its reply, a new request or the tab.
void KingdomNode::dissMissRequest() { kingdom::releaseRequest(_detailsRequest); }

// Tells the two replies apart by message id. A reply with any other id is left alone.
void KingdomNode::finishMessage(MessageRequest* request) {
    CMessage reply = kingdom::replyOf(request);
    if (reply.getMsgId() == KingDomUi::kDetailsReply) {
        _details->Clear();
        kingdom::readBlock(reply, *_details);
        // The values have been read into _details by now, so the request is no longer needed when
        // they are shown.
        kingdom::dropRequest(_detailsRequest);
        dealMessage(_details);
    } else if (reply.getMsgId() == KingDomUi::kMembersReply) {
        kingdom::replaceMembersIfAny(reply);
        kingdom::dropRequest(_membersRequest);
        // Runs even if the reply brought no members: the store is unchanged then and the ranking
        // is redrawn from what it holds.
        OnceShow();
    }
}

void KingdomNode::failMessage(MessageRequest* request) {
    if (!request) return;
    // The type that was sent tells which request to repeat. The resend releases the tab's request
    // first, so do not use the request pointer after it.
    if (request->getSendMsgType() == KingDomUi::kDetailsRequest) {
        createQuest();
    } else if (request->getSendMsgType() == KingDomUi::kMembersRequest) {
        createMembersQuest();
    }
}

void KingdomNode::updataGuildInfo(engine::Ref* boxed) {
    // A null or a payload of another type fails the cast, and the notification is ignored.
    auto* value = dynamic_cast<engine::Integer*>(boxed);
    if (!value) return;
    if (value->getValue() == kGuildLeft) {
        createQuest();
    } else if (value->getValue() == kGuildLeftAndMembers) {
        createQuest();
        createMembersQuest();
    }
}

void KingdomNode::doNateBtnCallBack() {
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    DonateGemUi* window = DonateGemUi::createGemUi(_details);
    if (!window) return;
    // Makes closing the window end in windowClose, which then refreshes the ranking and the
    // details.
    window->delegate = this;
    window->addAtSceneCenter(true, true);
}

void KingdomNode::editBtnCallBack() {
    // Editing is handed to the kingdom window. With no such window the tap does nothing.
    if (KingDomUi::m_instance) KingDomUi::m_instance->setFirst1Show(true);
}

void KingdomNode::upBtnCallBack() {
    // The editor starts from the decoded, readable text, whereas getText is decoded again in
    // windowClose.
    EditAnnounUi* window = EditAnnounUi::createEditUi(_announcement);
    if (!window) return;
    window->delegate = this;
    window->addAtSceneCenter(true, true);
}

// Serves both windows this tab opens and tells them apart by type. Any other window is ignored.
void KingdomNode::windowClose(BaseWindow* window) {
    if (auto* editor = dynamic_cast<EditAnnounUi*>(window)) {
        // Closed without saving: the announcement shown and the list stay as they are.
        if (!editor->getSaved()) return;
        _announcement = kingdom::decoded(editor->getText());
        if (!_table) return;
        // Read before the reload and put back after it, so the list stays where the player had
        // scrolled. The reload itself is needed because the new text can change the height of its
        // row.
        const engine::Vec2 offset = _table->getContentOffset();
        _table->reloadData();
        _table->setContentOffset(offset);
    } else if (dynamic_cast<DonateGemUi*>(window)) {
        // Redraws at once from the member store, while the details follow when the reply to
        // createQuest arrives.
        OnceShow();
        createQuest();
    }
}

void KingdomNode::leaveBtnCallBack() {
    if (!_leave) return;
    // The colour serves as the state: grey is set for a king with other members, who gets a
    // message and no dialog. Giving the button another grey would let the tap through.
    if (_leave->getColor() == kingdom::kGrey) {
        toastKey("TXT_KINGDOM_KING_LEAVE_NO_TIPS", kingdom::kRed);
        return;
    }
    // The caption decides between leaving and disbanding, so it has to be set from this same text
    // key wherever the button offers to disband.
    const bool disband = _leave->getText() == text("TXT_BASE_DISBAND");
    std::string body = text(disband ? "TXT_KINGDOM_DISBAND_CONTENT" : "TXT_KINGDOM_LEAVE_CONTENT");
    // Replaces the first "<$1>", four characters long, with the decoded name: "Leave <$1>?"
    // becomes "Leave North?". A text without the mark is used unchanged.
    if (const std::size_t at = body.find("<$1>"); at != std::string::npos) body.replace(at, 4, kingdom::decoded(_details->name()));
    ButtonType cancel;
    cancel.caption = text("TXT_BASE_CANCEL");
    cancel.buttonColor = kingdom::kBlue;
    ButtonType yes;
    yes.caption = text("TXT_BASE_YES");
    yes.buttonColor = kConfirm;
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text(disband ? "TXT_KINGDOM_DISBAND_TITLE" : "TXT_KINGDOM_LEAVE_TITLE"), body,
                                                         disband ? text("TXT_KINGDOM_DISBAND_CAUTION") : std::string(), &cancel, &yes,
                                                         false);
    if (!dialog) return;
    // Copied out as a number so that the callback below needs neither _details nor this tab.
    const int guid = _details->guid();
    // The dialog may outlive this tab: it keeps only what it needs.
    dialog->btnCallBack = [dialog, disband, guid](const std::string& name, BaseButton*, TouchType) {
        // Anything but the right-hand button counts as cancel and just closes the dialog.
        if (name != CommonDialog::kRightName) {
            dialog->removeWindowFromParent();
            return;
        }
        if (disband) {
            OperationSceneServerLogic::requestDissolutionGuild(guid);
        } else {
            OperationSceneServerLogic::requestExitGuild();
        }
        // The window is looked up by its tag and may already be gone. Removing it can destroy this
        // tab, so nothing in the callback may use a member of the tab.
        if (BaseWindow* window = WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag)) window->removeWindowFromParent();
        // The callback belongs to the dialog, so its captured values are not used after this line.
        // What follows needs only shared instances.
        dialog->removeWindowFromParent();
        // Emptied before the notification goes out, so that observers who read the store find no
        // members of the former kingdom.
        GuildMembersData::getInstce()->clearData();
        engine::NotificationCenter::getInstance()->postNotification(GuildMembersData::kRefreshNotification);
    };
    dialog->addAtSceneCenter(true, true);
}

void KingdomNode::addDonateGems(engine::Ref* /*unused*/) {
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // Removes a hand that is already up, even when the check below then ends the call without a
    // new one.
    hand->dismissArrowsSprite();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!_donate || !scene) return;
    // The hand is placed on the scene, so the button's corner has to be converted from its own
    // coordinates to world coordinates.
    const engine::Vec2 corner = _donate->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size button = ScDataManager::getInstance()->getButtonSize_166X64();
    // The hand points from 60 reference units above the button's upper edge, centred across it.
    // The last point passed is the middle of the button.
    hand->showArrowsSpritePoint(scene, engine::Vec2(corner.x + button.width / 2, corner.y + button.height + s(kHandAbove)), 0, false,
                                button, engine::Vec2(corner.x + button.width / 2, corner.y + button.height / 2));
    hand->removeArrowShieldNode();
    hand->removeMaskNode();
    _donate->setIsTouchBangenDissArrow(true);
}
