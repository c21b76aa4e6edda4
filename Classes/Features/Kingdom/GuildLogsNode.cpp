// GuildLogsNode: the log sentences, the rows, the pull for more, the filter buttons and the pages of the logs tab.
#include "Features/Kingdom/GuildLogsNode.h"

#include "Features/Kingdom/GuildLogManagerNode.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Model/FriendManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ModelShorthands.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "user_guild.pb.h"

#include <algorithm>
#include <array>

using kingdom::text;

namespace {
// Rows.
constexpr float kLevelX = 8, kNameX = 64, kNameBelowTop = 18, kVipGap = 8, kFriendGap = 7, kFriendSize = 24;
// Layout distances in unscaled units; the code passes them through s() before use. A name starting
// with kX counts from the left edge, and the Right, Bottom and BelowTop ones count inwards from
// that edge.
constexpr float kSentenceX = 64, kSentenceY = 10, kAgeRight = 12, kAgeBottom = 10, kInfoRight = 12, kInfoY = 30, kIconFit = 32;
constexpr float kOperatorGap = 8, kRowFont = 17, kWindmillSize = 40, kWindmillTurn = 1.7f;
const engine::Color3B kEvenRow(255, 251, 239);
const engine::Color3B kOddRow(227, 237, 229);
const engine::Color3B kNameColor(61, 146, 173);
const engine::Color3B kAgeColor(153, 153, 153);
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);
// The tab.
constexpr float kButtonW = 138, kButtonH = 47, kButtonGap = 13, kButtonsBelowTop = 58, kListHeightLess = 120;
// The pull distance is measured beyond the list's resting place, so LogPull::scrolled raises it
// when the content is shorter than the view.
constexpr float kPullThreshold = 100, kHintBelow = 50, kEmptyFont = 20;
constexpr int kListZ = 1, kEmptyZ = 5;
// The position in this array is the filter number itself: initUpBtn gives button i the text at i,
// and chooseFilter sends i in the request. Reordering the keys alone would put labels on the wrong
// filters.
constexpr const char* kFilterKeys[guild_logs::kFilters] = {"TXT_BASE_ALL", "TXT_BASE_DONATE", "TXT_BASE_HELP", "TXT_KINGDOM_IN_OUT",
                                                          "TXT_BASE_MANAGE"};
constexpr const char* kTickKey = "logsTime";

// What fills a placeholder.
enum class Fill { Value1, Value2, ActorName, ConcernedName };
// One substitution in a sentence: the mark to look for in the translated text, and the part of the
// entry that replaces it.
struct Placeholder {
    const char* pattern;
    Fill from;
};
enum class Right { None, Operator, Icon };
// How one log type is shown: its text key, the substitutions and what stands at the row's right.
// Only the first fillCount elements of fills are read, and icon matters only with Right::Icon.
struct LogKind {
    int type;
    const char* key;
    std::array<Placeholder, 3> fills;
    int fillCount;
    Right right;
    int icon;
};
// The same mark can take a different value from one type to the next: 17005 puts value1 into <$3>,
// while 17006 and 17007 put it into <$4>. Within a row the fills run in the order written, numbers
// before names.
constexpr LogKind kKinds[] = {
    {17001, "TXT_KINGDOM_LOGS_CREATE", {}, 0, Right::None, 0},
    {17002, "TXT_KINGDOM_LOGS_TRANSFER", {}, 0, Right::None, 0},
    {17003, "TXT_KINGDOM_LOGS_JOINED", {{{"<$1>", Fill::ConcernedName}}}, 1, Right::Operator, 0},
    {17004, "TXT_KINGDOM_LOGS_LEAVED", {}, 0, Right::None, 0},
    {17005, "TXT_KINGDOM_LOGS_DONATE", {{{"<$3>", Fill::Value1}, {"<$4>", Fill::Value2}}}, 2, Right::Icon, 1001},
    {17006, "TXT_KINGDOM_LOGS_FEEDING_PET", {{{"<$4>", Fill::Value1}, {"<$3>", Fill::Value2}, {"<$2>", Fill::ActorName}}}, 3, Right::Icon, 1003},
    {17007, "TXT_KINGDOM_LOGS_WATERING", {{{"<$4>", Fill::Value1}, {"<$3>", Fill::Value2}, {"<$2>", Fill::ActorName}}}, 3, Right::Icon, 1004},
    {17008, "TXT_KINGDOM_LOGS_APPOINTED_DUKE", {}, 0, Right::None, 0},
    {17101, "TXT_KINGDOM_LOGS_APPLY_JOIN", {}, 0, Right::None, 0},
    {17103, "TXT_KINGDOM_LOGS_WAS_KICKED", {}, 0, Right::Operator, 0},
};

// Null for a type that has no row in kKinds. sentence and rightInfo turn that into an empty
// string, so an unlisted type gives a row with no sentence instead of failing.
const LogKind* kindOf(int type) {
    for (const LogKind& k : kKinds) {
        if (k.type == type) return &k;
    }
    return nullptr;
}

// Numbers come out as plain decimals and names are decoded first, so the result can go straight
// into a sentence.
std::string filled(const GuildLogData& entry, Fill from) {
    switch (from) {
        case Fill::Value1: return std::to_string(entry.getvalue1());
        case Fill::Value2: return std::to_string(entry.getvalue2());
        case Fill::ActorName: return kingdom::decoded(entry.getusername1());
        case Fill::ConcernedName: return kingdom::decoded(entry.getusername2());
    }
    return {};
}

// With no account or no friend manager the answer is false, which leaves the friend mark hidden.
bool isFriend(int uid) {
    FriendManager* friends = myAccount ? myAccount->getPFriendManager() : nullptr;
    return friends && friends->isFriend(uid);
}

// Each entry gets its own heap object, so its address stays the same while the vector of owners
// grows. The raw pointers from getEntries and the search by address in removeEntry depend on that.
std::unique_ptr<GuildLogData> entryOf(const GUILD::mGuildLogsList_logsInfo& info) {
    auto entry = std::make_unique<GuildLogData>();
    entry->setid(info.id());
    entry->setguid(info.guid());
    entry->settype(info.type());
    entry->setstate(info.state());
    entry->setuid1(info.uid1());
    entry->setuid2(info.uid2());
    entry->setvalue1(info.value1());
    entry->setvalue2(info.value2());
    entry->setvalue3(info.value3());
    entry->setcreattime(info.creattime());
    entry->setprocesstime(info.processtime());
    entry->setusername2(info.username2());
    entry->setgender2(info.gender2());
    entry->setimageid2(info.imageid2());
    entry->setuserexp2(info.userexp2());
    entry->setviplevel2(info.viplevel2());
    entry->setusername1(info.username1());
    return entry;
}

}  // namespace

// --- what the rows of both pages share -----------------------------------------------------------

namespace guild_logs {

// Takes the translated text and replaces each mark in turn. For type 17005 with value1 5 and
// value2 300, <$3> becomes 5 and then <$4> becomes 300.
std::string sentence(const GuildLogData& entry) {
    const LogKind* kind = kindOf(entry.gettype());
    if (!kind) return {};
    std::string out = text(kind->key);
    // Numbers first and names last, so a name that looks like a placeholder stays a name.
    for (int i = 0; i < kind->fillCount; ++i) {
        const Placeholder& p = kind->fills[static_cast<std::size_t>(i)];
        out = UiUtil::stringByReplacingOccurrencesOfString(out, p.pattern, filled(entry, p.from).c_str());
    }
    return out;
}

// One string serves two uses: a decoded user name for the operator kinds, a sprite frame name for
// the icon kinds. Empty means that nothing stands at the right of the row.
std::string rightInfo(const GuildLogData& entry) {
    const LogKind* kind = kindOf(entry.gettype());
    if (!kind) return {};
    switch (kind->right) {
        case Right::Operator: return kingdom::decoded(entry.getusername1());
        case Right::Icon: return UiUtilGame::getResourceIconForId(kind->icon);
        case Right::None: break;
    }
    return {};
}

std::string ageText(int creattime) { return UiUtil::timeStringFromSecond(now() - creattime, 1) + " " + text("TXT_BASE_AGO"); }

// The parent holds the sprite and the caller gets a borrowed pointer, or null when the frame
// cannot be found. One full turn takes kWindmillTurn seconds and repeats without end.
engine::Sprite* windmill(engine::Node* parent, const engine::Vec2& at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("icon_loading_windmill.png");
    if (!sprite) return nullptr;
    const engine::Size picture = sprite->getContentSize();
    // Scaled by width alone, which keeps the picture's proportions; a picture without width is
    // left unscaled to avoid dividing by zero.
    if (picture.width > 0) sprite->setScale(s(kWindmillSize) / picture.width);
    sprite->setPosition(at);
    sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(kWindmillTurn, 360)));
    parent->addChild(sprite);
    return sprite;
}

// Rows alternate by position, not by entry, so a row's colour has to be set again whenever its
// index changes.
const engine::Color3B& rowColor(ssize_t index) { return index % 2 == 0 ? kEvenRow : kOddRow; }

// Wires a page's touches to its pull. The result of began says whether the page follows this
// touch, so ended runs just for touches that began accepted.
void listenForPull(engine::Node* page, std::function<bool(engine::Touch*)> began, std::function<void()> ended) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The table under the same finger must still get the touch in order to scroll; swallowing it
    // here could stop the very scrolling that arms the pull.
    listener->setSwallowTouches(false);
    // The listener goes with the page.
    listener->onTouchBegan = [began = std::move(began)](engine::Touch* touch, engine::Event*) { return began(touch); };
    listener->onTouchEnded = [ended = std::move(ended)](engine::Touch*, engine::Event*) { ended(); };
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, page);
}

engine::Size rowSize(const engine::Node* page) { return engine::Size(page->getContentSize().width, s(kRowHeight)); }

// Takes a recycled cell if there is one, so fill must cope with both an empty cell and one that
// still holds a row from another index. The range check lets fill index its entries by at without
// a check of its own.
engine::TableViewCell* rowCell(TableViewPet* table, ssize_t index, std::size_t count,
                               const std::function<void(engine::TableViewCell* cell, std::size_t at)>& fill) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    if (index >= 0 && static_cast<std::size_t>(index) < count) fill(cell, static_cast<std::size_t>(index));
    return cell;
}

// Reloads while keeping the same rows in view when rows are added at the bottom. The content grows
// downwards, so the offset drops by the growth: at offset -300, growing from 1000 to 1500 gives
// -300 - 500 = -800. With a view of 400 that is 300 below the top both before and after.
void reloadKeepingRows(TableViewPet* table) {
    if (!table) return;
    // Offset and height must be read before reloadData, which changes the content they describe.
    const float offset = table->getContentOffset().y;
    const float before = table->getContentSize().height;
    table->stopScroll();
    table->reloadData();
    const float lowest = table->minContainerOffset().y;
    const float wanted = offset - (table->getContentSize().height - before);
    // When the content is shorter than the view, lowest is above zero. Raising the upper bound to
    // match keeps it from falling below the lower one, which std::clamp does not allow.
    table->setContentOffset(engine::Vec2(0, std::clamp(wanted, lowest, std::max(lowest, 0.f))));
}

// Fills the level, name, badge and friend mark of a row. Each part is looked up by its child name
// and created only if absent, so calling this again on a recycled row updates the parts instead of
// stacking new ones.
void showMember(engine::Node* row, const engine::Size& size, int exp, const std::string& base64Name, int vip, int uid) {
    if (engine::Node* level = row->getChildByName("levelNode")) {
        UiUtil::UpdateLevelNode(level, exp);
    } else if ((level = UiUtil::createLevelNode(exp, true, kLevelBase, kLevelFill))) {
        level->setName("levelNode");
        level->setPosition(s(kLevelX) + level->getBoundingBox().size.width / 2, size.height / 2);
        row->addChild(level);
    }
    auto* name = row->getChildByName<engine::Label*>("mainName");
    if (!name) {
        name = UiUtil::createTTF("", kRowFont, kNameColor);
        name->setName("mainName");
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        row->addChild(name);
    }
    name->setString(kingdom::decoded(base64Name));
    name->setPosition(s(kNameX), size.height - s(kNameBelowTop));
    // Measured after the new text and position are set, because the badge and the friend mark are
    // placed from the end of this name.
    const engine::Rect nameBox = name->getBoundingBox();
    engine::Node* badge = row->getChildByName("vipNodeMy");
    if (badge) {
        UiUtil::UpdateVipNode(badge, vip);
    } else if ((badge = UiUtil::createVipNode(vip))) {
        badge->setName("vipNodeMy");
        row->addChild(badge);
    }
    // Where the friend mark starts from: the end of the name, or the end of the badge when there
    // is one.
    float markX = nameBox.getMaxX();
    if (badge) {
        const engine::Size bs = badge->getBoundingBox().size;
        // Corrects for whatever anchor the badge has, so that its left edge lies kVipGap after the
        // name and its middle on the name's middle. With width 40 and anchor 0.5, x is the name's
        // end plus the gap plus 20.
        badge->setPosition(nameBox.getMaxX() + s(kVipGap) + bs.width * badge->getAnchorPoint().x,
                           nameBox.getMidY() + bs.height * (badge->getAnchorPoint().y - 0.5f));
        markX = badge->getBoundingBox().getMaxX();
    }
    engine::Node* mark = row->getChildByName("friendSp");
    if (!mark) {
        if (auto* sprite = engine::Sprite::createWithSpriteFrameName("icon_my_friend.png")) {
            const engine::Size picture = sprite->getContentSize();
            if (picture.width > 0) sprite->setScale(s(kFriendSize) / picture.width);
            sprite->setName("friendSp");
            row->addChild(sprite);
            mark = sprite;
        }
    }
    if (mark) {
        // The position is the sprite's centre, hence half its size on top of the gap: 7 + 12 = 19
        // units past markX.
        mark->setPosition(markX + s(kFriendGap + kFriendSize / 2), nameBox.getMidY());
        // The mark is made for every row and merely hidden for those who are not friends, since a
        // recycled row may show a friend next.
        mark->setVisible(isFriend(uid));
    }
}

// Returns the row's existing label if there is one, otherwise creates it empty. Anchored at its
// bottom right corner, it grows to the left as the age text gets longer.
engine::Label* ageLabel(engine::Node* row, const engine::Size& size) {
    auto* age = row->getChildByName<engine::Label*>("timeLabel");
    if (age) return age;
    age = kingdom::bmLabel("", kRowFont, kAgeColor);
    age->setName("timeLabel");
    age->setAnchorPoint(engine::Vec2(1, 0));
    age->setPosition(size.width - s(kAgeRight), s(kAgeBottom));
    row->addChild(age);
    return age;
}

// Builds the parts that both kinds of row share. The two labels are handed back through the
// reference parameters, and the row holds them as children; the background goes to -1 so that it
// lies behind the rest.
engine::LayerColor* rowBase(engine::Node* row, const engine::Size& size, const engine::Color3B& color, const std::string& sentence,
                            engine::Label*& sentenceLabel, engine::Label*& age) {
    row->setContentSize(size);
    auto* background = engine::LayerColor::create(engine::Color4B(color.r, color.g, color.b, 255), size.width, size.height);
    row->addChild(background, -1);
    sentenceLabel = UiUtil::createTTF(sentence, kRowFont, kingdom::kPaleText);
    sentenceLabel->setAnchorPoint(engine::Vec2(0, 0));
    sentenceLabel->setPosition(s(kSentenceX), s(kSentenceY));
    row->addChild(sentenceLabel);
    age = ageLabel(row, size);
    return background;
}

}  // namespace guild_logs

// --- the pull for more -----------------------------------------------------------------------------

bool LogPull::began(engine::Node* area, const engine::Vec2& location, bool emptyShown) {
    // A node can be flagged visible while a parent is hidden, so the whole chain is checked; a
    // page on a hidden tab must not react to touches.
    for (const engine::Node* n = area; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    const engine::Rect box(area->convertToWorldSpace(engine::Vec2::ZERO), area->getContentSize());
    // Remembered for scrolled, which arms the pull only during a touch that began inside the area.
    _touchInside = box.containsPoint(location);
    if (!_touchInside) return false;
    _touchStart = location;
    // A hint left from an earlier pull is cleared as a new touch starts, unless the empty notice
    // is on show.
    if (!emptyShown) removeHint();
    return true;
}

// Arms the pull once the list has been dragged far enough past its last row. Nothing is loaded
// here: the request waits until the finger lifts and ended reports it.
void LogPull::scrolled(ScrollViewPet* view, bool enough) {
    if (!view || !_touchInside || !enough) return;
    float threshold = s(kPullThreshold);
    const float viewHeight = view->getViewSize().height;
    const float contentHeight = view->getContentSize().height;
    // Short content rests at an offset of view minus content height, not at zero. With a view of
    // 600 and content of 400 it rests at 200, so the threshold becomes 100 + 200 = 300 and the
    // pull still has to cover 100.
    if (contentHeight < viewHeight) threshold += viewHeight - contentHeight;
    if (view->getContentOffset().y <= threshold || _loadingMore || _armed) return;
    _armed = true;
    // Ends this touch's part in the pull, so a single touch arms it at most once.
    _touchInside = false;
    removeHint();
    engine::Node* inner = view->getContainer();
    if (!inner) return;
    _hint = kingdom::bmLabel(text("TXT_REFRESH_NEW_DATA_NOTE"), kRowFont, kingdom::kPaleText);
    _hint->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Placed at a negative y inside the container, the hint sits just under the last row and moves
    // with the content.
    _hint->setPosition(inner->getContentSize().width / 2, -s(kHintBelow));
    inner->addChild(_hint);
}

// True when the pull was armed and no page is already on its way. It disarms in either case, so a
// true result is given once per pull; the caller then has to call setLoadingMore.
bool LogPull::ended() {
    const bool load = _armed && !_loadingMore;
    _armed = false;
    removeHint();
    return load;
}

// The container holds the label, so the pointer is cleared together with the removal and a second
// call does nothing.
void LogPull::removeHint() {
    if (!_hint) return;
    _hint->removeFromParent();
    _hint = nullptr;
}

// --- a log row -----------------------------------------------------------------------------------------

GuildLogCell* GuildLogCell::createLogCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color) {
    auto* cell = new GuildLogCell();
    return kingdom::autoreleased(cell, cell->init() && cell->initLogCell(size, entry, color));
}

bool GuildLogCell::initLogCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color) {
    // Must come first: it sets the content size, background and labels that updateLogCell reads
    // and writes.
    _background = guild_logs::rowBase(this, size, color, "", _sentence, _age);
    _right = engine::Node::create();
    _right->setName("rightInfo");
    addChild(_right);
    // Its own tick reads only the kept time.
    schedule([this](float) { updataTimeLabel(); }, 1.f, kTickKey);
    updateLogCell(entry, color);
    return true;
}

// Refills a row for another entry, also when it changes between a loading row and an ordinary one.
// Only the creation time is kept from the entry, so the row's tick does not need the entry to live
// on. A null entry leaves the row as it was.
void GuildLogCell::updateLogCell(const GuildLogData* entry, const engine::Color3B& color) {
    if (!entry) return;
    const engine::Size size = getContentSize();
    _background->setColor(color);
    _loading = entry->isLoadingRow();
    // This loop also switches on the windmill when an ordinary entry follows a loading one, which
    // is why it is hidden again further down.
    for (engine::Node* child : getChildren()) {
        if (child != _background) child->setVisible(!_loading);
    }
    _background->setVisible(!_loading);
    if (_loading) {
        // Created the first time this row stands for a loading entry, then kept and only shown or
        // hidden.
        if (!_windmill) _windmill = guild_logs::windmill(this, engine::Vec2(size.width / 2, size.height / 2));
        if (_windmill) _windmill->setVisible(true);
        return;
    }
    if (_windmill) _windmill->setVisible(false);
    guild_logs::showMember(this, size, entry->getuserexp2(), entry->getusername2(), entry->getviplevel2(), entry->getuid2());
    if (engine::Node* mark = getChildByName("friendSp")) mark->setVisible(isFriend(entry->getuid2()));
    _sentence->setString(guild_logs::sentence(*entry));
    _creattime = entry->getcreattime();
    updataTimeLabel();

    // The right side may change from an icon to a name or to nothing, so it is rebuilt from
    // scratch on each update.
    _right->removeAllChildren();
    const std::string info = guild_logs::rightInfo(*entry);
    const engine::Vec2 corner(size.width - s(kInfoRight), s(kInfoY));
    if (info.empty()) return;
    if (info.find(".png") != std::string::npos) {
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(info)) {
            const engine::Size picture = icon->getContentSize();
            const float longest = std::max(picture.width, picture.height);
            // Fits the longer side to kIconFit: a 64 by 48 picture is scaled by 0.5 to 32 by 24.
            if (longest > 0) icon->setScale(s(kIconFit) / longest);
            icon->setAnchorPoint(engine::Vec2(1, 0));
            icon->setPosition(corner);
            icon->setName("icon");
            _right->addChild(icon);
        }
        return;
    }
    engine::Label* name = UiUtil::createTTF(info, kRowFont, kingdom::kPaleText);
    name->setName("operatorName");
    name->setAnchorPoint(engine::Vec2(1, 0));
    name->setPosition(corner);
    _right->addChild(name);
    engine::Label* tag = kingdom::bmLabel(text("TXT_BASE_OPERATOR") + ":", kRowFont, engine::Color3B::WHITE);
    tag->setName("operatorTag");
    tag->setAnchorPoint(engine::Vec2(1, 0));
    // Both labels are anchored at the right, so the tag is moved left by the name's measured width
    // plus the gap; the name has to exist before the tag can be placed.
    tag->setPosition(corner.x - name->getBoundingBox().size.width - s(kOperatorGap), corner.y);
    _right->addChild(tag);
}

void GuildLogCell::updataTimeLabel() {
    if (_age && !_loading) _age->setString(guild_logs::ageText(_creattime));
}

// --- the tab ------------------------------------------------------------------------------------------

GuildLogsNode* GuildLogsNode::createLogs(const engine::Size& size, bool king, bool duke) {
    auto* page = new GuildLogsNode();
    return kingdom::autoreleased(page, page->init() && page->initLogsNode(size, king, duke));
}

GuildLogsNode::~GuildLogsNode() {
    // The request and the notification observer both refer to this node, so both are given up
    // before it goes.
    kingdom::releaseRequest(_request);
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

bool GuildLogsNode::initLogsNode(const engine::Size& size, bool king, bool duke) {
    setContentSize(size);
    _king = king;
    _duke = duke;
    guild_logs::listenForPull(this, [this](engine::Touch* touch) { return onTouchBegan(touch); }, [this] { onTouchEnded(); });
    createRequestLogs(0, 0, guild_logs::kPageSize);
    initUpBtn();
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(GuildLogsNode::showNotMangerLogs), kLastApplication,
                                                           nullptr);
    return true;
}

void GuildLogsNode::initUpBtn() {
    const engine::Size size = getContentSize();
    const engine::Size button(s(kButtonW), s(kButtonH));
    const float top = size.height - s(kButtonsBelowTop);
    for (int i = 0; i < guild_logs::kFilters; ++i) {
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, kingdom::kBlue, text(kFilterKeys[i]), -1);
        if (!b) continue;
        b->setAnchorPoint(engine::Vec2(0, 1));
        // The manage button is set against the right edge; the others run from the left in steps
        // of 138 + 13 = 151 units: 13, 164, 315, 466.
        const float x = i == guild_logs::kManageFilter ? size.width - s(kButtonGap) - button.width
                                                       : s(kButtonGap) + static_cast<float>(i) * (button.width + s(kButtonGap));
        b->setPosition(x, top);
        b->addTouchEndedListener([this, i](engine::Ref*, TouchType type) {
            if (type == TouchReleased) chooseFilter(i);
        });
        addChild(b);
        _buttons[i] = b;
    }
    // Matches the request for filter 0 that initLogsNode has already sent.
    colourButtons(0);
    if (_buttons[guild_logs::kManageFilter]) _buttons[guild_logs::kManageFilter]->setVisible(_king || _duke);
}

// The green is more than decoration: chooseFilter reads it to tell which filter is selected.
// Passing -1 leaves no button selected.
void GuildLogsNode::colourButtons(int selected) {
    for (int i = 0; i < guild_logs::kFilters; ++i) {
        if (_buttons[i]) _buttons[i]->setColor(i == selected ? kingdom::kGreen : kingdom::kBlue);
    }
}

// Starts the tab afresh on filter 0. Both pages stay hidden until the answer arrives and
// dealUILogic shows the right one.
void GuildLogsNode::OnceShow() {
    if (_manager) _manager->setVisible(false);
    if (_list) _list->setVisible(false);
    colourButtons(-1);
    createRequestLogs(0, 0, guild_logs::kPageSize);
    colourButtons(0);
    // The role is read again on each showing, since it decides whether the manage button appears:
    // 1 counts as king, 2 as duke.
    const int role = GuildMembersData::getInstce()->getSelfIdentity(kingdom::ownUid());
    _king = role == 1;
    _duke = role == 2;
    if (_buttons[guild_logs::kManageFilter]) _buttons[guild_logs::kManageFilter]->setVisible(_king || _duke);
}

void GuildLogsNode::dissMissRequest() { kingdom::releaseRequest(_request); }

void GuildLogsNode::chooseFilter(int filter) {
    ButtonNormal* pressed = getFilterButton(filter);
    // A green button is the filter already chosen, so pressing it again sends no request.
    if (!pressed || pressed->getColor() == kingdom::kGreen) return;
    if (filter != 0) {
        if (_list) _list->setVisible(false);
        if (_manager) _manager->setVisible(false);
    }
    colourButtons(filter);
    createRequestLogs(filter, 0, guild_logs::kPageSize);
}

// --- requests and answers ------------------------------------------------------------------------------

void GuildLogsNode::createRequestLogs(int filter, int from, int to) {
    // _inFlight is what finishMessage compares with the filter echoed in the reply; _filter picks
    // the page and the empty text.
    _inFlight = filter;
    _filter = filter;
    // The previous request is released before the next is sent, so the tab waits for at most one
    // answer.
    kingdom::releaseRequest(_request);
    if (from == 0) _pull.reset();
    _request = kingdom::sendRequest(this, guild_logs::kRequest, guild_logs::kReply, {filter, from, to});
    // A start at 0 means a fresh first page, which gets the waiting sign in the middle. Later
    // pages go without it, as the loading row at the end of the list already shows the wait.
    if (from == 0) {
        const engine::Size size = getContentSize();
        kingdom::showWait(this, engine::Vec2(size.width / 2, size.height / 2), _spinner, _waitLabel);
    }
    if (_empty) _empty->setVisible(false);
}

// Asks for the stretch after what has been received. If the page size were 20 and 40 had arrived,
// it would ask from 40 to 60.
void GuildLogsNode::onceAgainQuest() { createRequestLogs(_filter, _received, _received + guild_logs::kPageSize); }

void GuildLogsNode::finishMessage(MessageRequest* request) {
    if (!request) return;
    CMessage reply = kingdom::replyOf(request);
    if (reply.getMsgId() != guild_logs::kReply) return;
    // The filter number stands before the page in the reply, so it has to be read before
    // readBlock.
    const int echo = reply.GetLong();
    // Another filter's page (a late one, or a wrong echo) is not ours: the request waits on for its own.
    if (echo != _inFlight || echo < 0 || echo >= guild_logs::kFilters) return;
    GUILD::mGuildLogsList page;
    kingdom::readBlock(reply, page);
    const bool managerMore = _manager && _manager->isVisible() && _manager->getPull().isLoadingMore();
    // Either page can have asked for more, each through its own LogPull. If one did, this answer
    // is added to the entries; otherwise it replaces them.
    if (_pull.isLoadingMore() || managerMore) {
        // Counts everything the server sent, including entries that appendPage leaves out, so the
        // next request starts at the server's position. If 3 of 20 are hidden, this grows by 20
        // but the list by 17.
        _received += page.logslist_size();
        _pull.reset();
        requestAfter(page);
    } else {
        _received = page.logslist_size();
        dealMessage(page);
    }
    kingdom::dropRequest(_request);
}

void GuildLogsNode::failMessage(MessageRequest* request) {
    if (request) onceAgainQuest();
}

void GuildLogsNode::appendPage(const GUILD::mGuildLogsList& page) {
    for (const auto& info : page.logslist()) {
        if (info.type() != guild_logs::kHiddenType) _entries.push_back(entryOf(info));
    }
}

// The pointers are borrowed, in list order, and hold good only as long as _entries keeps those
// objects.
std::vector<GuildLogData*> GuildLogsNode::getEntries() const {
    std::vector<GuildLogData*> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) out.push_back(e.get());
    return out;
}

// keepRows holds the reader's place when entries are added at the end. A hidden list has no place
// to hold and is simply reloaded.
void GuildLogsNode::refreshViews(bool keepRows) {
    // Every view that may show an entry is refilled before the old entries can be read again.
    if (_list) {
        if (keepRows && _list->isVisible()) {
            guild_logs::reloadKeepingRows(_list);
        } else {
            _list->stopScroll();
            _list->reloadData();
        }
    }
    if (_manager) _manager->updataManagerNode(getEntries());
    startTicking();
}

void GuildLogsNode::dealMessage(const GUILD::mGuildLogsList& page) {
    // The old entries are freed only once both views hold the new ones.
    std::vector<std::unique_ptr<GuildLogData>> old = std::move(_entries);
    // A moved-from vector is valid, but its content is not specified; clearing makes sure the new
    // page starts from nothing.
    _entries.clear();
    appendPage(page);
    kingdom::removeWait(_spinner, _waitLabel);
    if (!_list) {
        const engine::Size size = getContentSize();
        _list = TableViewPet::create(this, engine::Size(size.width, size.height - s(kListHeightLess)));
        if (_list) {
            _list->setTableDelegate(this);
            _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
            _list->setName("tableView");
            addChild(_list, kListZ);
        }
    }
    refreshViews(false);
    old.clear();
    createNologs();
    // Comes after the entries are replaced, because it may create the manager page from
    // getEntries.
    dealUILogic(_filter);
}

void GuildLogsNode::requestBefore() {
    auto loading = std::make_unique<GuildLogData>();
    loading->setid(GuildLogData::kLoadingId);
    _entries.push_back(std::move(loading));
    refreshViews(true);
}

void GuildLogsNode::requestAfter(const GUILD::mGuildLogsList& page) {
    // Holds the loading entry after it leaves the list, so it is freed only once refreshViews has
    // given the views their new entries.
    std::unique_ptr<GuildLogData> loading;
    // Taken off before the page is appended; otherwise it would be left between the old rows and
    // the new ones.
    if (!_entries.empty() && _entries.back()->isLoadingRow()) {
        loading = std::move(_entries.back());
        _entries.pop_back();
    }
    appendPage(page);
    refreshViews(true);
    loading.reset();
    createNologs();
}

void GuildLogsNode::removeEntry(const GuildLogData* entry) {
    // Compares addresses only and never reads through entry, so a pointer that is not in the list
    // simply finds nothing.
    const auto it = std::find_if(_entries.begin(), _entries.end(), [entry](const auto& e) { return e.get() == entry; });
    if (it == _entries.end()) return;
    // Keeps the entry alive until the function returns, past the reload of the list.
    std::unique_ptr<GuildLogData> gone = std::move(*it);
    _entries.erase(it);
    if (_list) _list->reloadData();
    startTicking();
}

void GuildLogsNode::dealUILogic(int filter) {
    if (_list) {
        _list->stopScroll();
        // Rows are filled from the top down, so the lowest offset is the one that shows the first
        // row.
        _list->setContentOffset(engine::Vec2(0, _list->minContainerOffset().y));
    }
    if (filter == guild_logs::kManageFilter) {
        if (_list) _list->setVisible(false);
        // The manager page is made the first time its filter is answered; after that refreshViews
        // hands it the new entries.
        if (!_manager) {
            const engine::Size size = getContentSize();
            _manager = GuildLogManagerNode::createNode(engine::Size(size.width, size.height - s(kListHeightLess)), getEntries());
            if (_manager) addChild(_manager, kListZ);
        }
        if (_manager) _manager->setVisible(true);
    } else {
        if (_manager) _manager->setVisible(false);
        if (_list) _list->setVisible(true);
    }
    startTicking();
}

// May be called after any change to the entries: it stops the tick when none are left and does not
// restart one already running.
void GuildLogsNode::startTicking() {
    if (_entries.empty()) {
        unschedule(kTickKey);
    } else if (!isScheduled(kTickKey)) {
        schedule([this](float dt) { updataTimeCellLabel(dt); }, 1.f, kTickKey);
    }
}

void GuildLogsNode::updataTimeCellLabel(float /*dt*/) {
    if (!_list || !_list->isVisible()) return;
    // Only the cells in use are visited; a row that scrolls in later gets its age when
    // tableCellAtIndex fills it.
    for (engine::TableViewCell* cell : _list->getCellsUsed()) {
        if (auto* row = cell->getChildByName<GuildLogCell*>(GuildLogCell::kName)) row->updataTimeLabel();
    }
}

void GuildLogsNode::createNologs() {
    if (!_empty) {
        _empty = kingdom::bmLabel("", kEmptyFont, kingdom::kPaleText);
        const engine::Size size = getContentSize();
        _empty->setPosition(size.width / 2, size.height / 2);
        addChild(_empty, kEmptyZ);
    }
    _empty->setString(text(_filter == guild_logs::kManageFilter ? "TXT_KINGDOM_MANAGE_LOGS_NONE_TIPS" : "TXT_KINGDOM_LOGS_NONE_TIPS"));
    _empty->setVisible(_entries.empty());
}

// Sets the filter first so that createNologs picks the manage text, then shows the notice even if
// _entries is not empty.
void GuildLogsNode::showNotMangerLogs(engine::Ref* /*unused*/) {
    _filter = guild_logs::kManageFilter;
    createNologs();
    if (_empty) _empty->setVisible(true);
}

// --- the table and the pull ----------------------------------------------------------------------------

ssize_t GuildLogsNode::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_entries.size()); }

engine::Size GuildLogsNode::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) { return guild_logs::rowSize(this); }

// The row lives as a named child inside the table's cell, so a recycled cell has its row refilled
// and a new cell gets one created.
engine::TableViewCell* GuildLogsNode::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    return guild_logs::rowCell(table, index, _entries.size(), [&](engine::TableViewCell* cell, std::size_t at) {
        const GuildLogData* entry = _entries[at].get();
        if (auto* row = cell->getChildByName<GuildLogCell*>(GuildLogCell::kName)) {
            row->updateLogCell(entry, guild_logs::rowColor(index));
        } else if ((row = GuildLogCell::createLogCell(tableCellSizeForIndex(table, index), entry, guild_logs::rowColor(index)))) {
            row->setName(GuildLogCell::kName);
            cell->addChild(row);
        }
    });
}

bool GuildLogsNode::onTouchBegan(engine::Touch* touch) {
    return touch && _pull.began(this, touch->getLocation(), _empty && _empty->isVisible());
}

void GuildLogsNode::onTouchEnded() {
    if (!_pull.ended()) return;
    // With no entries there is nothing to continue from, and a loading row at the end means a page
    // is already awaited.
    if (_entries.empty() || _entries.back()->isLoadingRow()) return;
    onceAgainQuest();
    requestBefore();
    // Set last, since createRequestLogs resets the pull when it starts from 0. finishMessage needs
    // this flag to append the page instead of replacing the list.
    _pull.setLoadingMore(true);
}

// With less than one full page received there is no reason to expect more, so the pull is not
// armed.
void GuildLogsNode::scrollViewDidScroll(ScrollViewPet* view) { _pull.scrolled(view, _received >= guild_logs::kPageSize); }
