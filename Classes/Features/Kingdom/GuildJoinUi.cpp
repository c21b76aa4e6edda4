// GuildJoinUi: the kingdom list page and its rows.
#include "Features/Kingdom/GuildJoinUi.h"

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"

#include "UI/UiShorthands.h"
#include "engine/text/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <cstdio>

using kingdom::text;

namespace {

// Right-hand area, from the top-right corner down (reference-screen units).
constexpr float kListButtonW = 193, kListButtonH = 47, kListButtonRight = 22, kListButtonTop = 58, kListButtonGap = 12;
constexpr float kBoxW = 200, kBoxH = 45, kBoxGap = 32, kBoxFont = 22, kBoxSystemFont = 20;
constexpr float kPlaceholderFont = 20, kPlaceholderLeft = 12;
constexpr float kSearchW = 138, kSearchH = 47, kSearchGap = 12;
constexpr float kHelpW = 44, kHelpH = 40, kHelpInset = 12;
constexpr int kBoxMaxChars = 18;
constexpr const char* kFaqId = "33";
// The list on the left and the empty text over it.
constexpr float kTableX = 12, kTableY = 12, kTableW = 652, kTableHeightLess = 70;
// Each row's 100-unit content sits at the bottom of its table cell, so the rest of the height is
// the gap above it: 101 - 100 leaves 1 unit over the first row, 117 - 100 leaves 17 between later
// ones. Changing kCellH without these two heights changes the gaps.
constexpr float kRowW = 650, kFirstRowH = 101, kRowH = 117, kCellX = 10;
constexpr float kWaitX = 338, kWaitY = 300;
constexpr float kEmptyX = 338, kEmptyWrap = 664, kEmptyFont = 20;
constexpr int kEmptyZ = 10, kTableZ = 2;
// A row.
constexpr float kCellW = 636, kCellH = 100;
constexpr float kBadgeX = 50, kBadgeY = 50, kLevelX = 94, kLevelTop = 14, kNameGap = 11, kNameFont = 20;
constexpr float kCountY = 18, kSmallFont = 17, kJoinTypeGap = 7, kActivityInset = 19, kActivityUp = 18;
constexpr const char* kCellName = "myNode";

engine::Size rowSize() { return ScaleFactor::getIphoneIpadSize(kCellW, kCellH); }

}  // namespace

// --- a row --------------------------------------------------------------------------------------

GuildJoinCell* GuildJoinCell::createCell(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size) {
    auto* cell = new GuildJoinCell();
    // Until autorelease the object belongs to this function, so a failed init has to delete it.
    // Afterwards the caller must add the row to a parent, or the pool frees it.
    if (!cell->initCell(entry, size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Builds the fixed children once and gives each a name; updateByData and place find them again by
// those names, so a name changed here must change there too. Badge, level and gauge may come back
// null, and the row is then built without them.
bool GuildJoinCell::initCell(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size) {
    if (!init()) return false;
    setContentSize(size);
    if (engine::Node* bg = UiUtil::createShadowBg(kingdom::kPanel, size, 3, 0, 0, 0, 0, s(3), false)) addChild(bg);

    _entry = entry;
    if (engine::Node* badge = UiUtil::GuildPhoto(UiUtil::getGuildPhotoByInt(entry.symbol()))) {
        badge->setName("headSp");
        addChild(badge);
    }
    if (engine::Node* level = UiUtil::createGuildLevelNode(entry.exp())) {
        level->setName("levelNode");
        addChild(level);
    }
    engine::Label* name = UiUtil::createTTF("", static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kNameFont))),
                                            engine::Color3B::WHITE);
    name->setName("nameLb");
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(name);
    engine::Label* count = kingdom::bmLabel("", kSmallFont, kingdom::kPaleText);
    count->setName("numLb");
    count->setAnchorPoint(engine::Vec2::ZERO);
    addChild(count);
    engine::Label* joinType = kingdom::bmLabel("", kSmallFont, kingdom::kDarkText);
    joinType->setName("joinTypeLb");
    joinType->setAnchorPoint(engine::Vec2::ZERO);
    addChild(joinType);
    engine::Label* activity = kingdom::bmLabel(text("TXT_BASE_ACTIVITY") + ":", kSmallFont, kingdom::kDarkText);
    activity->setName("powerLb");
    activity->setAnchorPoint(engine::Vec2(1, 1));
    activity->setPosition(size.width - s(kActivityInset), size.height - s(kActivityInset));
    addChild(activity);
    // The list entries carry no activity of their own.
    if (engine::Node* gauge = UiUtil::createActivityNode(1, false)) {
        gauge->setName("activtyNode");
        gauge->setAnchorPoint(engine::Vec2(1, 0));
        gauge->setPosition(size.width, s(kActivityUp));
        addChild(gauge);
    }
    // Has to come after the children are added: it looks them up by name, fills the empty labels
    // and then positions them by measured size.
    updateByData(entry);
    return true;
}

void GuildJoinCell::updateByData(const GUILD::mGuildInfoList_guildInfo& entry) {
    _entry = entry;
    if (engine::Node* badge = getChildByName("headSp")) UiUtil::updataGuildPhoto(badge, UiUtil::getGuildPhotoByInt(entry.symbol()));
    if (engine::Node* level = getChildByName("levelNode")) UiUtil::UpdateGuildLevelNode(level, entry.exp());
    if (auto* name = dynamic_cast<engine::Label*>(getChildByName("nameLb"))) name->setString(kingdom::decoded(entry.name()));
    if (auto* count = dynamic_cast<engine::Label*>(getChildByName("numLb"))) {
        // Room for the longest case: two ints of up to 11 characters, the slash and the terminator
        // make 24 bytes. An entry with 12 members of 50 shows "12/50".
        char shown[32];
        std::snprintf(shown, sizeof shown, "%d/%d", entry.membernum(), entry.maxmember());
        count->setString(shown);
    }
    if (auto* joinType = dynamic_cast<engine::Label*>(getChildByName("joinTypeLb"))) {
        joinType->setString(GuildMainUi::getShowJoinType(entry.jointype()));
    }
    place();
}

void GuildJoinCell::place() {
    const engine::Size size = getContentSize();
    if (engine::Node* badge = getChildByName("headSp")) {
        const engine::Size b = badge->getContentSize();
        // Turns a wanted centre of (50, 50) into a lower left corner: a badge 80 units square is
        // put at (10, 10).
        badge->setPosition(s(kBadgeX) - b.width / 2, s(kBadgeY) - b.height / 2);
    }
    float nameX = s(kLevelX);
    float nameY = size.height - s(kLevelTop);
    if (engine::Node* level = getChildByName("levelNode")) {
        // The bounding box includes the node's scale, which the content size would not. At scale
        // factor 1 in a 100-unit row, a level node 40 units square is centred at (94, 66), as 100
        // - 14 - 20 = 66, and the name starts at 94 + 20 + 11 = 125.
        const engine::Size l = level->getBoundingBox().size;
        level->setPosition(s(kLevelX), size.height - s(kLevelTop) - l.height / 2);
        nameX = s(kLevelX) + l.width / 2 + s(kNameGap);
        nameY = level->getPositionY();
    }
    if (engine::Node* name = getChildByName("nameLb")) name->setPosition(nameX, nameY);
    engine::Node* count = getChildByName("numLb");
    if (count) count->setPosition(nameX, s(kCountY));
    if (engine::Node* joinType = getChildByName("joinTypeLb")) {
        // The join type follows the count, so a longer count pushes it right: a count starting at
        // 125 and 50 wide puts it at 125 + 50 + 7 = 182.
        const float right = count ? count->getPositionX() + count->getBoundingBox().size.width : nameX;
        joinType->setPosition(right + s(kJoinTypeGap), s(kCountY));
    }
}

// --- the page -----------------------------------------------------------------------------------

GuildJoinUi* GuildJoinUi::createGuildJoinUiNode(const engine::Size& size) {
    auto* page = new GuildJoinUi();
    if (!page->initGuildJoinUi(size)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

GuildJoinUi::~GuildJoinUi() {
    // The box is a child and is released by the Node destructor, after this body; without the
    // reset it could still call a delegate whose derived part is gone.
    if (_box) _box->setDelegate(nullptr);
    kingdom::releaseRequest(_globalRequest);
    kingdom::releaseRequest(_localRequest);
    kingdom::releaseRequest(_searchRequest);
}

bool GuildJoinUi::initGuildJoinUi(const engine::Size& size) {
    if (!init()) return false;
    setName("GuildJoinUi");
    setContentSize(size);
    initRightUpArea();
    initrightDownTipBtn();
    _globalButton->setColor(kingdom::kGreen);
    sendMsgToGetData(0);
    return true;
}

void GuildJoinUi::initRightUpArea() {
    const engine::Size page = getContentSize();
    const engine::Size listSize = ScaleFactor::getIphoneIpadSize(kListButtonW, kListButtonH);
    const float columnX = page.width - s(kListButtonRight) - listSize.width / 2;
    // Running upper edge of the next control: each is centred half its height below it, then the
    // edge drops by height plus gap. At scale factor 1 the edges lie 58, 117, 196 and 253 units
    // under the page top for the global button, the local button, the box and the search button.
    float top = page.height - s(kListButtonTop);

    _globalButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, listSize, kingdom::kGreen, text("TXT_BASE_GLOBAL"), -1);
    _globalButton->setName("golbalBtn");
    _globalButton->setPosition(columnX, top - listSize.height / 2);
    _globalButton->addTouchEndedListener([this](engine::Ref*, TouchType) { golbalBtnCallBack(); });
    addChild(_globalButton);
    top -= listSize.height + s(kListButtonGap);

    _localButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, listSize, kingdom::kBlue, text("TXT_BASE_LOCAL"), -1);
    _localButton->setName("localBtn");
    _localButton->setPosition(columnX, top - listSize.height / 2);
    _localButton->addTouchEndedListener([this](engine::Ref*, TouchType) { localBtnCallBack(); });
    addChild(_localButton);
    top -= listSize.height + s(kBoxGap);

    const engine::Size boxSize = ScaleFactor::getIphoneIpadSize(kBoxW, kBoxH);
    _box = engine::EditBox::create(boxSize, UiUtil::getScale9SpriteForFrameName("9sprites_editbox01_background.png"));
    _box->setFontColor(kingdom::kDarkText);
    _box->setMaxLength(kBoxMaxChars);
    _box->setFont("Arial-BoldMT", static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kBoxSystemFont))));
    _box->setFontSize(static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kBoxFont))));
    _box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    _box->setName("eidtNeed");
    _box->setPosition(columnX, top - boxSize.height / 2);
    _box->setDelegate(this);
    addChild(_box);
    // A label of the page's own laid inside the box, at its left middle. It is removed at the
    // first edit, so the pointer may be null later and has to be tested.
    _placeholder = kingdom::bmLabel(text("TXT_KINGDOM_NAME"), kPlaceholderFont, kingdom::kPaleText);
    _placeholder->setAnchorPoint(engine::Vec2(0, 0.5f));
    _placeholder->setPosition(s(kPlaceholderLeft), boxSize.height / 2);
    _box->addChild(_placeholder);
    top -= boxSize.height + s(kSearchGap);

    const engine::Size searchSize = ScaleFactor::getIphoneIpadSize(kSearchW, kSearchH);
    ButtonNormal* search = ButtonNormal::create(DataDef::ButtonShapeRevTrape, searchSize, kingdom::kBlue, text("TXT_BASE_SEARCH"), -1);
    search->setName("searchBtn");
    search->setPosition(columnX, top - searchSize.height / 2);
    search->addTouchEndedListener([this](engine::Ref*, TouchType) { serachBtnCallBack(); });
    addChild(search);
}

void GuildJoinUi::initrightDownTipBtn() {
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kHelpW, kHelpH);
    ButtonNormal* help =
        ButtonNormal::createWithFrameName("button_style_revtrape_small.png", size, kingdom::kBlue, "icon_info.png", true);
    help->setName("helpBtn");
    help->setPosition(getContentSize().width - s(kHelpInset) - size.width / 2, s(kHelpInset) + size.height / 2);
    help->addTouchEndedListener([](engine::Ref*, TouchType) { HelpshiftBridge::showSingleFAQ(kFaqId); });
    addChild(help);
}

void GuildJoinUi::golbalBtnCallBack() {
    // Green marks the list being asked for and blue the other one. A search leaves both colours as
    // they are.
    _globalButton->setColor(kingdom::kGreen);
    _localButton->setColor(kingdom::kBlue);
    sendMsgToGetData(0);
}

void GuildJoinUi::localBtnCallBack() {
    _globalButton->setColor(kingdom::kBlue);
    _localButton->setColor(kingdom::kGreen);
    sendMsgToGetData(1);
}

void GuildJoinUi::sendMsgToGetData(int kind) {
    removeWait();
    GuildListZeroState(3);
    // Picks the flag of the kind, 0 for global and anything else for local. It is set when the
    // request goes out, so a page sends one list request of each kind at most; later taps take the
    // stored copy below.
    bool& requested = kind == 0 ? _globalRequested : _localRequested;
    if (!requested) {
        showWait();
        if (_table) _table->setVisible(false);
        requested = true;
        MessageRequest*& request = kind == 0 ? _globalRequest : _localRequest;
        kingdom::releaseRequest(request);
        request = kingdom::sendRequest(this, kListRequest, kListReply, {kind});
        return;
    }
    // The table's callbacks take their data from _shown, so showing a stored list means copying it
    // there first and reloading after.
    _shown = kind == 0 ? _global : _local;
    initTablView(true);
}

void GuildJoinUi::serachBtnCallBack() {
    const std::size_t bytes = _keyword.size();
    if (bytes == 0) {
        if (_placeholder) {
            _placeholder->removeFromParent();
            _placeholder = nullptr;
        }
        toastKey("TXT_KINGDOM_SEARCH_NO_KEYWORDS_TIPS", kingdom::kRed);
        return;
    }
    // size() counts bytes, not characters, and both limits are included: six characters of three
    // bytes each make 18 and pass, seven make 21 and are refused, and two plain letters are too
    // few.
    if (bytes < kKeywordMinBytes || bytes > kKeywordMaxBytes) {
        toastKey("TXT_CHANGE_NICKNAME_NOTE_ERROR", kingdom::kRed);
        return;
    }
    GuildListZeroState(3);
    removeWait();
    showWait();
    if (_table) _table->setVisible(false);
    // The local list stays unrequested, so the local button still fetches it afterwards.
    const std::string encoded =
        ZBase64().Encode(reinterpret_cast<const unsigned char*>(_keyword.data()), static_cast<int>(_keyword.size()));
    // A new search gives up the one still awaited, so _searchRequest stands for the latest
    // keyword.
    kingdom::releaseRequest(_searchRequest);
    _searchRequest = kingdom::sendRequest(this, kSearchRequest, kSearchReply, {}, encoded);
}

void GuildJoinUi::editBoxEditingDidBegin(engine::EditBox* /*box*/) {
    // Editing removes the placeholder for good. Later edits find the pointer null and return here;
    // clearing the text does not bring it back.
    if (!_placeholder) return;
    _placeholder->removeFromParent();
    _placeholder = nullptr;
}

void GuildJoinUi::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& typed) { _keyword = typed; }

void GuildJoinUi::finishMessage(MessageRequest* request) {
    CMessage reply = kingdom::replyOf(request);
    if (reply.getMsgId() == kListReply) {
        // The kind comes before the list in the reply, so it must be read first. It decides which
        // stored list is replaced and which request is dropped; a kind other than 0 or 1 is shown
        // but kept in neither store.
        const int kind = reply.GetLong();
        GUILD::mGuildInfoList list;
        kingdom::readBlock(reply, list);
        if (kind == 0) {
            _global = list;
            kingdom::dropRequest(_globalRequest);
        } else if (kind == 1) {
            _local = list;
            kingdom::dropRequest(_localRequest);
        }
        showList(list, "TXT_KINGDOM_JOIN_NONE_TIPS");
    } else if (reply.getMsgId() == kSearchReply) {
        kingdom::dropRequest(_searchRequest);
        kingdom::readBlock(reply, _search);
        showList(_search, "TXT_KINGDOM_SEARCH_NONE_TIPS");
    }
}

// A request never reports a failure: a missing reply ends in the lost-connection handling.
void GuildJoinUi::failMessage(MessageRequest* /*request*/) {}

void GuildJoinUi::showList(const GUILD::mGuildInfoList& list, const char* emptyKey) {
    _shown = list;
    removeWait();
    initTablView(true);
    // An answer with no rows is the one case that shows the empty text. The caller's key sets the
    // wording, which differs between a list and a search.
    if (_shown.guildlist_size() == 0) {
        GuildListZeroState(1);
        if (_emptyLabel) _emptyLabel->setString(text(emptyKey));
    }
}

void GuildJoinUi::GuildListZeroState(int state) {
    // State 3 hides the text; any other value shows it, creating the label on first use. The
    // wording is set by showList afterwards.
    if (state == 3) {
        if (_emptyLabel) _emptyLabel->setVisible(false);
        return;
    }
    if (!_emptyLabel) {
        _emptyLabel = UiUtil::createWithBMFont("", ResourceManager::getInstance()->getBMFontFileName(), kEmptyFont,
                                               kingdom::kPaleText, engine::TextHAlignment::CENTER,
                                               static_cast<int>(s(kEmptyWrap)));
        _emptyLabel->setPosition(s(kEmptyX), getContentSize().height / 2);
        addChild(_emptyLabel, kEmptyZ);
    }
    _emptyLabel->setVisible(true);
}

void GuildJoinUi::initTablView(bool show) {
    const bool empty = _shown.guildlist_size() == 0;
    if (!_table) {
        // An empty list does not create the table; one that exists is kept and hidden at the end
        // instead.
        if (empty) return;
        // A page 600 units high gives a table of 530: from 12 above the bottom up to 542, which
        // leaves 58 free at the top, level with the first list button.
        const engine::Size size(s(kTableW), getContentSize().height - s(kTableHeightLess));
        _table = TableViewPet::create(this, size);
        if (!_table) return;
        _table->setTableDelegate(this);
        _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _table->setPosition(s(kTableX), s(kTableY));
        _table->setName("tableView");
        addChild(_table, kTableZ);
        _table->reloadData();
        return;
    }
    _table->stopScroll();
    if (show) _table->reloadData();
    _table->setVisible(!empty);
}

void GuildJoinUi::showWait() {
    kingdom::showWait(this, engine::Vec2(s(kWaitX), s(kWaitY)), _spinner, _waitLabel);
}

void GuildJoinUi::removeWait() { kingdom::removeWait(_spinner, _waitLabel); }

engine::Size GuildJoinUi::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    return ScaleFactor::getIphoneIpadSize(kRowW, index == 0 ? kFirstRowH : kRowH);
}

ssize_t GuildJoinUi::numberOfCellsInTableView(TableViewPet* /*table*/) { return _shown.guildlist_size(); }

engine::TableViewCell* GuildJoinUi::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || index >= _shown.guildlist_size()) return nullptr;
    const auto& entry = _shown.guildlist(static_cast<int>(index));
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A reused cell normally holds a row already and just gets new data; one without it is
        // emptied so the fresh row below is its sole child.
        if (auto* row = dynamic_cast<GuildJoinCell*>(cell->getChildByName(kCellName))) {
            row->updateByData(entry);
            return cell;
        }
        cell->removeAllChildren();
    } else {
        cell = engine::TableViewCell::create();
    }
    if (GuildJoinCell* row = GuildJoinCell::createCell(entry, rowSize())) {
        row->setName(kCellName);
        row->setPosition(s(kCellX), 0);
        cell->addChild(row);
    }
    return cell;
}

void GuildJoinUi::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    // The row is found through the cell, not by index. The pointer passed on leads into the row's
    // own copy, so it holds good while the row lives and is not refilled; with no window open the
    // tap does nothing.
    auto* row = cell ? dynamic_cast<GuildJoinCell*>(cell->getChildByName(kCellName)) : nullptr;
    GuildMainUi* window = GuildMainUi::getInstance();
    if (row && window) window->changeToGuildInfoUi(&row->getEntry());
}
