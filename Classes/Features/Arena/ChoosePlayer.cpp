// ChoosePlayer: the opponent list page, its rows, the own-rank box and the attack.
#include "Features/Arena/ChoosePlayer.h"

#include <algorithm>
#include <new>

#include "App/Bridges/HelpshiftBridge.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Model/FriendManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadTouchDevour.h"
#include "UI/LoadingSprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "user_guild.pb.h"

namespace {

using arena::plainLabel;
using arena::kBlue;

// Asks the server for the player's arena opponents, lists them by rank above a box with the
// player's own and best rank, and turns a touched attack button into a battle. A list reply
// becomes `_rows`, which feeds the table's recycled cells. A touched cell hands itself to the
// page, which sends the attack and queues a copy of the row in `_attacks`. Attack replies are
// matched to that queue purely by order, so the queue and `_overtaken` must change together. The
// rank box has to exist before the first list request, which writes to its labels.
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kRed(255, 0, 0);
constexpr float kRowWidth = 749.f;
constexpr float kRowHeight = 92.f;
// Lengths here are unscaled and go through s() where used. With rows of 92, a list of 410 shows
// four full rows (368) and part of a fifth.
constexpr float kListHeight = 410.f;
// Leaves room below the list for the rank box, which is 90 high and starts at 0.
constexpr float kListBottom = 100.f;
// Set on the mark in initCell() and looked up in fill(), so both must use the same name.
constexpr const char* kFriendMark = "groupSp";

}  // namespace

// --- rows ------------------------------------------------------------------------------------

ChoosePlayerCell* ChoosePlayerCell::createCell(int index, const ChooseCellSt& row) {
    // A cell that fails to initialise is deleted directly, as it has not been autoreleased yet. A
    // good one is autoreleased, so the caller has to add it to a parent to keep it.
    auto* cell = new (std::nothrow) ChoosePlayerCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initCell(index, row)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Undoes the observer registration of initCell(); the notification center holds this cell by plain
// pointer and would otherwise call it after its end.
ChoosePlayerCell::~ChoosePlayerCell() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

// Builds the child nodes once; what depends on the row's index or on measured widths is left to
// fill(). The names and tags given here are what updataCell() and fill() use to find the nodes
// again, so they must be changed in step. A missing background makes the cell fail, while a
// missing button, head icon, level or VIP node just leaves that part out.
bool ChoosePlayerCell::initCell(int index, const ChooseCellSt& row) {
    if (!engine::Node::init()) return false;
    _row = row;
    _background = engine::LayerColor::create(engine::Color4B(248, 244, 233, 255), s(kRowWidth), s(kRowHeight));
    if (_background == nullptr) return false;
    addChild(_background);
    setContentSize(_background->getContentSize());
    const engine::Size size = getContentSize();

    _attack = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(138.f), s(47.f)), kBlue,
                                   text("TXT_BASE_ATTACK"), -1);
    if (_attack != nullptr) {
        _attack->setPosition(size.width - s(12.f) - _attack->getContentSize().width / 2, size.height / 2);
        _attack->addTouchListener([this](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased) touchAttackCallback(sender);
        });
        _background->addChild(_attack, 2);
    }
    if (engine::Node* head = UiUtil::createHeadIconNode(row.auid, row.gender, true)) {
        head->setPosition(s(10.f), s(10.f));
        head->setName("leftIcon");
        _background->addChild(head);
    }
    if (engine::Node* level = UiUtil::createLevelNode(row.exp, true, engine::Color3B(0, 168, 230), engine::Color3B(24, 227, 255))) {
        level->setName("levelNode");
        level->setPosition(s(25.f + 64.f), size.height / 2);
        _background->addChild(level);
    }
    engine::Label* name = UiUtil::createTTF(row.name, UiUtil::getSystemSize(17), engine::Color3B(61, 146, 173));
    name->setName("kingName");
    name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    name->setPosition(s(145.f), size.height / 2);
    _background->addChild(name);
    if (engine::Node* vip = UiUtil::createVipNode(row.vip)) {
        vip->setName("vipNodeMy");
        _background->addChild(vip);
        auto* mark = engine::Sprite::createWithSpriteFrameName("icon_my_friend.png");
        if (mark != nullptr) {
            // Scales the mark to a width of s(24) whatever the size of its image: an image 48 wide
            // gets s(24) / 48. The lower bound of 1 keeps an empty image from dividing by zero.
            mark->setScale(s(24.f) / std::max(1.f, mark->getContentSize().width));
            mark->setName(kFriendMark);
            // The friend mark is a child of the VIP node and moves with it, so a cell without a
            // VIP node has no friend mark either.
            vip->addChild(mark, 120);
        }
    }
    auto* rank = engine::Node::create();
    // Anchored at the middle of its right edge, so fill() can hold it at a fixed gap from the
    // attack button while a longer rank number grows to the left.
    rank->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    engine::Label* title = plainLabel(text("TXT_BASE_RANKING") + ": ", 18.f, engine::Color3B(153, 153, 153));
    title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    rank->addChild(title, 0, 1);
    engine::Label* number = plainLabel("", 20.f, kOrange);
    number->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    rank->addChild(number, 0, 2);
    _background->addChild(rank, 0, kRankTag);
    // cellTouch() of the page posts this note after sending an attack, which reaches the cells
    // without the page having to know them.
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(ChoosePlayerCell::touchNote),
                                                           kTouchNote, nullptr);
    // Comes last because it measures the name and the button and needs the rank labels in place.
    fill(index);
    return true;
}

// Gives a recycled cell another row without rebuilding its nodes. The name must be set before
// fill(), which places the VIP node by the width of the new name.
void ChoosePlayerCell::updataCell(int index, const ChooseCellSt& row) {
    _row = row;
    if (engine::Node* head = _background->getChildByName("leftIcon")) UiUtil::UpdateHeadIconNode(head, row.auid, row.gender, "");
    if (engine::Node* level = _background->getChildByName("levelNode")) UiUtil::UpdateLevelNode(level, row.exp);
    if (auto* name = dynamic_cast<engine::Label*>(_background->getChildByName("kingName"))) name->setString(row.name);
    fill(index);
}

// The part of the drawing shared by new and recycled cells. It reads `_row`, so that has to be set
// first. The background alternates with the index, cream for even and green for odd rows, and the
// colour is also kept in `_colour`.
void ChoosePlayerCell::fill(int index) {
    const engine::Size size = getContentSize();
    _colour = index % 2 == 0 ? engine::Color3B(248, 244, 233) : engine::Color3B(217, 232, 217);
    _background->setColor(_colour);
    auto* name = dynamic_cast<engine::Label*>(_background->getChildByName("kingName"));
    engine::Node* vip = _background->getChildByName("vipNodeMy");
    if (vip != nullptr) {
        UiUtil::UpdateVipNode(_background, _row.vip);
        // The name is anchored at its left edge, so its right edge is its x plus its scaled width.
        // The VIP node then starts s(9) further right, its own width being read after the update.
        const float nameRight = name != nullptr ? name->getPositionX() + name->getContentSize().width * name->getScaleX() : 0.f;
        vip->setPosition(nameRight + s(9.f) + vip->getContentSize().width / 2, size.height / 2);
        if (engine::Node* mark = vip->getChildByName(kFriendMark)) {
            FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
            // Looked up again on each fill, since a recycled cell may now show another player.
            // Without an account or friend manager the mark is hidden.
            mark->setVisible(friends != nullptr && friends->isFriend(_row.auid));
            mark->setPosition(vip->getContentSize().width + s(7.f) + mark->getBoundingBox().size.width / 2,
                              vip->getContentSize().height / 2);
        }
    }
    if (engine::Node* rank = _background->getChildByTag(kRankTag)) {
        auto* title = dynamic_cast<engine::Label*>(rank->getChildByTag(1));
        auto* number = dynamic_cast<engine::Label*>(rank->getChildByTag(2));
        if (title != nullptr && number != nullptr) {
            number->setString(std::to_string(_row.rank));
            const float width = std::max(title->getBoundingBox().size.width, number->getBoundingBox().size.width);
            const float gap = s(6.f);
            // The number stands on the bottom edge and the title hangs from the top one. With a
            // title 20 high, a number 22 high and a gap of 6, the node is 48 high and the two
            // never overlap.
            const float h = title->getBoundingBox().size.height + gap + number->getBoundingBox().size.height;
            rank->setContentSize(engine::Size(width, h));
            number->setPosition(width / 2, 0.f);
            title->setPosition(width / 2, h);
        }
        // Left edge of the attack button, or the row's right edge when there is no button. At
        // scale 1 with a button 138 wide it is 749 - 12 - 138 = 599, which puts the right edge of
        // the rank at 575.
        const float attackLeft = _attack != nullptr ? _attack->getPositionX() - _attack->getContentSize().width / 2 : size.width;
        rank->setPosition(attackLeft - s(24.f), size.height / 2);
    }
}

// The cell holds no attack logic; the page does the sending. A cell that has not been given its
// page by setChoosePlayer() ignores the touch.
void ChoosePlayerCell::touchAttackCallback(engine::Ref*) {
    if (_owner != nullptr) _owner->cellTouch(this);
}

void ChoosePlayerCell::setButtonColor(const engine::Color3B& colour) {
    if (_attack != nullptr) _attack->setColor(colour);
}

// --- the page --------------------------------------------------------------------------------

ChoosePlayer* ChoosePlayer::createChoose(const engine::Size& size) {
    // The first list request goes out during initChoose(), so a page returned from here is already
    // waiting for its reply.
    auto* page = new (std::nothrow) ChoosePlayer();
    if (page == nullptr) return nullptr;
    if (!page->initChoose(size)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Takes back both ways in which the network layer can call this page: the dispatch listener and
// the pending request's delegate. `_listening` tells whether initChoose() got as far as
// registering.
ChoosePlayer::~ChoosePlayer() {
    // A connection already gone holds no listener; asking for it would make a new one.
    if (DispatchMessageManager* connection = _listening ? DispatchMessageManager::peekInstance() : nullptr) {
        connection->removeDispatchListener(this);
    }
    dropRequest();
}

bool ChoosePlayer::initChoose(const engine::Size& size) {
    if (!engine::Node::init()) return false;
    setContentSize(size);
    DispatchMessageManager::getInstance()->addDispatchListener(this);
    _listening = true;
    // Must come before requestData(), which writes to the rank labels without checking them for
    // null.
    createRankBox();
    requestData();
    return true;
}

void ChoosePlayer::createRankBox() {
    const engine::Size size = getContentSize();
    if (engine::Node* box = UiUtil::createShadowBg(engine::Color3B(242, 207, 137),
                                                   engine::Size(size.width - 2 * s(12.f), s(90.f)), 1, 0, 0, 0, 0, 0, false)) {
        box->setPosition(s(12.f), 0.f);
        addChild(box);
    }
    _rankBox = engine::Node::create();
    addChild(_rankBox, 1);
    _ownTitle = plainLabel(text("TXT_YOUR_RANKING") + ":", 17.f, engine::Color3B::WHITE);
    _ownValue = plainLabel("-", 17.f, engine::Color3B(51, 51, 51));
    _bestTitle = plainLabel(text("TXT_BEST_RANKING") + ":", 17.f, engine::Color3B::WHITE);
    _bestValue = plainLabel("-", 17.f, engine::Color3B(153, 153, 153));
    for (engine::Label* l : {_ownTitle, _ownValue, _bestTitle, _bestValue}) {
        // Anchored at the bottom left so that layoutRankBox() can line the labels up by their left
        // edges.
        l->setAnchorPoint(engine::Vec2::ZERO);
        _rankBox->addChild(l);
    }
    layoutRankBox();

    _info = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(44.f), s(40.f)), kBlue,
                                              "icon_info.png", true);
    if (_info != nullptr) {
        const engine::Size b = _info->getContentSize();
        _info->setPosition(size.width - s(42.f) - b.width / 2, s(22.f) + b.height / 2);
        _info->addTouchListener([](engine::Ref*, TouchType t) {
            if (t == TouchReleased) HelpshiftBridge::showSingleFAQ("38");
        });
        addChild(_info, 10);
    }
}

// Sets the four labels side by side and centres the group on the page. It has to run again after
// any change of their texts, because the widths change. At scale 1, widths of 100, 20, 90 and 20
// with gaps of 2, 10 and 2 give 244, so the group starts 122 left of the centre.
void ChoosePlayer::layoutRankBox() {
    float x = 0.f;
    float height = 0.f;
    // One gap after each label in the order of the loop below; another label needs another entry
    // here.
    const float gaps[] = {s(2.f), s(10.f), s(2.f), 0.f};
    int i = 0;
    for (engine::Label* l : {_ownTitle, _ownValue, _bestTitle, _bestValue}) {
        l->setPosition(x, 0.f);
        x += l->getBoundingBox().size.width + gaps[i++];
        height = std::max(height, l->getBoundingBox().size.height);
    }
    _rankBox->setContentSize(engine::Size(x, height));
    _rankBox->setPosition(getContentSize().width / 2 - x / 2, s(40.f));
}

// Puts the page back to its waiting state and asks for a fresh list. The table is hidden rather
// than reloaded, so its old cells stay out of sight until showList() fills it again. `_attacks`
// and `_overtaken` are left alone on purpose of the matching: replies to attacks already sent can
// still arrive after a refresh.
void ChoosePlayer::requestData() {
    _rows.clear();
    dropRequest();
    if (_table != nullptr) _table->setVisible(false);
    if (_noTarget != nullptr) _noTarget->setVisible(false);
    if (_failText != nullptr) _failText->removeFromParent();
    _failText = nullptr;
    _ownValue->setString("-");
    _bestValue->setString("-");
    layoutRankBox();
    _wait.remove();
    sendRequest();
    _wait.show(this);
}

// Drops the previous request first, so the page has at most one list request pending. Also used
// alone by the retry text, where the page is already cleared.
void ChoosePlayer::sendRequest() {
    dropRequest();
    auto* frame = new CMessage(kListRequest);
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    _request = MessageRequest::sendQueued(this, frame, kListReply);
}

void ChoosePlayer::dropRequest() {
    if (_request == nullptr) return;
    // The delegate is cleared before the release because release() gives up just this page's
    // reference; if the request lives on elsewhere, its answer must not reach the page.
    _request->setDelegate(nullptr);
    _request->release();
    _request = nullptr;
}

void ChoosePlayer::finishMessage(MessageRequest* request) {
    // Anything but the current request is ignored, so a late answer to a replaced one cannot
    // overwrite newer rows.
    if (request == nullptr || request != _request) return;
    const CMessage* received = request->getReceiveMes();
    if (received != nullptr && received->getMsgId() == kListReply) {
        CMessage reply(*received);
        // Reads follow the order of the fields in the message: this first number is skipped to get
        // to the player's own rank, and the rows come after it.
        reply.GetLong();
        _ownRank = reply.GetLong();
        GUILD::mArenaRankList message;
        reply.GetProtoRows(message);  // a block that does not fit gives no rows
        _rows.clear();
        for (const auto& user : message.userlist()) {
            ChooseCellSt row;
            row.auid = user.auid();
            // Names travel as Base64 and are decoded once here, so the rest of the page works with
            // plain text.
            row.name = ZBase64::DecodeText(user.username());
            row.gender = user.gender();
            row.imageId = user.imageid();
            row.exp = user.userexp();
            row.vip = user.viplevel();
            row.rank = user.userrank();
            _rows.push_back(std::move(row));
        }
        // The view fills bottom-up: largest rank number first puts the best ranked on top.
        std::stable_sort(_rows.begin(), _rows.end(), [](const ChooseCellSt& a, const ChooseCellSt& b) { return a.rank > b.rank; });
        _wait.remove();
        showList();
        showRanks();
    }
    // It is telling us from inside its own call: deleted once that call is over.
    _request = nullptr;
    request->setDelegate(nullptr);
    request->autorelease();
}

// Makes the table on the first reply and reuses it afterwards. It reads `_rows`, which must be
// filled and sorted before the call.
void ChoosePlayer::showList() {
    if (_table == nullptr) {
        _table = TableViewPet::create(this, engine::Size(getContentSize().width, s(kListHeight)), ScrollViewPet::kDirectionVertical);
        if (_table == nullptr) return;
        _table->setPosition(0.f, s(kListBottom));
        _table->setTableDelegate(this);
        addChild(_table);
    }
    _table->setVisible(true);
    _table->reloadData();
    // Scrolls to the top of the list, where the best ranked stand. With a view 410 high and a
    // container of ten rows, 920 high, the offset is -510. It follows reloadData() because it
    // needs the container's new height.
    _table->setContentOffset(engine::Vec2(0.f, _table->getViewSize().height - _table->getContainer()->getContentSize().height));
    // The empty-list text needs no hiding here, as requestData() has already hidden it.
    if (!_rows.empty()) return;
    if (_noTarget == nullptr) {
        _noTarget = plainLabel(text("TXT_ARENA_NO_TARGET_TIPS"), 17.f, engine::Color3B(102, 102, 102));
        _noTarget->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(_noTarget, 1);
    }
    _noTarget->setVisible(true);
}

// Writes both ranks into the box and keeps the stored best rank up to date. Without an account or
// its counts the box keeps the dashes set by requestData().
void ChoosePlayer::showRanks() {
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    if (counts == nullptr) return;
    // An unranked player (0) has no best rank to give.
    if (counts->getArenabestrank() == 0 && _ownRank > 0) counts->setArenabestrank(_ownRank);
    _ownValue->setString(" " + std::to_string(_ownRank));
    // A smaller number is a better rank. With no best rank stored, an own rank of 57 becomes the
    // best; a later 40 replaces it, and a later 60 leaves it at 40.
    if (_ownRank > 0 && _ownRank < counts->getArenabestrank()) {
        counts->setArenabestrank(_ownRank);
    }
    _bestValue->setString(" " + std::to_string(counts->getArenabestrank()));
    layoutRankBox();
}

// Swaps the waiting marks for the retry text. The failed request stays in `_request` until
// sendRequest() drops it or the page goes.
void ChoosePlayer::failMessage(MessageRequest* request) {
    if (request == nullptr || request != _request) return;
    // Hidden and not removed, so that show() in the retry can bring the same nodes back.
    _wait.hide();
    if (_failText != nullptr) _failText->removeFromParent();
    // The request keeps no frame once sent, so the retry builds it again.
    _failText = arena::showRetryText(this, [this] {
        // The touched text removes itself, so the pointer is forgotten at once; otherwise a later
        // requestData() would use a label that may be gone.
        _failText = nullptr;
        sendRequest();
        _wait.show(this);
    });
}

// --- rows of the list ------------------------------------------------------------------------

ssize_t ChoosePlayer::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_rows.size()); }

engine::Size ChoosePlayer::tableCellSizeForIndex(TableViewPet* table, ssize_t) {
    return engine::Size(table != nullptr ? table->getViewSize().width : getContentSize().width, s(kRowHeight));
}

// Index 0 is the row with the largest rank number. A cell handed back by the table still carries
// its drawn child under kCellTag, which is refilled for the new index; a new cell is built only
// when there is none to reuse. An index outside `_rows` gives null.
engine::TableViewCell* ChoosePlayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return nullptr;
    const ChooseCellSt& row = _rows[static_cast<std::size_t>(index)];
    if (engine::TableViewCell* cell = table->dequeueCell()) {
        if (auto* drawn = dynamic_cast<ChoosePlayerCell*>(cell->getChildByTag(kCellTag))) {
            drawn->updataCell(static_cast<int>(index), row);
            drawn->setChoosePlayer(this);
        }
        return cell;
    }
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (ChoosePlayerCell* drawn = ChoosePlayerCell::createCell(static_cast<int>(index), row)) {
        drawn->setChoosePlayer(this);
        cell->addChild(drawn, 0, kCellTag);
    }
    return cell;
}

// The pointer leads into `_rows` and is valid only until the list is cleared or refilled, so
// callers should copy what they keep. Gives null when the player is not in the list.
ChooseCellSt* ChoosePlayer::getChooseCellStByAuid(int auid) {
    auto it = std::find_if(_rows.begin(), _rows.end(), [auid](const ChooseCellSt& r) { return r.auid == auid; });
    return it != _rows.end() ? &*it : nullptr;
}

// --- the attack ------------------------------------------------------------------------------

void ChoosePlayer::cellTouch(ChoosePlayerCell* cell) {
    if (cell == nullptr) return;
    // Without a chosen team holding at least one pet nothing is sent and a toast says so. A team
    // found here also proves that `myAccount` is set, which the unchecked use below relies on.
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    ZQPetPartner* team = pets != nullptr ? pets->getPetPartnerForType(pets->getPartnerType()) : nullptr;
    if (team == nullptr || team->getPetPartner().empty()) {
        toast(text("TXT_PVP_PARTNER_NONE"), kOrange);
        return;
    }
    // The wait runs until dispatchMsg() takes the first reply to an attack of this page; the
    // callback shows the failure toast.
    _attackWait.start(text("TXT_SENDING_DATA_WAIT_TIPS"),
                      [] { toast(text("TXT_GET_DATA_FAILED"), kRed); });
    const int auid = cell->getRow().auid;
    auto* frame = new CMessage(kAttackRequest);
    frame->Add(myAccount->getUid());
    frame->Add(auid);
    frame->Add(0);
    DispatchMessageManager::getInstance()->sendMessageNow(frame, true);
    if (ChooseCellSt* row = getChooseCellStByAuid(auid)) {
        // Marked in `_rows` and not just in the cell, because the cell may be recycled for another
        // player.
        row->attacked = true;
        _lastAttacked = *row;
    } else {
        // The list may have been cleared since the cell was drawn; the cell's own copy of the row
        // still tells who was attacked.
        _lastAttacked = cell->getRow();
    }
    _targetRank = _lastAttacked.rank;
    // Queued in the order of sending, which is what dispatchMsg() depends on to tell which
    // opponent a reply belongs to.
    _attacks.push_back(_lastAttacked);
    engine::NotificationCenter::getInstance()->postNotification(ChoosePlayerCell::kTouchNote);
    if (_table == nullptr) return;
    for (ssize_t i = 0; i < static_cast<ssize_t>(_rows.size()); ++i) {
        // A row that is not drawn at the moment may have no cell, so null is expected here and
        // skipped.
        engine::TableViewCell* shown = _table->cellAtIndex(i);
        auto* drawn = shown != nullptr ? dynamic_cast<ChoosePlayerCell*>(shown->getChildByTag(kCellTag)) : nullptr;
        if (drawn != nullptr) drawn->updataButtonState(_rows[static_cast<std::size_t>(i)]);
    }
}

// Matches an attack reply to its opponent by order alone. Say A, B and C are attacked before any
// reply: the reply for A starts its battle, sets `_overtaken` to 2 and empties the queue, and the
// next two replies are just counted off.
void ChoosePlayer::dispatchMsg(CMessage* message) {
    // The player menu's challenge gets the same reply id; only our own attack is ours.
    if (message == nullptr || message->getMsgId() != kAttackReply) return;
    // Checked before the queue: if D is attacked while the replies for B and C are still due,
    // those must be counted off first, or the reply for B would be taken for D's.
    if (_overtaken > 0) {
        --_overtaken;
        return;
    }
    // A reply with no attack waiting for it starts nothing.
    if (_attacks.empty()) return;
    // Replies come in the order the attacks went. One battle: the attacks sent after this one
    // are over with it, and their replies, still to come, start nothing.
    _lastAttacked = _attacks.front();
    _targetRank = _lastAttacked.rank;
    _overtaken += _attacks.size() - 1;
    _attacks.clear();
    // Ends the wait as soon as the reply is matched, even if startBattle() then finds nothing to
    // fight.
    _attackWait.end();
    CMessage reply(*message);
    startBattle(reply);
}

// Builds the enemy team from the reply and opens the fight over the current scene. Each early
// return comes before the daily count is raised, so a battle that cannot open is not counted
// there.
void ChoosePlayer::startBattle(CMessage& reply) {
    reply.GetLong();
    GUILD::mArenaUserInfo info;
    reply.GetProtoRows(info);
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (pets == nullptr) return;
    // Removes the enemies of an earlier battle, which would otherwise mix with the ones made
    // below.
    pets->clearEnemyPet();
    int made = 0;
    for (const auto& row : info.petslist()) {
        // A species the catalogue lacks gives no pet: that row is left out of the battle.
        ZQEnemyPetBreedInfo* enemy = pets->createEnemyPetBreedInfoForEpid(row.upid(), row.piid());
        if (enemy == nullptr) continue;
        // The reply gives experience, not a level; the pet works out its level from it.
        enemy->setLevel(enemy->getLevel(row.exp()));
        enemy->setQuality(UiUtil::getJsonForArray(row.quality()));
        enemy->setMasteryslots(UiUtil::getJsonForArray(row.masteryslots()));
        ++made;
    }
    // With no usable pet in the reply there is no one to fight, so no scene is made.
    if (made == 0) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    FightScene* scene = FightScene::createScene(0, "", FightTypePlayer);
    FightLayer* layer = scene != nullptr ? scene->getFightLayer() : nullptr;
    if (running == nullptr || layer == nullptr) return;
    if (ZQUserCount* counts = myAccount->getUserCount()) counts->setLDailyarena(counts->getLDailyarena() + 1);
    auto* data = new FightTypeData();
    data->fightType = FightTypePlayer;
    data->oldRank = _ownRank;
    // The rank at stake is the opponent's: a player ranked 57 who attacks number 40 passes 57 as
    // the old rank and 40 as the new one.
    data->newRank = _targetRank;
    data->fromVisit = 0;
    FightManager::getInstance()->setkFightType(FightTypePlayer);
    layer->setFightData(data);
    // Uses the row copied when the attack was sent, so a list refreshed since then does not change
    // who is named as the opponent.
    layer->setPvpInfo(_lastAttacked.auid, _lastAttacked.name, _lastAttacked.vip, _lastAttacked.imageId, _lastAttacked.exp);
    // Added as a child of the running scene instead of replacing it, so the arena page stays alive
    // beneath the fight.
    running->addChild(scene);
    // Started last, once the fight data and the opponent are set and the scene is in the tree.
    layer->startGame();
}
