// ActiveUserLayer: the request, the reply's rows, the list with its recycled rows, the visit and the failure text.
#include "Features/Social/ActiveUserLayer.h"

#include <new>

#include "Features/Social/ActiveUserCell.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/FriendManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

#include "user_function.pb.h"

namespace {

// Layout numbers, in reference-screen units.
constexpr float kRowHeight = 94.f;
// With rows of 94 units, about 5.4 of them fit in the list at once (510 / 94).
constexpr float kListHeight = 510.f;
constexpr float kSpinnerSize = 40.f;
constexpr float kWaitBelowSpinner = 34.f;
constexpr float kWaitFont = 17.f;
constexpr int kWaitZ = 2;
constexpr float kFailAboveMiddle = 60.f;
constexpr float kFailFont = 20.f;
constexpr float kRetryBelowFail = 50.f;
constexpr int kFailZ = 100;

const engine::Color3B kEvenRow(255, 251, 239);
const engine::Color3B kOddRow(218, 233, 219);
const engine::Color3B kFailColour(173, 51, 51);
const engine::Color3B kBlue(90, 170, 197);

engine::Label* bitmapLabel(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), size, colour);
}

// The stripe follows the list index, not the player: row 0 gets kEvenRow, row 1 kOddRow. A
// recycled cell therefore needs its colour set again for its new index.
engine::Color3B rowColour(ssize_t index) { return index % 2 == 0 ? kEvenRow : kOddRow; }

}  // namespace

// --- making the window -----------------------------------------------------------------------

ActiveUserLayer* ActiveUserLayer::createActiveUserLayer() {
    auto* window = new (std::nothrow) ActiveUserLayer();
    if (window == nullptr) return nullptr;
    // Until autorelease() is called the window belongs to this function alone, so a failed setup
    // is undone with a plain delete.
    if (!window->initLayer()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Must succeed before the window is shown: sendMessage, initData and failMessage use content
// without testing it.
bool ActiveUserLayer::initLayer() {
    const std::string title = text("TXT_VISIT_ISLAND");
    if (!initWindow(DataDef::middleNormalWindow, title.c_str(), true) || content == nullptr) return false;
    setName(kName);
    // The width comes from content, which is usable only after initWindow has succeeded. Row
    // height is fixed here once, so the table can be told one size for every index.
    _rowSize = engine::Size(content->getContentSize().width, s(kRowHeight));
    return true;
}

// Also runs for a window whose initLayer failed; then _request is still null and there are no rows
// to release.
ActiveUserLayer::~ActiveUserLayer() {
    if (_request != nullptr) {
        // Detach before releasing: if something else still holds the request, release() alone
        // would leave it pointing at a destroyed delegate.
        _request->setDelegate(nullptr);
        _request->release();
    }
    setRows({});
}

// Takes one reference per new row and gives back those of the old rows. Retaining first matters
// when a record is in both lists: released first, it could be destroyed before it is taken again.
// An empty vector just drops the old rows.
void ActiveUserLayer::setRows(std::vector<ZQActiveUser*> rows) {
    for (ZQActiveUser* row : rows) row->retain();
    for (ZQActiveUser* row : _rows) row->release();
    _rows = std::move(rows);
}

// --- asking ----------------------------------------------------------------------------------

void ActiveUserLayer::onEnter() {
    BaseWindow::onEnter();
    sendMessage();
}

void ActiveUserLayer::onExit() {
    // A reply after this reaches nothing; the next entry asks again.
    if (_request != nullptr) _request->setDelegate(nullptr);
    BaseWindow::onExit();
}

// Shows the waiting parts and sends the request; called on entry and by the retry button. The
// waiting parts are made only when their pointers are null, so leaving and coming back before a
// reply reuses them instead of stacking a second pair.
void ActiveUserLayer::sendMessage() {
    const engine::Size c = content->getContentSize();
    if (_spinner == nullptr) {
        const engine::Vec2 centre(c.width / 2, c.height / 2);
        _spinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSize)), centre);
        if (_spinner != nullptr) {
            _spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            content->addChild(_spinner, kWaitZ);
        }
    }
    if (_waitLabel == nullptr) {
        _waitLabel = bitmapLabel(text("TXT_GET_DATA_WAIT_TIPS"), kWaitFont, engine::Color3B::WHITE);
        _waitLabel->setPosition(c.width / 2, c.height / 2 - s(kWaitBelowSpinner));
        content->addChild(_waitLabel, kWaitZ);
    }
    // One request object serves the window's whole life. The delegate is set again at each send
    // because onExit clears it.
    if (_request == nullptr) _request = new MessageRequest();
    _request->setDelegate(this);
    _request->setSendMsgType(kRequestId);
    _request->setReceiveMesType(kReplyId);
    auto* frame = new CMessage(kRequestId);
    // The fields go out in the order they are added: uid, then the wanted count. Without an
    // account the uid is sent as 0.
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    frame->Add(kAskedFor);
    _request->sendMessage(frame, true);
}

void ActiveUserLayer::clearWaiting() {
    if (_spinner != nullptr) _spinner->removeFromParent();
    if (_waitLabel != nullptr) _waitLabel->removeFromParent();
    _spinner = nullptr;
    _waitLabel = nullptr;
}

// --- the reply -------------------------------------------------------------------------------

std::vector<ZQActiveUser*> ActiveUserLayer::readRows(CMessage& reply, const ZQAccount* visited) {
    std::vector<ZQActiveUser*> rows;
    // Reads past the leading number, whose value isn't needed; without this GetProto would start
    // at the wrong place in the body.
    reply.GetLong();
    FUNCTION::mActivityUser message;
    if (!reply.GetProto(message)) return rows;
    for (const auto& row : message.activitylist()) {
        // The filter runs after the server has chosen, so the list can be shorter than asked for:
        // ten rows that include the visited player become nine.
        if (visited != nullptr && visited->getUid() == row.fuid()) continue;
        auto* user = new ZQActiveUser();
        // The caller must retain the records it wants to keep, as setRows does; the others go with
        // the autorelease pool.
        user->autorelease();
        user->setFuid(row.fuid());
        user->setGender(row.gender());
        user->setImageid(row.imageid());
        user->setUserexp(row.userexp());
        user->setViplevel(row.viplevel());
        user->setUsername(ZBase64::DecodeTextOrEmpty(row.username()));
        const std::string sign = ZBase64::DecodeTextOrEmpty(row.signstr());
        user->setSignstr(sign.empty() ? text("TXT_USER_SAY_SIGNATURE_DEFAULT") : sign);
        rows.push_back(user);
    }
    return rows;
}

// Drops a reply from another request or with another message id before touching anything, so the
// spinner stays up in those cases. A reply with the right id but an unreadable body still ends the
// wait and shows an empty list.
void ActiveUserLayer::finishMessage(MessageRequest* request) {
    if (request == nullptr || request != _request) return;
    const CMessage* received = request->getReceiveMes();
    if (received == nullptr || received->getMsgId() != kReplyId) return;
    clearWaiting();
    // Reading advances through the message, so it is done on a copy and the request's own const
    // message stays as received.
    CMessage reply(*received);
    setRows(readRows(reply, visitAccount));
    initData();
}

// The table is made at the first accepted reply and kept; later replies only reload it. If it
// can't be made, _table stays null and the next reply tries again. The rows must be set before
// this call, because reloading asks for their count and cells.
void ActiveUserLayer::initData() {
    if (_table == nullptr) {
        const engine::Size size(content->getContentSize().width, s(kListHeight));
        _table = TableViewPet::create(this, size, ScrollViewPet::kDirectionVertical);
        if (_table == nullptr) return;
        _table->setPosition(engine::Vec2::ZERO);
        // Fill order is set before the first reload so that row 0 is laid out at the top.
        _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _table->setTableDelegate(this);
        content->addChild(_table);
    }
    _table->reloadData();
}

ssize_t ActiveUserLayer::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_rows.size()); }

engine::Size ActiveUserLayer::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) { return _rowSize; }

engine::TableViewCell* ActiveUserLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    // The table may ask for an index outside the current rows; it then gets no cell.
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return nullptr;
    const ZQActiveUser* user = _rows[static_cast<std::size_t>(index)];
    // A cell scrolled out of view is refilled for the new index; a new one is made only when none
    // can be reused. The visit callback is a static method, so a cell holds no pointer to this
    // window.
    if (auto* recycled = dynamic_cast<ActiveUserCell*>(table->dequeueCell())) {
        recycled->updateActiveUserCell(user, rowColour(index));
        return recycled;
    }
    return ActiveUserCell::createActiveUserCell(user, _rowSize, rowColour(index), &ActiveUserLayer::visitButtonTouch);
}

void ActiveUserLayer::visitButtonTouch(engine::Ref* button) {
    const auto* node = dynamic_cast<engine::Node*>(button);
    if (node == nullptr) return;
    // The tag is the player id, boxed because a notification carries an object and not a plain
    // int.
    engine::NotificationCenter::getInstance()->postNotification("VISITPARTNER_ACTIVITY",
                                                                engine::Integer::create(node->getTag()));
}

// --- failure ---------------------------------------------------------------------------------

void ActiveUserLayer::failMessage(MessageRequest* /*request*/) {
    clearWaiting();
    // Clears an earlier failure first, so that repeated failures don't pile up labels and buttons.
    clearFailure();
    const engine::Size c = content->getContentSize();
    _failLabel = bitmapLabel(text("TXT_GET_DATA_FAILED"), kFailFont, kFailColour);
    _failLabel->setPosition(c.width / 2, c.height / 2 + s(kFailAboveMiddle));
    content->addChild(_failLabel, kFailZ);
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    _retryButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kBlue, text("TXT_BASE_TRY_AGAIN"), -1);
    if (_retryButton == nullptr) return;
    // The bounding box includes the position, so it is read only after the label has been placed.
    // The button then hangs below the label's real lower edge, whatever the text's height.
    const float labelBottom = _failLabel->getBoundingBox().getMinY();
    _retryButton->setPosition(c.width / 2, labelBottom - s(kRetryBelowFail) - size.height / 2);
    // The button is this window's child: it cannot outlive the window it names.
    _retryButton->addTouchEndedListener([this](engine::Ref*, TouchType t) {
        if (t != TouchReleased) return;
        clearFailure();
        sendMessage();
    });
    content->addChild(_retryButton, kFailZ);
}

// The pointers are set to null along with the removal, since the nodes may be destroyed by it; a
// second call then does nothing.
void ActiveUserLayer::clearFailure() {
    if (_failLabel != nullptr) _failLabel->removeFromParent();
    if (_retryButton != nullptr) _retryButton->removeFromParent();
    _failLabel = nullptr;
    _retryButton = nullptr;
}
