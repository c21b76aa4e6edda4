// ArenaLogs: the battle-log window's buttons, requests, lists and rows.
#include "Features/Arena/ArenaLogs.h"

#include <algorithm>
#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "user_guild.pb.h"

namespace {

using arena::plainLabel;
using arena::kBlue;
using arena::kGreen;

const engine::Color3B kGrey(102, 102, 102);
constexpr const char* kTick = "arenaLogAge";

}  // namespace

// --- rows ------------------------------------------------------------------------------------

ArenaLogCell* ArenaLogCell::createCell(const engine::Size& size, const LogCellSt& row) {
    // A failed init deletes the cell directly, since it is not in the autorelease pool yet. A
    // finished cell comes back autoreleased, so the caller has to add it to a parent.
    auto* cell = new (std::nothrow) ArenaLogCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initCell(size, row)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// The scheduled lambda holds a bare this, so the tick has to stop before the cell is gone.
ArenaLogCell::~ArenaLogCell() { unschedule(kTick); }

// Builds the children once and gives them names. fill, updataRank and updataTimeLogic look them up
// by those names, so a renamed child would silently stop being updated.
bool ArenaLogCell::initCell(const engine::Size& size, const LogCellSt& row) {
    if (!engine::Node::init()) return false;
    _size = size;
    _row = row;
    setContentSize(size);
    _background = UiUtil::createShadowBg(engine::Color3B(249, 230, 194), size, 0, 0, 0, 0, 0, 0, false);
    if (_background == nullptr) return false;
    addChild(_background);
    // The head icon may be missing. The row is still drawn then, and updataRank skips the icon
    // when it finds no child of that name.
    if (engine::Node* head = UiUtil::createHeadIconNode(row.opponentId, row.gender, true)) {
        head->setName("leftIcon");
        head->setPosition(s(12.f), s(12.f));
        _background->addChild(head);
    }
    engine::Label* name = UiUtil::createWithTTF(row.name, UiUtil::getSystemSize(17), engine::Color3B::WHITE);
    name->setName("username");
    name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    name->setPosition(s(90.f), s(64.f));
    _background->addChild(name, 1);
    auto* time = engine::Node::create();
    time->setName("timeNode");
    time->setPosition(s(90.f), s(34.f));
    engine::Label* age = plainLabel("", 17.f, kGrey);
    age->setName("timeLabel");
    age->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    time->addChild(age);
    if (auto* clock = engine::Sprite::createWithSpriteFrameName("icon_clock.png")) {
        clock->setName("m_sprite");
        clock->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        // Scales the icon to a width of 24 units whatever its picture size: a 48 wide picture gets
        // half of s(1). The lower bound of 1 keeps a zero width out of the division.
        clock->setScale(s(24.f) / std::max(1.f, clock->getContentSize().width));
        time->addChild(clock);
    }
    _background->addChild(time);
    engine::Label* result = plainLabel("", 20.f, kBlue);
    result->setName("isVictory");
    result->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    _background->addChild(result);
    engine::Label* rank = plainLabel("", 17.f, kBlue);
    rank->setName("rankLabel");
    rank->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    rank->setPosition(size.width - s(30.f), s(34.f));
    _background->addChild(rank);
    // The texts above were created empty. This call writes them at once, so the row does not stay
    // blank until the first tick a second later.
    fill();
    schedule([this](float dt) { updataTimeLogic(dt); }, 1.f, kTick);
    return true;
}

// Reuses a drawn cell for another battle. Head and name are replaced here because fill touches
// neither; fill does the colours, result, rank and age from the new _row.
void ArenaLogCell::updataRank(const LogCellSt& row) {
    _row = row;
    if (engine::Node* head = _background->getChildByName("leftIcon")) UiUtil::UpdateHeadIconNode(head, row.opponentId, row.gender, "");
    if (auto* name = dynamic_cast<engine::Label*>(_background->getChildByName("username"))) name->setString(row.name);
    fill();
}

void ArenaLogCell::fill() {
    const bool won = _row.result == 1;
    const bool attack = _row.kind == 1;
    // Only a won attack and a lost defence moved the player's rank.
    const bool moved = attack == won;
    // The background tells the outcome for the player, sand for a win and grey for a loss,
    // whichever side attacked.
    _background->setColor(won ? engine::Color3B(249, 230, 194) : engine::Color3B(183, 184, 174));
    if (auto* result = dynamic_cast<engine::Label*>(_background->getChildByName("isVictory"))) {
        result->setString(text(won ? "TXT_YOU_WIN" : "TXT_YOU_LOST"));
        result->setColor(won ? kBlue : engine::Color3B(173, 51, 51));
        // With a rank line the result moves up to make room: in a row 100 units high it sits at 70
        // and the rank at 34. Without one it is centred at 50.
        result->setPosition(_size.width - s(50.f), _size.height / 2 + (moved ? s(20.f) : 0.f));
    }
    if (auto* rank = dynamic_cast<engine::Label*>(_background->getChildByName("rankLabel"))) {
        rank->setString(text("TXT_BASE_RANK") + ": " + std::to_string(_row.oldRank) + " > " + std::to_string(_row.newRank));
        rank->setColor(attack ? kBlue : kGrey);
        rank->setVisible(moved);
    }
    updataTimeLogic(0.f);
}

// The age is worked out anew from the current time at each tick rather than counted up, so a late
// or missed tick leaves no lasting error. fill calls this too, with a dt that is ignored.
void ArenaLogCell::updataTimeLogic(float) {
    _seconds = TimeManager::getInstance()->getCurrentTime() - _row.endTime;
    engine::Node* time = _background->getChildByName("timeNode");
    if (time == nullptr) return;
    auto* age = dynamic_cast<engine::Label*>(time->getChildByName("timeLabel"));
    if (age == nullptr) return;
    age->setString(UiUtil::timeStringFromSecond(_seconds, 2));
    // The clock follows the text's right edge by 2 units, so it has to be placed after setString:
    // "9" growing to "10" pushes it along.
    if (engine::Node* clock = time->getChildByName("m_sprite")) clock->setPositionX(age->getBoundingBox().size.width + s(2.f));
}

// --- the window ------------------------------------------------------------------------------

ArenaLogs* ArenaLogs::createLogs() {
    auto* window = new (std::nothrow) ArenaLogs();
    if (window == nullptr) return nullptr;
    if (!window->initLogs()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

ArenaLogs::~ArenaLogs() { dropRequest(); }

// Builds the buttons and the heading but sends nothing; windowMoveOver makes the first request.
// The table, the wait marks and the empty text are made later, when first needed.
bool ArenaLogs::initLogs() {
    if (!initWindow(DataDef::maxHeightDialog, true) || content == nullptr) return false;
    setTag(kTag);
    delegate = this;
    const engine::Size c = content->getContentSize();
    const engine::Size button(s(138.f), s(47.f));
    const float y = c.height - s(54.f) - button.height / 2;
    // Defence starts green, the colour of the chosen list, to match the kind 0 that windowMoveOver
    // asks for. Change the two together.
    _defence = ButtonNormal::create(DataDef::ButtonShapeParalle, button, kGreen, text("TXT_BASE_DEFENSE"), -1);
    _attack = ButtonNormal::create(DataDef::ButtonShapeParalle, button, kBlue, text("TXT_BASE_ATTACK"), -1);
    if (_defence == nullptr || _attack == nullptr) return false;
    _defence->setPosition(s(8.f) + button.width / 2, y);
    _attack->setPosition(_defence->getPositionX() + button.width + s(6.f), y);
    for (ButtonNormal* b : {_defence, _attack}) {
        b->addTouchListener([this](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased) touchButton(sender);
        });
        content->addChild(b);
    }
    engine::Label* heading = UiUtil::createWithBMFont(text("TXT_ARENA_BATTLE_LOGS"), 20.f, engine::Color3B::WHITE);
    heading->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    heading->setPosition(s(8.f), c.height - s(26.f));
    content->addChild(heading);
    return true;
}

void ArenaLogs::windowMoveOver() { requestData(0); }

// Switches lists. A list that was answered before is shown from its kept rows; otherwise it is
// asked for. Senders other than the two buttons are ignored.
void ArenaLogs::touchButton(engine::Ref* sender) {
    auto* pressed = dynamic_cast<ButtonNormal*>(sender);
    if (pressed == nullptr || (pressed != _defence && pressed != _attack)) return;
    _defence->setColor(kBlue);
    _attack->setColor(kBlue);
    const bool attack = pressed == _attack;
    // The choice rests on the loaded flags and not on the rows, so a list whose answer was empty
    // counts as known and is not asked for again.
    if (attack ? _attackLoaded : _defenceLoaded) {
        // The other list's answer would otherwise land here.
        dropRequest();
        _wait.remove();
        // _shown is a copy, which the table reads. It has to be filled before showList reloads and
        // before noData tests whether it is empty.
        _shown = attack ? _attackRows : _defenceRows;
        showList();
        noData(attack);
    } else {
        requestData(attack ? 1 : 0);
    }
    pressed->setColor(kGreen);
}

// --- requests --------------------------------------------------------------------------------

void ArenaLogs::requestData(int kind) {
    // Any value but 1 means the defence list. _kind then serves the whole request: sendRequest
    // puts it in the frame, a retry sends it again, and the answer is filed under it.
    _kind = kind == 1 ? 1 : 0;
    dropRequest();
    if (_table != nullptr) _table->setVisible(false);
    if (_failText != nullptr) _failText->removeFromParent();
    _failText = nullptr;
    sendRequest();
    _wait.show(content);
    if (engine::Node* empty = content->getChildByTag(kEmptyTag)) empty->setVisible(false);
}

// Also called directly by the retry text, so it drops the earlier request itself. The frame holds
// the user id (0 without an account), the kind and two fixed numbers, in that order.
void ArenaLogs::sendRequest() {
    dropRequest();
    auto* frame = new CMessage(kRequest);
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    frame->Add(_kind);
    frame->Add(0);
    frame->Add(20);
    _request = new MessageRequest();
    _request->setSendMsgType(kRequest);
    _request->setReceiveMesType(kReply);
    _request->setDelegate(this);
    // The lists' answers do not say which list they are: one dropped by a switch is still
    // answered, first, and that answer is not this request's.
    _request->setInLine(true);
    _request->sendMessage(frame, true);
}

void ArenaLogs::dropRequest() {
    // The delegate is cleared before the release, so a request that outlives our reference can no
    // longer call into this window. With no request pending this does nothing, so it may be called
    // repeatedly.
    if (_request == nullptr) return;
    _request->setDelegate(nullptr);
    _request->release();
    _request = nullptr;
}

void ArenaLogs::finishMessage(MessageRequest* request) {
    // The pointer comparison lets through just the request now pending; an answer to a dropped one
    // is ignored.
    if (request == nullptr || request != _request) return;
    const CMessage* received = request->getReceiveMes();
    if (received != nullptr && received->getMsgId() == kReply) {
        // The received frame is const, so reading is done on a copy. The first number is read past
        // to reach the rows; leaving that read out would shift everything after it.
        CMessage reply(*received);
        reply.GetLong();
        GUILD::mUserArenaBattleLogs message;
        reply.GetProtoRows(message);  // a block that does not fit gives no rows
        if (engine::Node* empty = content->getChildByTag(kEmptyTag)) empty->setVisible(false);
        (_kind == 1 ? _attackLoaded : _defenceLoaded) = true;
        _wait.remove();
        dealMeassage(message);
    }
    // It is telling us from inside its own call: deleted once that call is over.
    _request = nullptr;
    request->setDelegate(nullptr);
    request->autorelease();
}

// Turns the answer into rows, shows them and keeps them for later switches. Names are decoded here
// once, so the cells can draw them as they are.
void ArenaLogs::dealMeassage(const GUILD::mUserArenaBattleLogs& message) {
    _shown.clear();
    for (const auto& log : message.arenalogs()) {
        LogCellSt row;
        row.logId = log.alid();
        row.opponentId = log.beuid();
        row.kind = _kind;
        row.result = log.state();
        row.oldRank = log.oldrank();
        row.newRank = log.newrank();
        row.endTime = log.endtime();
        row.name = ZBase64::DecodeText(log.beusername());
        row.gender = log.begender();
        row.imageId = log.beimageid();
        row.exp = log.beuserexp();
        row.vip = log.beviplevel();
        _shown.push_back(std::move(row));
    }
    std::vector<LogCellSt>& kept = _kind == 1 ? _attackRows : _defenceRows;
    // Rows are appended, not replaced. touchButton asks for a list only while its loaded flag is
    // unset, which keeps a second answer from doubling the rows.
    kept.insert(kept.end(), _shown.begin(), _shown.end());
    showList();
    noData(_kind == 1);
}

void ArenaLogs::failMessage(MessageRequest* request) {
    if (request == nullptr || request != _request) return;
    // The marks are hidden here and not removed, unlike on an answer, as the retry shows them
    // again. The failed request stays in _request until sendRequest drops it.
    _wait.hide();
    if (_failText != nullptr) _failText->removeFromParent();
    // The request keeps no frame once sent, so the retry builds it again.
    _failText = arena::showRetryText(content, [this] {
        _failText = nullptr;
        sendRequest();
        _wait.show(content);
    });
}

// One label serves both lists, so its text is set anew at each call. It shows when _shown is
// empty, which makes the call order matter: fill _shown first.
void ArenaLogs::noData(bool attack) {
    const std::string says = text(attack ? "TXT_ARENA_ATTACK_LOGS_NONE_TIPS" : "TXT_ARENA_DEFENCE_LOGS_NONE_TIPS");
    auto* empty = dynamic_cast<engine::Label*>(content->getChildByTag(kEmptyTag));
    if (empty == nullptr) {
        empty = plainLabel(says, 20.f, kGrey);
        empty->setPosition(content->getContentSize().width / 2, content->getContentSize().height / 2);
        content->addChild(empty, 10, kEmptyTag);
    }
    empty->setString(says);
    empty->setVisible(_shown.empty());
}

// --- the list --------------------------------------------------------------------------------

void ArenaLogs::showList() {
    if (_table == nullptr) {
        const engine::Size c = content->getContentSize();
        // The table is made with the first list and reused after that. It is 112 units shorter
        // than the content: the buttons end 101 below the top (54 + 47), which leaves a gap of 11.
        _table = TableViewPet::create(this, engine::Size(c.width, c.height - s(112.f)), ScrollViewPet::kDirectionVertical);
        if (_table == nullptr) return;
        _table->setPosition(s(8.f), 0.f);
        _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _table->setTableDelegate(this);
        content->addChild(_table);
    }
    _table->reloadData();
    _table->setVisible(true);
}

ssize_t ArenaLogs::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_shown.size()); }

// Cells are 110 units high while tableCellAtIndex draws rows of 100, so the difference is the gap
// between two battles.
engine::Size ArenaLogs::tableCellSizeForIndex(TableViewPet*, ssize_t) { return engine::Size(s(492.f), s(110.f)); }

engine::TableViewCell* ArenaLogs::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    // windowClose empties _shown without reloading the table, so an index the table still holds
    // may lie beyond the rows.
    if (index < 0 || static_cast<std::size_t>(index) >= _shown.size()) return nullptr;
    const LogCellSt& row = _shown[static_cast<std::size_t>(index)];
    if (engine::TableViewCell* cell = table->dequeueCell()) {
        // A reused cell still shows its former battle, and the tagged child is the part to refill.
        // The tag has to match the one given in addChild below.
        if (auto* drawn = dynamic_cast<ArenaLogCell*>(cell->getChildByTag(kCellTag))) drawn->updataRank(row);
        return cell;
    }
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (ArenaLogCell* drawn = ArenaLogCell::createCell(engine::Size(s(492.f), s(100.f)), row)) {
        drawn->setPositionX(s(4.f));
        cell->addChild(drawn, 0, kCellTag);
    }
    return cell;
}

// The request goes first, so that no answer can fill the lists again after they are cleared.
void ArenaLogs::windowClose(BaseWindow*) {
    dropRequest();
    _shown.clear();
    _defenceRows.clear();
    _attackRows.clear();
}
