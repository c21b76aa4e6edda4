// SnsMessageUI: page requests and replies, the list and its pulls, the failure texts and deleting a mail.
#include "Features/Social/SnsMessageUI.h"

#include <new>

#include "Features/Social/FriendsKit.h"
#include "Features/Social/SnsMainUI.h"
#include "Model/MessageManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

using friends::text;

namespace {

// Runs the mailbox tab from page request to deleted row. sendGetMsgDataMessage asks for a page,
// finishMessage lets the account decode the reply, and initScrollView copies the account's mails
// into _mails and builds a new table from them. Two fields hold off conflicting actions.
// _pullState is 0 at rest, 1 or 2 while a drag has passed the limit for newer or older mails, and
// 3 or 4 while that page loads. _settled is false from the moment a deleted row starts to slide
// until UpActionOverCallBack has rebuilt the list.
constexpr int kWaitZ = 2;
constexpr float kFirstRowHeight = 102.f;
constexpr float kCellWidthLess = 8.f;
constexpr float kCellHeight = 96.f;
constexpr float kCellX = 5.f;
constexpr float kCellY = 6.f;
constexpr float kHintGap = 20.f;
constexpr float kSlideTime = 0.2f;
constexpr float kSlideExtra = 10.f;
constexpr float kMoveTime = 0.5f;
const engine::Color3B kGrey(102, 102, 102);

MessageManager* mailbox() { return myAccount != nullptr ? myAccount->getPMessageManager() : nullptr; }

}  // namespace

SnsMessageUI* SnsMessageUI::createMessage(const engine::Size& size, bool loaded) {
    auto* tab = new (std::nothrow) SnsMessageUI();
    if (tab == nullptr) return nullptr;
    if (!tab->Init(size, loaded)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// Callbacks that copied _alive outlive the tab, so the pointer they share is cleared before
// anything else and they find null.
SnsMessageUI::~SnsMessageUI() {
    *_alive = nullptr;
    // The mail window is a window of its own and may stay open after this tab has gone.
    if (SnsMessageOutUi* open = SnsMessageOutUi::m_myInstance; open != nullptr && open->getMessageOutUiDelegate() == this) {
        open->setMessageOutUiDelegate(nullptr);
    }
    MessageRequest::drop(_request);
    setMails({});
}

bool SnsMessageUI::Init(const engine::Size& size, bool loaded) {
    if (!engine::Node::init()) return false;
    setContentSize(size);
    if (loaded) {
        // The account's mails are already there, so the list is built without a request.
        initScrollView(engine::Vec2(kKeepOffset, 0.f));
    } else {
        // Id 0 with direction 0 asks for the first page.
        sendGetMsgDataMessage(0, 0);
    }
    return true;
}

// The new mails are retained before the old ones are released: a mail in both lists would
// otherwise lose its last reference in between if nobody else held it.
void SnsMessageUI::setMails(std::vector<ZQUserMessage*> mails) {
    for (ZQUserMessage* mail : mails) mail->retain();
    for (ZQUserMessage* mail : _mails) mail->release();
    _mails = std::move(mails);
}

// --- pages -----------------------------------------------------------------------------------

void SnsMessageUI::sendGetMsgDataMessage(int fromUmid, eUserMsgDirection direction) {
    // One request at a time: a new one replaces the old, and finishMessage turns away a reply that
    // does not belong to _request.
    MessageRequest::drop(_request);
    friends::showWaiting(this, _spinner, _waitLabel, fromUmid == 0, kWaitZ);
    auto* frame = new CMessage(kRequestId);
    // The fields go out in a fixed order: account id (0 without an account), the umid to page
    // from, the direction and the page size.
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    frame->Add(fromUmid);
    frame->Add(direction);
    frame->Add(kPageSize);
    _request = MessageRequest::sendQueued(this, frame, kReplyId);
}

void SnsMessageUI::clearWaiting() { friends::clearWaiting(_spinner, _waitLabel); }

void SnsMessageUI::finishMessage(MessageRequest* request) {
    if (request == nullptr || request != _request) return;
    // The pull ends here even if the reply turns out to be unusable, otherwise taps and further
    // pulls would stay blocked.
    _pullState = 0;
    SnsMainUI* window = SnsMainUI::instance;
    const CMessage* received = request->getReceiveMes();
    if (window == nullptr || received == nullptr) return;
    clearWaiting();
    if (received->getMsgId() != kReplyId || myAccount == nullptr) return;
    // The account decodes through a non-const pointer while the request hands out a const message,
    // hence the copy.
    CMessage reply(*received);
    if (!window->isMailLoaded) {
        window->isMailLoaded = true;
        myAccount->dealMessageUserMessageList(&reply);
        // The first page has no earlier scroll position to restore, unlike the pages below.
        initScrollView(engine::Vec2(kKeepOffset, 0.f));
        return;
    }
    // Taken before the rebuild, which replaces _mails; the difference afterwards is the number of
    // mails the page added.
    const auto before = static_cast<float>(_mails.size());
    myAccount->dealMessageUserMessageList(&reply);
    if (_table == nullptr) return;
    // Read from the old table, because initScrollView drops it and the new one starts at its own
    // position.
    const float offset = _table->getContentOffset().y;
    initScrollView(engine::Vec2(kKeepOffset, 0.f));
    if (_table == nullptr) return;
    // The offset counts from the bottom of the list. Older mails lengthen it there, so the rows on
    // screen stay put when the offset falls by the added height: with s() leaving values
    // unchanged, 20 more mails are 20 * 113 = 2260, and an offset of 0 becomes -2260.
    const float moved = s(kRowHeight) * (static_cast<float>(_mails.size()) - before);
    const float y = myAccount->getMessageDirection() == 0 ? offset - moved : offset + moved;
    _table->setContentOffset(engine::Vec2(0.f, y));
}

void SnsMessageUI::failMessage(MessageRequest* /*request*/) {
    clearWaiting();
    if (engine::Node* hint = getChildByName(kHintName)) hint->removeFromParent();
    // A failed pull still has mails to show, so it gets a passing toast and a rebuilt list; a
    // failed first page gets a retry text in the middle of the tab.
    if (_pullState != 0) {
        _pullState = 0;
        friends::toast(text("TXT_GET_DATA_FAILED_TIPS"), friends::kRed);
        initScrollView(engine::Vec2(kKeepOffset, 0.f));
        return;
    }
    if (_failLabel != nullptr) return;
    const engine::Size size = getContentSize();
    const std::shared_ptr<SnsMessageUI*> alive = _alive;
    _failLabel = friends::addRetryText(this, engine::Vec2(size.width / 2, size.height / 2), kWaitZ, [alive] {
        if (SnsMessageUI* tab = *alive) {
            // Cleared before asking again, so that another failure can put up a new retry text.
            tab->_failLabel = nullptr;
            tab->sendGetMsgDataMessage(0, 0);
        }
    });
    _failLabel->setName(kHintName);
}

// --- the list --------------------------------------------------------------------------------

void SnsMessageUI::dropTable() {
    if (_table != nullptr) _table->removeFromParent();
    _table = nullptr;
    // The timer refreshes rows of the table, so it stops with it; initScrollView starts it again
    // for the next table.
    unschedule(ENGINE_SEL_SCHEDULE(SnsMessageUI::updateTime));
}

// Can be called repeatedly: the label is looked up by name, so a second call neither adds another
// nor fails when there is none.
void SnsMessageUI::showNoMail(bool shown) {
    engine::Node* old = getChildByName(kNoMailName);
    if (!shown) {
        if (old != nullptr) old->removeFromParent();
        return;
    }
    if (old != nullptr) return;
    engine::Label* none = friends::plainLabel(text("TXT_NO_MESSAGE"), 20.f, kGrey);
    none->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(none, kWaitZ, kNoMailName);
}

// An x of kKeepOffset is a marker, not a position: the new table stays where reloadData leaves it.
// With another x the whole offset is applied.
void SnsMessageUI::initScrollView(const engine::Vec2& offset) {
    MessageManager* manager = mailbox();
    // Without an account the list is empty and the tab shows the no-mail text.
    setMails(manager != nullptr ? manager->getUserMessageVector() : std::vector<ZQUserMessage*>{});
    if (_mails.empty()) {
        dropTable();
        showNoMail(true);
        return;
    }
    showNoMail(false);
    dropTable();
    _table = PetTableView::create(this, getContentSize(), ScrollViewPet::kDirectionVertical);
    if (_table == nullptr) return;
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setTableDelegate(this);
    _table->setPetTableViewDelegate(this);
    _table->setPosition(engine::Vec2::ZERO);
    _table->reloadData();
    if (offset.x != kKeepOffset) _table->setContentOffset(offset);
    addChild(_table, kWaitZ, kTableName);
    // The listener belongs to the tab and outlasts each table, so it is added once; adding it on
    // every rebuild would handle a touch several times.
    if (!_listening) {
        _listening = true;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        const std::shared_ptr<SnsMessageUI*> alive = _alive;
        listener->onTouchBegan = [alive](engine::Touch* touch, engine::Event*) {
            SnsMessageUI* tab = *alive;
            return tab != nullptr && tab->onTouchBegan(touch);
        };
        listener->onTouchEnded = [alive](engine::Touch* touch, engine::Event*) {
            if (SnsMessageUI* tab = *alive) tab->onTouchEnded(touch);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    schedule(ENGINE_SEL_SCHEDULE(SnsMessageUI::updateTime), 1.0f);
}

ssize_t SnsMessageUI::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_mails.size()); }

engine::Size SnsMessageUI::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    // A row is 96 high and sits at 6, so it ends at 102. The first cell ends there too and leaves
    // no gap above the list; the others, at 113, leave 11 between rows.
    return engine::Size(getContentSize().width, s(index == 0 ? kFirstRowHeight : kRowHeight));
}

engine::TableViewCell* SnsMessageUI::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (table == nullptr || index < 0 || static_cast<std::size_t>(index) >= _mails.size()) return nullptr;
    ZQUserMessage* mail = _mails[static_cast<std::size_t>(index)];
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    // A reused cell still carries its row, which then only needs the new mail.
    auto* row = dynamic_cast<MessageCell*>(cell->getChildByName(kRowName));
    if (row != nullptr) {
        row->updateData(mail);
    } else {
        const engine::Size size(table->getViewSize().width - s(kCellWidthLess), s(kCellHeight));
        row = MessageCell::createCell(size, mail);
        if (row == nullptr) return cell;
        row->setCellDelegate(this);
        cell->addChild(row, 0, kRowName);
    }
    // A row that slid out comes back to its place when reused.
    row->stopAllActions();
    row->setPosition(s(kCellX), s(kCellY));
    // The tag ties the row to its place in _mails; deleting reads it back, so it is set on reuse
    // as well.
    row->setTag(static_cast<int>(index));
    return cell;
}

// Null is a normal result, for instance when the table has no cell for that index, and callers
// have to check for it.
MessageCell* SnsMessageUI::rowAt(ssize_t index) const {
    engine::TableViewCell* cell = _table != nullptr ? _table->cellAtIndex(index) : nullptr;
    return cell != nullptr ? dynamic_cast<MessageCell*>(cell->getChildByName(kRowName)) : nullptr;
}

void SnsMessageUI::updateTime(float) {
    // Rows are left alone while a pull is under way or its page loads.
    if (_pullState != 0) return;
    for (std::size_t i = 0; i < _mails.size(); ++i) {
        if (MessageCell* row = rowAt(static_cast<ssize_t>(i))) row->updateData(_mails[i]);
    }
}

void SnsMessageUI::tableCellTouched(TableViewPet*, engine::TableViewCell* cell) {
    if (_pullState != 0 || !_settled || cell == nullptr) return;
    const ssize_t index = cell->getIdx();
    if (index < 0 || static_cast<std::size_t>(index) >= _mails.size()) return;
    SnsMessageOutUi* window = SnsMessageOutUi::createMSGWindow(_mails[static_cast<std::size_t>(index)]);
    if (window == nullptr) return;
    window->setMessageOutUiDelegate(this);
    window->addAtSceneCenter(true, true);
    window->SetMessageCell(cell);
    // The mail window's buttons find their row through this index, not through the node the window
    // hands back.
    _openedIndex = static_cast<int>(index);
    if (MessageCell* row = rowAt(index)) row->updateData(nullptr);
}

void SnsMessageUI::MessageOutUiDeleteBtnCallBackDelegate(SnsMessageOutUi*, engine::Node*) {
    // Takes the same path as the row's own delete button, with its confirmation and its checks.
    if (MessageCell* row = rowAt(_openedIndex)) CellDeleteBtnCallBackDelegate(row);
}

void SnsMessageUI::MessageOutUiReceiveBtnCallBackDelegate(SnsMessageOutUi*, engine::Node*) {
    if (MessageCell* row = rowAt(_openedIndex)) row->updateData(nullptr);
}

// --- pulls -----------------------------------------------------------------------------------

bool SnsMessageUI::onTouchBegan(engine::Touch* touch) {
    _touching = touch != nullptr && engine::Rect(engine::Vec2::ZERO, getContentSize()).containsPoint(convertToNodeSpace(touch->getLocation()));
    // A list shorter than the view has no edge to be pulled past, so scrollViewDidScroll measures
    // its drag from this offset.
    if (_touching && _table != nullptr) _touchStartOffset = _table->getContentOffset().y;
    return _touching;
}

void SnsMessageUI::showHint(bool aboveFirst) {
    if (_table == nullptr || getChildByName(kHintName) != nullptr) return;
    engine::Label* hint = friends::plainLabel(text("TXT_REFRESH_NEW_DATA_NOTE"), 17.f, kGrey);
    engine::Node* container = _table->getContainer();
    const float height = container->getContentSize().height;
    // The hint is a child of the container and scrolls with the rows: just above the top edge for
    // newer mails, just below 0 for older ones.
    hint->setPosition(getContentSize().width / 2, aboveFirst ? height + s(kHintGap) : -s(kHintGap));
    container->addChild(hint, 0, kHintName);
}

// Recognises a pull at most once per touch and only records it; the request waits for
// onTouchEnded.
void SnsMessageUI::scrollViewDidScroll(ScrollViewPet*) {
    // A page arriving while a deleted row slides would rebuild the list under the motion, which
    // then never ends: the delete is not sent and the tab stays unsettled.
    if (!_touching || _pullState != 0 || !_settled || _table == nullptr) return;
    const float row = s(kRowHeight);
    const float offset = _table->getContentOffset().y;
    const float view = _table->getViewSize().height;
    const float list = _table->getContainer()->getContentSize().height;
    bool down = false;
    bool up = false;
    if (list > view) {
        // With a view of 600, a list of 1000 and rows of 113, the top rests at -400 and the bottom
        // at 0. Newer mails need an offset of -513 or less, older ones more than 90.4.
        down = offset <= view - list - row;
        up = offset > row * 0.8f;
    } else {
        // With rows of 113 a short list must move 90.4 down or 56.5 up from where the touch began.
        down = offset <= _touchStartOffset - row * 0.8f;
        up = offset >= _touchStartOffset + row / 2;
    }
    if (down) {
        showHint(true);
        _pullState = 1;
    } else if (up) {
        showHint(false);
        _pullState = 2;
    }
}

void SnsMessageUI::onTouchEnded(engine::Touch*) {
    if (_touching && (_pullState == 1 || _pullState == 2)) {
        if (_table != nullptr) {
            if (engine::Node* hint = _table->getContainer()->getChildByName(kHintName)) hint->removeFromParent();
        }
        const bool newer = _pullState == 1;
        // States 3 and 4 keep rows and pulls blocked until finishMessage or failMessage sets 0.
        _pullState = newer ? 3 : 4;
        if (!_mails.empty()) {
            // The list runs from newest to oldest, so newer mails are asked for from the first
            // umid and older ones from the last.
            sendGetMsgDataMessage(newer ? _mails.front()->getUmid() : _mails.back()->getUmid(), newer ? 1 : 0);
        }
    }
    _touching = false;
}

// --- deleting --------------------------------------------------------------------------------

void SnsMessageUI::CellDeleteBtnCallBackDelegate(MessageCell* row) {
    if (!_settled || _pullState != 0 || row == nullptr || row->getMail() == nullptr) return;
    ButtonType left;
    left.caption = text("TXT_BASE_CANCEL");
    left.buttonColor = friends::kBlue;
    ButtonType right;
    right.caption = text("TXT_BASE_OK");
    right.buttonColor = engine::Color3B(242, 146, 41);
    const std::string caution = row->getMail()->isHasReceive() ? text("TXT_DELETE_MESSAGE_CAUTION") : "";
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text("TXT_DELETE_MESSAGE"), text("TXT_DELETE_MESSAGE_WARNING"), caution,
                                                         &left, &right, false);
    if (dialog == nullptr) return;
    // The index is kept instead of the row, because the table may reuse or drop the row while the
    // dialog is open.
    const int index = row->getTag();
    const std::shared_ptr<SnsMessageUI*> alive = _alive;
    dialog->leftBtnCallBack = [dialog](const std::string&, BaseButton*, TouchType) { dialog->removeWindowFromParent(); };
    dialog->rightBtnCallBack = [dialog, alive, index](const std::string&, BaseButton*, TouchType) {
        if (SnsMessageOutUi* open = SnsMessageOutUi::m_myInstance) {
            open->setVisible(false);
            open->removeWindowFromParent();
        }
        dialog->removeWindowFromParent();
        SnsMessageUI* tab = *alive;
        MessageCell* slid = tab != nullptr ? tab->rowAt(index) : nullptr;
        // Checked again at the time of the tap: the tab may be gone, the row may have no cell, or
        // another deletion may be running.
        if (slid == nullptr || !tab->_settled) return;
        tab->_settled = false;
        const engine::Vec2 by(slid->getContentSize().width + kSlideExtra, 0.f);
        friends::moveRowsThen(tab, {slid}, kSlideTime, by, [tab, index] { tab->CellActionOverCallBack(index); });
    };
    dialog->addAtSceneCenter(true, true);
}

// Second stage of a deletion: the row has slid out, and the rows below it now close the gap.
void SnsMessageUI::CellActionOverCallBack(int index) {
    _removedIndex = index;
    if (_table == nullptr) return;
    // The list is about to lose one row, so an offset counted from the bottom must grow by one row
    // to keep the others in place: -400 becomes -287 with rows of 113.
    _targetOffset = _table->getContentOffset().y + s(kRowHeight);
    _moveDone = false;
    // Scrolling now would spoil the target offset. The flag is not set back, since the rebuild
    // replaces this table.
    _table->setTouchEnabled(false);
    std::vector<engine::Node*> moving;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < _mails.size() && _mails.size() > 1; ++i) {
        if (engine::TableViewCell* cell = _table->cellAtIndex(static_cast<ssize_t>(i))) moving.push_back(cell);
    }
    friends::moveRowsThen(this, moving, kMoveTime, engine::Vec2(0.f, s(kRowHeight)), [this] { UpActionOverCallBack(); });
}

void SnsMessageUI::UpActionOverCallBack() {
    // Guards against a second call for the same deletion, which would send another request and
    // rebuild again.
    if (_moveDone) return;
    _moveDone = true;
    if (_removedIndex >= 0 && static_cast<std::size_t>(_removedIndex) < _mails.size()) {
        // The umid has to be read before initScrollView replaces _mails.
        OperationSceneServerLogic::requestDeleteMessage(_mails[static_cast<std::size_t>(_removedIndex)]->getUmid());
    }
    _removedIndex = -1;
    initScrollView(engine::Vec2(kKeepOffset, 0.f));
    if (_table != nullptr) _table->setContentOffset(engine::Vec2(0.f, _targetOffset));
    // Released last, once the new list stands at its final offset.
    _settled = true;
}
