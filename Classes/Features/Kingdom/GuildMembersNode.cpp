// GuildMembersNode: the member list request and reply, the sorted table, the role menu and its confirmations.
#include "Features/Kingdom/GuildMembersNode.h"

#include "Features/Kingdom/KingdomPages.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/FriendsKit.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/ScDataManager.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "Model/FriendManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"

#include "UI/UiShorthands.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "user_guild.pb.h"

using kingdom::text;

namespace {
// The tab.
constexpr float kListHeightLess = 130, kRowHeight = 88;
// At scale 1 the bar is placed 60 + 52 = 112 units below the tab's top, while the list is 130
// units shorter than the tab, which leaves 18 units between the two.
constexpr float kBarInset = 10, kBarHeight = 52, kBarBelowTop = 60, kBarShadow = 3;
// The index is the sort kind everywhere: it picks the header's place and caption, becomes its tag,
// and goes to takeRows() and selectHeader(). Reordering one array alone would make a header sort
// by another column.
constexpr float kHeaderX[GuildMembersNode::kColumns] = {12, 400, 580, 700};
constexpr const char* kHeaderKeys[GuildMembersNode::kColumns] = {"TXT_BASE_LEVEL", "TXT_GEMS_DONATED", "TXT_BASE_POWER",
                                                                   "TXT_HELP_POINTS"};
constexpr int kListZ = 2, kHeaderZ = 1;
constexpr float kMenuLeft = 20, kMenuBelow = 76, kMenuFloor = 50;
constexpr float kKickSlide = 1000, kKickSeconds = 0.3f;
// The even and odd colours belong to a position in the list, not to a member, so the stripes stay
// regular after a new sort.
const engine::Color3B kEvenRow(255, 251, 239);
const engine::Color3B kOddRow(227, 237, 229);
const engine::Color3B kTouchedRow(249, 233, 202);
const engine::Color3B kAppointOk(126, 210, 34);
const engine::Color3B kWarnOk(242, 146, 41);
// A row.
constexpr float kLevelX = 13, kNameX = 66, kVipGap = 9, kFriendGap = 7, kFriendSize = 24, kTagX = 66, kTagY = 12, kNameAboveTag = 38;
constexpr float kDonatedX = 460, kPowerGap = 156, kHelpGap = 130, kHeadRight = 5, kRowFont = 17;
constexpr int kFriendZ = 120;
const engine::Color3B kNameColor(61, 146, 173);
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);
// A header.
constexpr float kArrowGap = 12, kArrowSize = 24, kInnerPad = 6, kHeaderPadW = 20, kHeaderPadH = 16, kLayerX = -16, kLayerY = -20,
                kEndRectX = -10;
const engine::Color3B kArrowOff(143, 143, 143);

std::string replaced(const std::string& in, const char* pattern, const std::string& with) {
    return UiUtil::stringByReplacingOccurrencesOfString(in, pattern, with.c_str());
}

// Without an account or a friend manager everybody counts as a stranger, so rows show no friend
// mark and the menu offers to add the member.
bool isFriend(int uid) {
    FriendManager* friends = myAccount ? myAccount->getPFriendManager() : nullptr;
    return friends && friends->isFriend(uid);
}

void showCentred(BaseWindow* window) {
    if (window) window->addAtSceneCenter(true, true);
}

ButtonType dialogButton(const char* key, const engine::Color3B& color) {
    ButtonType button;
    button.caption = text(key);
    button.buttonColor = color;
    return button;
}

}  // namespace

// --- the column header ----------------------------------------------------------------------------

LabelButton* LabelButton::create(const std::string& caption, const std::string& /*second*/) {
    auto* header = new LabelButton();
    return kingdom::autoreleased(header, header->init() && header->createEachNode(caption));
}

// The layout grows from the caption's measured width. At scale 1 a caption 60 wide gives an inner
// node of 60 + 6 + 24 = 90 by 24, a header of 110 by 40, and an arrow placed at x = 72.
bool LabelButton::createEachNode(const std::string& caption) {
    auto* inner = engine::Node::create();
    _caption = kingdom::bmLabel(caption, kRowFont, kingdom::kPaleText);
    _caption->setAnchorPoint(engine::Vec2(0, 0.5f));
    _caption->setName("label");
    const float captionWidth = _caption->getBoundingBox().size.width;
    const engine::Size innerSize(captionWidth + s(kInnerPad + kArrowSize), s(kArrowSize));
    inner->setContentSize(innerSize);
    inner->setAnchorPoint(engine::Vec2(0, 0.5f));
    _caption->setPosition(0, innerSize.height / 2);
    inner->addChild(_caption);
    _arrow = engine::Sprite::createWithSpriteFrameName("icon_arrowup.png");
    // A missing picture does not fail the header: it stays usable with the caption alone, which is
    // why changeColor() checks the arrow too.
    if (_arrow) {
        const engine::Size picture = _arrow->getContentSize();
        // An empty picture would make the scale a division by zero. The two axes are scaled apart,
        // so the arrow fills a 24 by 24 square whatever the shape of its picture.
        if (picture.width > 0 && picture.height > 0) {
            _arrow->setScaleX(s(kArrowSize) / picture.width);
            _arrow->setScaleY(s(kArrowSize) / picture.height);
        }
        _arrow->setRotation(180);
        _arrow->setColor(kArrowOff);
        _arrow->setName("downSp");
        _arrow->setPosition(captionWidth + s(kArrowGap), innerSize.height / 2);
        inner->addChild(_arrow);
    }
    const engine::Size size(innerSize.width + s(kHeaderPadW), s(kArrowSize + kHeaderPadH));
    setContentSize(size);
    inner->setPosition(0, size.height / 2);
    addChild(inner);

    // Fully transparent: the layer only serves as the touch area and as the node the listener is
    // bound to.
    _touchLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    _touchLayer->setPosition(s(kLayerX), s(kLayerY));
    addChild(_touchLayer);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The touch is left to other listeners as well, so a press on a header does not block what
    // else reacts to it.
    listener->setSwallowTouches(false);
    // The listener goes with the layer, a child of this header.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _touchLayer);
    return true;
}

// Walks from this header up to the root, because a node under a hidden parent still reports itself
// visible. createLoading() hides the whole bar, so no new press on a header is taken while a list
// is awaited.
bool LabelButton::ancestorsVisible() const {
    for (const engine::Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool LabelButton::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (!_touchLayer || !ancestorsVisible()) return false;
    return _touchLayer->getBoundingBox().containsPoint(_touchLayer->convertToNodeSpace(touch->getLocation()));
}

void LabelButton::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!_touchLayer) return;
    // The release is tested again, apart from the press, so a finger that slid off the header
    // before lifting does not sort.
    const engine::Rect area(s(kEndRectX), 0, _touchLayer->getContentSize().width, _touchLayer->getContentSize().height);
    if (!area.containsPoint(_touchLayer->convertToNodeSpace(touch->getLocation()))) return;
    // A header may have been given no listener, and calling an empty std::function would throw.
    if (_listener) _listener(this, TouchReleased);
}

// The current sort is told by colour alone; the arrow keeps its direction.
void LabelButton::changeColor(bool selected) {
    if (_arrow) _arrow->setColor(selected ? kingdom::kGreen : kArrowOff);
    if (_caption) _caption->setColor(selected ? kingdom::kDarkText : kingdom::kPaleText);
}

// --- a member row ---------------------------------------------------------------------------------

GuildMembersCell* GuildMembersCell::createCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color) {
    auto* cell = new GuildMembersCell();
    return kingdom::autoreleased(cell, cell->init() && cell->initCell(size, record, color));
}

// The size and the layer must be there before updateCell(): fill() places everything from the
// content size, and the row colour goes onto the layer. The layer's z of -1 keeps it behind the
// texts added later.
bool GuildMembersCell::initCell(const engine::Size& size, const GuildMemberData* record, const engine::Color3B& color) {
    setContentSize(size);
    _layer = engine::LayerColor::create(engine::Color4B(color.r, color.g, color.b, 255), size.width, size.height);
    addChild(_layer, -1);
    updateCell(record, color);
    return true;
}

// Keeps the pointer, not a copy, so the record must live until the next call. With a null record
// the row takes the new colour but keeps showing the texts of the member before.
void GuildMembersCell::updateCell(const GuildMemberData* record, const engine::Color3B& color) {
    _record = record;
    _color = color;
    if (_layer) _layer->setColor(color);
    if (_record) fill();
}

// Runs for a new row and for each reuse. Parts are looked up by name, created the first time and
// updated afterwards, so whatever depends on the member has to be set or hidden on every pass, or
// a recycled row would keep marks of the previous member.
void GuildMembersCell::fill() {
    const engine::Size size = getContentSize();
    const float midY = size.height / 2;
    if (engine::Node* level = getChildByName("levelNode")) {
        UiUtil::UpdateLevelNode(level, _record->getuserexp());
    } else if ((level = UiUtil::createLevelNode(_record->getuserexp(), true, kLevelBase, kLevelFill))) {
        level->setName("levelNode");
        level->setPosition(s(kLevelX) + level->getBoundingBox().size.width / 2, midY);
        addChild(level);
    }
    auto* name = getChildByName<engine::Label*>("kingName");
    if (!name) {
        name = UiUtil::createTTF("", kRowFont, kNameColor);
        name->setName("kingName");
        addChild(name);
    }
    name->setString(_record->getusername());

    // 1 is the king and 2 a duke; every other value is shown without a role tag.
    const int type = _record->getusertype();
    const char* roleKey = type == 1 ? "TXT_BASE_KING" : type == 2 ? "TXT_BASE_DUKE" : nullptr;
    auto* tag = getChildByName<engine::Label*>("kingTip");
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    if (roleKey) {
        if (!tag) {
            tag = kingdom::bmLabel("", kRowFont, kingdom::kPaleText);
            tag->setName("kingTip");
            tag->setAnchorPoint(engine::Vec2(0, 0));
            tag->setPosition(s(kTagX), s(kTagY));
            addChild(tag);
        }
        tag->setString(text(roleKey));
        tag->setVisible(true);
        // With a tag the name moves up to make room for it. At scale 1 a tag 20 high puts the
        // name's centre at 38 + 10 = 48, against 44 in an untagged row of 88.
        name->setPosition(s(kNameX), s(kNameAboveTag) + tag->getBoundingBox().size.height / 2);
    } else {
        if (tag) tag->setVisible(false);
        name->setPosition(s(kNameX), midY);
    }

    engine::Node* vip = getChildByName("vipNodeMy");
    if (vip) {
        UiUtil::UpdateVipNode(vip, _record->getviplevel());
    } else if ((vip = UiUtil::createVipNode(_record->getviplevel()))) {
        vip->setName("vipNodeMy");
        addChild(vip);
    }
    // Measured only now, after the name's text and position are final, since the VIP badge and the
    // friend mark are lined up from its right edge.
    const engine::Rect nameBox = name->getBoundingBox();
    float markX = nameBox.getMaxX();
    if (vip) {
        const engine::Size vs = vip->getBoundingBox().size;
        // The anchor terms put the badge's left edge 9 units after the name whatever its anchor
        // is. With a name ending at 150 and a badge 40 wide anchored at 0.5, x is 150 + 9 + 20 =
        // 179 and the left edge 159.
        vip->setPosition(nameBox.getMaxX() + s(kVipGap) + vs.width * vip->getAnchorPoint().x,
                         nameBox.getMidY() + vs.height * (vip->getAnchorPoint().y - 0.5f));
        markX = vip->getBoundingBox().getMaxX();
    }
    engine::Node* mark = getChildByName("groupSp");
    if (!mark) {
        if (auto* sprite = engine::Sprite::createWithSpriteFrameName("icon_my_friend.png")) {
            const engine::Size picture = sprite->getContentSize();
            if (picture.width > 0) sprite->setScale(s(kFriendSize) / picture.width);
            sprite->setName("groupSp");
            addChild(sprite, kFriendZ);
            mark = sprite;
        }
    }
    if (mark) {
        // Half the mark's size is added because the position is meant for its centre: 7 + 12 = 19
        // units after the badge, or after the name if there is no badge.
        mark->setPosition(markX + s(kFriendGap + kFriendSize / 2), nameBox.getMidY());
        // The mark is created for strangers too and only hidden, so a reused row merely switches
        // it.
        mark->setVisible(isFriend(_record->getuid()));
    }

    const std::pair<const char*, int> figures[] = {
        {"donated", _record->getdonated()}, {"powerLb", _record->getpowers()}, {"activityLb", _record->getactivity()}};
    // Each gap is added to the x before it, so at scale 1 the figures are centred at 460, 460 +
    // 156 = 616 and 616 + 130 = 746. Changing one gap also moves the figures after it.
    float x = s(kDonatedX);
    const float gaps[] = {0, kPowerGap, kHelpGap};
    for (std::size_t i = 0; i < 3; ++i) {
        x += s(gaps[i]);
        auto* figure = getChildByName<engine::Label*>(figures[i].first);
        if (!figure) {
            figure = kingdom::bmLabel("", kRowFont, kingdom::kDarkText);
            figure->setName(figures[i].first);
            figure->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            addChild(figure);
        }
        figure->setString(std::to_string(figures[i].second));
        figure->setPosition(x, midY);
    }

    engine::Node* head = getChildByName("headIcon");
    if (head) {
        UiUtil::UpdateHeadIconNode(head, _record->getuid(), _record->getgender(), "");
    } else if ((head = UiUtil::createHeadIconNode(_record->getuid(), _record->getgender(), true))) {
        head->setName("headIcon");
        addChild(head);
    }
    if (head) {
        const engine::Size hs = head->getBoundingBox().size;
        // Keeps the icon's right edge 5 units inside the row for any anchor: in a row 800 wide, an
        // icon 70 wide anchored at 0.5 goes to 800 - 5 - 35 = 760 and ends at 795.
        head->setPosition(size.width - s(kHeadRight) - hs.width * (1 - head->getAnchorPoint().x),
                          midY + hs.height * (head->getAnchorPoint().y - 0.5f));
    }
}

// _color is left alone here, which is what lets restoreColor() bring the stripe colour back.
void GuildMembersCell::changeColor() {
    if (_layer) _layer->setColor(kTouchedRow);
}

void GuildMembersCell::restoreColor() {
    if (_layer) _layer->setColor(_color);
}

void GuildMembersCell::setColor(const engine::Color3B& color) {
    if (_layer) _layer->setColor(color);
}

// --- the tab: requests and replies ----------------------------------------------------------------

GuildMembersNode* GuildMembersNode::createMembersNode(const engine::Size& size) {
    auto* page = new GuildMembersNode();
    return kingdom::autoreleased(page, page->init() && page->initMembersNode(size));
}

// Open dialogs share this very flag through their copy of the pointer, so clearing it here reaches
// all of them.
GuildMembersNode::~GuildMembersNode() {
    *_alive = false;
    // The menu holds a plain pointer to this tab as its delegate; it is cleared so that the list
    // cannot call a tab that is being destroyed.
    if (_menu) _menu->setMenuListDelegate(nullptr);
    kingdom::releaseRequest(_request);
}

// The size comes first because createQuest() goes on to createLoading(), which centres the wait
// display by it.
bool GuildMembersNode::initMembersNode(const engine::Size& size) {
    setContentSize(size);
    createQuest();
    return true;
}

void GuildMembersNode::dissMissRequest() { kingdom::releaseRequest(_request); }

void GuildMembersNode::createQuest() {
    // Any earlier request is let go first, so the tab waits for one reply at most, however often
    // OnceShow() is called.
    kingdom::releaseRequest(_request);
    GuildInfoManager* guilds = myAccount ? myAccount->getPGuildInfoManager() : nullptr;
    ZQGuildInfo* record = guilds ? guilds->getGuildInfo() : nullptr;
    // The guild's id is the request's only argument; without an account, manager or guild record 0
    // is sent instead.
    _request = kingdom::sendRequest(this, kRequest, kReply, {record ? record->getGuid() : 0});
    createLoading();
}

// On the first load neither the table nor the bar exists yet. Later the bar is shown again by
// finishMessage(), but this table stays hidden until initScrollView() replaces it with a new one.
void GuildMembersNode::createLoading() {
    if (_table) _table->setVisible(false);
    if (_upNode) _upNode->setVisible(false);
    const engine::Size size = getContentSize();
    kingdom::showWait(this, engine::Vec2(size.width / 2, size.height / 2), _spinner, _waitLabel);
    if (_waitLabel) _waitLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
}

void GuildMembersNode::removeLoading() { kingdom::removeWait(_spinner, _waitLabel); }

void GuildMembersNode::finishMessage(MessageRequest* request) {
    if (!request) return;
    CMessage reply = kingdom::replyOf(request);
    // A reply with another id is ignored entirely: the wait display and the pending request stay
    // as they are.
    if (reply.getMsgId() != kReply) return;
    removeLoading();
    if (_upNode) _upNode->setVisible(true);
    // The store has to be filled before dealMessage(), which reads both the player's role and the
    // rows from it.
    kingdom::replaceMembersIfAny(reply);
    dealMessage();
    kingdom::dropRequest(_request);
}

void GuildMembersNode::failMessage(MessageRequest* request) {
    // The wait display is not removed on a failure; createQuest() replaces the failed request and
    // goes on waiting.
    if (request) createQuest();
}

// --- showing ---------------------------------------------------------------------------------------

void GuildMembersNode::dealMessage() {
    // The player's own role is read anew with every list, so after handing over the crown the menu
    // offers fewer entries once the next list is in.
    const int role = GuildMembersData::getInstce()->getSelfIdentity(kingdom::ownUid());
    _king = role == 1;
    _duke = role == 2;
    // The old index would name another member in the new rows, and an open menu offers what
    // the old list allowed for its row.
    _highlighted = -1;
    closeMenu();
    // The rows must be in place before initScrollView(), whose reloadData() asks for their number
    // and content. Every new list starts sorted by experience again, whichever column was chosen
    // before.
    takeRows(kSortByExp);
    if (!_upNode) initUpNode();
    selectHeader(kSortByExp);
    initScrollView();
}

// Clearing the rows leaves the record pointers in existing cells dangling, so each caller must
// reload or rebuild the table straight afterwards, before a row is read or touched.
void GuildMembersNode::takeRows(int kind) {
    _rows.clear();
    for (const GuildMemberData* m : GuildMembersData::getInstce()->DataSotr(kind)) _rows.push_back(*m);
}

void GuildMembersNode::initUpNode() {
    const engine::Size size = getContentSize();
    const engine::Size bar(size.width - 2 * s(kBarInset), s(kBarHeight));
    _upNode = UiUtil::createShadowBg(kingdom::kPanel, bar, 1, 0, 0, 0, 0, s(kBarShadow), false);
    // A plain node stands in if the background cannot be made, so the headers still have a parent.
    if (!_upNode) _upNode = engine::Node::create();
    _upNode->setContentSize(bar);
    _upNode->setName("m_upNode");
    _upNode->setPosition((size.width - bar.width) / 2, size.height - s(kBarBelowTop) - bar.height);
    addChild(_upNode);
    for (int kind = 0; kind < kColumns; ++kind) {
        LabelButton* header = LabelButton::create(text(kHeaderKeys[kind]), "");
        // A header that could not be made leaves a null entry; selectHeader() skips it and
        // getHeader() returns it.
        if (!header) continue;
        // The tag is how touchLabelButton() learns which column was released.
        header->setTag(kind);
        header->setAnchorPoint(engine::Vec2(0, 0.5f));
        header->setPosition(s(kHeaderX[kind]), bar.height / 2);
        header->addTouchEndListener([this](engine::Ref* sender, TouchType) { touchLabelButton(sender); });
        _upNode->addChild(header, kHeaderZ);
        _headers[kind] = header;
    }
}

// Every header is repainted, so the one selected before loses its colours without being
// remembered.
void GuildMembersNode::selectHeader(int kind) {
    for (int i = 0; i < kColumns; ++i) {
        if (_headers[i]) _headers[i]->changeColor(i == kind);
    }
}

void GuildMembersNode::touchLabelButton(engine::Ref* sender) {
    auto* header = dynamic_cast<LabelButton*>(sender);
    if (!header) return;
    const int kind = header->getTag();
    selectHeader(kind);
    takeRows(kind);
    if (!_table) {
        initScrollView();
        return;
    }
    // A scroll still running belongs to the old order and is stopped before the rows change under
    // it.
    _table->stopScroll();
    _table->reloadData();
}

// The old table is thrown away instead of reloaded, so its cells, with their pointers to former
// rows, go too. Delegate and fill order are set before reloadData(), which depends on them.
void GuildMembersNode::initScrollView() {
    if (_table) {
        _table->removeFromParent();
        _table = nullptr;
    }
    const engine::Size size = getContentSize();
    _table = TableViewPet::create(this, engine::Size(size.width, size.height - s(kListHeightLess)));
    if (!_table) return;
    _table->setTableDelegate(this);
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setPosition(0, 0);
    _table->setName("tableView");
    addChild(_table, kListZ);
    _table->reloadData();
}

ssize_t GuildMembersNode::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_rows.size()); }

engine::Size GuildMembersNode::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(getContentSize().width, s(kRowHeight));
}

engine::TableViewCell* GuildMembersNode::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // An index outside the rows gets the bare or recycled cell unchanged; nothing is read from
    // _rows for it.
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return cell;
    // Points into _rows, so it holds only until the next takeRows().
    const GuildMemberData* record = &_rows[static_cast<std::size_t>(index)];
    const engine::Color3B& color = index % 2 == 0 ? kEvenRow : kOddRow;
    // The recycled cell keeps its one row child, which is refilled rather than added again.
    // Refilling also paints the stripe colour, so a touched row that scrolled away comes back
    // without its touched colour.
    if (auto* row = cell->getChildByName<GuildMembersCell*>(GuildMembersCell::kName)) {
        row->updateCell(record, color);
    } else if ((row = GuildMembersCell::createCell(tableCellSizeForIndex(table, index), record, color))) {
        row->setName(GuildMembersCell::kName);
        cell->addChild(row);
    }
    return cell;
}

// --- touching a row and its menu --------------------------------------------------------------------

void GuildMembersNode::tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) {
    // menuListCloseDelegate() clears this flag, and the next row touch is then used up here to set
    // it again. Without this the touch could open a menu right after one was closed.
    if (!_acceptTouch) {
        _acceptTouch = true;
        return;
    }
    auto* row = cell ? cell->getChildByName<GuildMembersCell*>(GuildMembersCell::kName) : nullptr;
    if (!row || !row->getRecord()) return;
    // The menu opens at the row's origin, or at the middle of the badge's top edge if there is
    // one: a badge at (200, 30) sized 40 by 20 gives (220, 50) within the row.
    engine::Vec2 point = row->convertToWorldSpace(engine::Vec2::ZERO);
    if (engine::Node* vip = row->getChildByName("vipNodeMy")) {
        const engine::Rect box = vip->getBoundingBox();
        point = row->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY())) + engine::Vec2(box.size.width / 2, box.size.height);
    }
    touchcell(row->getRecord()->getuid(), point);
    const int index = static_cast<int>(cell->getIdx());
    // A second touch on the same row opens its menu again but needs no repainting.
    if (index == _highlighted) return;
    row->changeColor();
    // The row touched before may have no cell at the moment, for instance when it is scrolled out
    // of view; then there is nothing to restore.
    if (engine::TableViewCell* before = table ? table->cellAtIndex(_highlighted) : nullptr) {
        if (auto* old = before->getChildByName<GuildMembersCell*>(GuildMembersCell::kName)) old->restoreColor();
    }
    // The dialogs take the member's name from this index, while the uid comes from _chosen; both
    // are set by the same touch.
    _highlighted = index;
}

void GuildMembersNode::touchcell(int uid, const engine::Vec2& point) {
    if (uid == kingdom::ownUid()) return;
    _chosen = uid;
    const int role = GuildMembersData::getInstce()->getSelfIdentity(uid);
    // The order is a contract with menuListIndex(), which acts on the position alone: 1 is the
    // details, 2 the guestbook or the friend request. Position 0 has no case there.
    std::vector<std::string> entries = {text("TXT_VISIT_ISLAND"), text("TXT_BASE_DETAIL"),
                                        text(isFriend(uid) ? "TXT_BASE_GUESTBOOK" : "TXT_ADD_TO_FRIEND")};
    // A king gets positions 3 to 5: duke or civilian, king, kick. A duke gets only position 3,
    // which is then the kick, and only for a member who is neither king nor duke.
    if (_king) {
        entries.push_back(text(role == 2 ? "TXT_KINGDOM_MENU_APPOINTED_CIVILIAN" : "TXT_KINGDOM_MENU_APPOINTED_DUKE"));
        entries.push_back(text("TXT_KINGDOM_MENU_APPOINTED_KING"));
        entries.push_back(text("TXT_KINGDOM_MENU_KICK"));
    } else if (_duke && role != 1 && role != 2) {
        entries.push_back(text("TXT_KINGDOM_MENU_KICK"));
    }
    // The former menu has to go before _menu is overwritten, or it would stay on screen with
    // nothing left to close it.
    closeMenu();
    MenuList* menu = MenuList::createMenuList(entries);
    if (!menu) return;
    menu->setVisitFuid(uid);
    menu->setMenuListDelegate(this);
    menu->setPosition(point - engine::Vec2(s(kMenuLeft), s(kMenuBelow)));
    // Decides whether the menu hangs down from the point or grows up from it. At scale 1 with a
    // menu 200 high, a point at y = 300 leaves 100 and it hangs down; at y = 200 it leaves 0,
    // below the floor of 50, and it grows up.
    const bool upward = point.y - menu->getContentSize().height < s(kMenuFloor);
    menu->setAnchorPoint(upward ? engine::Vec2(0, 0) : engine::Vec2(0, 1));
    addChild(menu, kMenuZ);
    _menu = menu;
}

void GuildMembersNode::closeMenu() {
    if (!_menu) return;
    // The delegate is cleared before the removal, so that closing from here cannot come back as a
    // callback into this tab.
    _menu->setMenuListDelegate(nullptr);
    _menu->removeFromParent();
    _menu = nullptr;
}

void GuildMembersNode::menuListCloseDelegate() {
    _acceptTouch = false;
    _menu = nullptr;
}

void GuildMembersNode::menuListClose() {
    // After a pick the list forgets this tab and removes itself.
    _menu = nullptr;
}

void GuildMembersNode::menuListIndex(MenuList* list) {
    if (!list) return;
    // The role is read again at the pick, so the action follows what the store says now and not
    // what it said when the menu was opened.
    const int role = GuildMembersData::getInstce()->getSelfIdentity(_chosen);
    switch (list->getMenuCurrIndex()) {
        case 1: showCentred(PetPartnerManeger::createInfo(_chosen)); break;
        case 2:
            if (isFriend(_chosen)) {
                showCentred(PlayerGuestbook::createPlayerUser(_chosen));
            } else {
                befriend(_chosen);
            }
            break;
        case 3:
            // Position 3 means different things: for a king it switches the member between duke
            // and civilian, for a duke it is the kick.
            if (_king) {
                role == 2 ? addCivilians() : addDuck();
            } else if (role != 1) {
                outKingdom();
            }
            break;
        case 4: addKingdom(); break;
        case 5:
            // A member who is king is never offered the kick dialog, here or in the duke's branch
            // above.
            if (role != 1) outKingdom();
            break;
        default: break;
    }
}

void GuildMembersNode::befriend(int uid) {
    friends::befriend(uid);
}

// --- the confirmations -------------------------------------------------------------------------------

std::string GuildMembersNode::highlightedName() const {
    // -1, set with every new list, and any index past the rows give an empty name, so a dialog
    // opened then shows its text without one.
    if (_highlighted < 0 || static_cast<std::size_t>(_highlighted) >= _rows.size()) return {};
    return _rows[static_cast<std::size_t>(_highlighted)].getusername();
}

void GuildMembersNode::addDuck() {
    const int cap = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_KINGDOMS_DUKE_MAX");
    // Only the cap itself blocks; the server has the last word on a list already past it.
    if (GuildMembersData::getInstce()->getDuckNumbers() == cap) {
        toast(replaced(text("TXT_KINGDOM_DUKE_MAX_TIPS"), "<$1>", std::to_string(cap)), kingdom::kRed);
        return;
    }
    appoint(2);
}

void GuildMembersNode::addCivilians() { appoint(0); }

void GuildMembersNode::addKingdom() { appoint(1); }

void GuildMembersNode::appoint(int role) {
    const char* roleKey = role == 2 ? "TXT_BASE_DUKE" : role == 1 ? "TXT_BASE_KING" : "TXT_BASE_CIVILIAN";
    const std::string name = highlightedName();
    const std::string roleText = text(roleKey);
    // The role goes in first and the name last, so a member whose name happens to contain "<$2>"
    // keeps it as written.
    const std::string body = replaced(replaced(text("TXT_KINGDOM_APPOINTED_CONFIRM"), "<$2>", roleText), "<$1>", name);
    // Only handing over the crown carries the extra warning, and it gets the warning colour on its
    // OK button as well.
    const std::string warning = role == 1 ? text("TXT_KINGDOM_APPOINTED_KING_CAUTION") : std::string();
    ButtonType cancel = dialogButton("TXT_BASE_CANCEL", kingdom::kBlue);
    ButtonType ok = dialogButton("TXT_BASE_OK", role == 1 ? kWarnOk : kAppointOk);
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text("TXT_BASE_APPOINTED"), body, warning, &cancel, &ok, true);
    if (!dialog) return;
    const std::string done = replaced(replaced(text("TXT_KINGDOM_APPOINTED_SUCCESS"), "<$2>", roleText), "<$1>", name);
    // The uid, role and finished text are copied in, because _chosen and the rows may change while
    // the dialog is open. The captured tab pointer may be used only after *alive has been checked.
    dialog->btnCallBack = [dialog, alive = _alive, this, uid = _chosen, role, done](const std::string& button, BaseButton*, TouchType) {
        if (button == CommonDialog::kRightName) {
            // Sent whether or not the tab still exists. The refresh is asked for after it, and the
            // message appears without waiting for the server's answer.
            OperationSceneServerLogic::requestAppointment(uid, role);
            if (*alive) OnceShow();
            toast(done, kingdom::kLightBlue);
        }
        // Last on purpose: the dialog holds this callback, so its captures may go with it. Any
        // button other than the right one does nothing but this.
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}

void GuildMembersNode::outKingdom() {
    const std::string name = highlightedName();
    ButtonType cancel = dialogButton("TXT_BASE_CANCEL", kingdom::kBlue);
    ButtonType ok = dialogButton("TXT_BASE_OK", kWarnOk);
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text("TXT_BASE_KICKED_OUT"),
                                                         replaced(text("TXT_KINGDOM_KICKED_OUT_CONFIRM"), "<$1>", name), "", &cancel,
                                                         &ok, true);
    if (!dialog) return;
    const std::string done = replaced(text("TXT_KINGDOM_KICKED_OUT_SUCCESS"), "<$1>", name);
    dialog->btnCallBack = [dialog, alive = _alive, this, uid = _chosen, done](const std::string& button, BaseButton*, TouchType) {
        if (button == CommonDialog::kRightName) {
            toast(done, kingdom::kLightBlue);
            OperationSceneServerLogic::requestKickedOut(uid);
            if (*alive) {
                // Looked up at the press, not when the dialog opened, so a list that arrived
                // meanwhile, having reset the index, is not animated by a stale one.
                engine::TableViewCell* cell = _table ? _table->cellAtIndex(_highlighted) : nullptr;
                if (cell) {
                    // The row slides 1000 units to the right in 0.3 seconds and the list is asked
                    // for again after the same time, since asking at once would hide the table and
                    // the slide with it. Without a cell there is nothing to show, so the request
                    // goes out directly.
                    cell->runAction(engine::MoveBy::create(kKickSeconds, engine::Vec2(s(kKickSlide), 0)));
                    // Run by this tab, so the action goes with it.
                    runAction(engine::Sequence::create(engine::DelayTime::create(kKickSeconds),
                                                       engine::CallFunc::create([this] { OnceShow(); })));
                } else {
                    OnceShow();
                }
            }
            // Posted even when the tab is gone, as it uses only class constants. It follows the
            // sending of the kick, not its success.
            engine::NotificationCenter::getInstance()->postNotification(kUpdateNotification, engine::Integer::create(kKickUpdate));
        }
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}
