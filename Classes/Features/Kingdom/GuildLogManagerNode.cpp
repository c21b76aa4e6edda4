// GuildLogManagerNode: the application rows, their answers within the member limit, the sliding out of answered rows and the pull for more.
#include "Features/Kingdom/GuildLogManagerNode.h"

#include "Features/Kingdom/KingdomPages.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ModelShorthands.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/GreySprite.h"
#include "UI/UiUtil.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>

using kingdom::text;

namespace {
// The buttons are 40 wide with centres 55 apart, which leaves 15 units between them; in a row 600
// units wide the refusing one is centred at x = 390 and the accepting one at 335.
constexpr float kButtonSize = 40, kIconSize = 24, kNoRight = 210, kYesLeftOfNo = 55, kWindmillBelow = 20;
constexpr float kSlide = 1000, kMoveSeconds = 0.3f;
// The two tags double as the answer: they reach dealMessage as the row's state, where 0 refuses.
// kRemovedRow is negative, so createDeleteCell's range check turns it away.
constexpr int kNoTag = 0, kYesTag = 1, kRemovedRow = -10;
constexpr const char* kButtonFrame = "button_style_revtrape_small.png";
const engine::Color3B kNoColor(242, 146, 41);
const engine::Color3B kEvenRow(255, 251, 239);
const engine::Color3B kOddRow(227, 237, 229);
constexpr const char* kTickKey = "applyTime";

GuildApplyCell* applyCellOf(engine::TableViewCell* cell) { return cell ? dynamic_cast<GuildApplyCell*>(cell->getChildByTag(GuildApplyCell::kTag)) : nullptr; }
}  // namespace

// --- a row -------------------------------------------------------------------------------------------

GuildApplyCell* GuildApplyCell::createApplyCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color) {
    auto* cell = new GuildApplyCell();
    return kingdom::autoreleased(cell, cell->init() && cell->initApplyCell(size, entry, color));
}

bool GuildApplyCell::initApplyCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color) {
    _background = guild_logs::rowBase(this, size, color, text("TXT_KINGDOM_LOGS_APPLY_JOIN"), _sentence, _time);
    const engine::Size button(s(kButtonSize), s(kButtonSize));
    const float noX = size.width - s(kNoRight);
    // One table entry per button; each writes its own member through slot. If a button cannot be
    // made its slot keeps its value and the other is still built.
    const struct {
        ButtonNormal** slot;
        const engine::Color3B color;
        const char* icon;
        int tag;
        const char* name;
        float x;
    } buttons[] = {{&_no, kNoColor, "icon_cross_mark.png", kNoTag, "noBtn", noX},
                   {&_yes, kingdom::kGreen, "icon_check_mark.png", kYesTag, "yesBtn", noX - s(kYesLeftOfNo)}};
    for (const auto& b : buttons) {
        ButtonNormal* made = ButtonNormal::createWithFrameName(kButtonFrame, button, b.color, b.icon, false);
        if (!made) continue;
        made->setTag(b.tag);
        made->setName(b.name);
        made->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        made->setPosition(b.x, size.height / 2);
        // Copied because the listener runs after this function has returned, when the array b
        // refers to no longer exists.
        const int accept = b.tag;
        // The buttons are this row's children and go with it.
        made->addTouchEndedListener([this, accept](engine::Ref*, TouchType type) {
            if (type == TouchReleased) yesOrNoBtnCallBack(accept);
        });
        if (engine::Node* icon = made->getIconSprite()) {
            const engine::Size picture = icon->getContentSize();
            // Scales each axis by itself to a 24-unit square: a 48 by 32 picture gets 0.5 and
            // 0.75. An empty picture would divide by zero, so it keeps its scale.
            if (picture.width > 0 && picture.height > 0) {
                icon->setScaleX(s(kIconSize) / picture.width);
                icon->setScaleY(s(kIconSize) / picture.height);
            }
        }
        addChild(made);
        *b.slot = made;
    }
    updateApplyCell(entry, color);
    return true;
}

void GuildApplyCell::updateApplyCell(const GuildLogData* entry, const engine::Color3B& color) {
    if (!entry) return;
    _color = color;
    _background->setColor(color);
    _loading = entry->isLoadingRow();
    _entryId = entry->getid();
    // Switches all children at once, the windmill included, so the code below has to set the
    // windmill afterwards: on again for a loading row, off for an application.
    for (engine::Node* child : getChildren()) child->setVisible(!_loading);
    if (_loading) {
        const engine::Size size = getContentSize();
        if (!_windmill) _windmill = guild_logs::windmill(this, engine::Vec2(size.width / 2, size.height / 2 - s(kWindmillBelow)));
        if (_windmill) _windmill->setVisible(true);
        return;
    }
    if (_windmill) _windmill->setVisible(false);
    guild_logs::showMember(this, getContentSize(), entry->getuserexp2(), entry->getusername2(), entry->getviplevel2(), entry->getuid2());
    _creattime = entry->getcreattime();
    updataTimeLabel(now());
}

void GuildApplyCell::updataTimeLabel(int /*now*/) {
    if (_time && !_loading) _time->setString(guild_logs::ageText(_creattime));
}

// Gives the row the other stripe colour as it moves up one place, so the stripes still alternate
// once the answered row is gone.
void GuildApplyCell::setBGColor() {
    _color = _color == kEvenRow ? kOddRow : kEvenRow;
    if (_background) _background->setColor(_color);
}

void GuildApplyCell::yesOrNoBtnCallBack(int accept) {
    if (_loading) return;
    // The answer and the entry's id are stored in the row before the listener is called, because
    // dealMessage receives just the row and reads both from it.
    setState(accept);
    setFuid(_entryId);
    if (_listener) _listener(this, TouchReleased);
}

// --- the page --------------------------------------------------------------------------------------

GuildLogManagerNode* GuildLogManagerNode::createNode(const engine::Size& size, const std::vector<GuildLogData*>& entries) {
    auto* page = new GuildLogManagerNode();
    return kingdom::autoreleased(page, page->init() && page->initManagerNode(size, entries));
}

bool GuildLogManagerNode::initManagerNode(const engine::Size& size, const std::vector<GuildLogData*>& entries) {
    setContentSize(size);
    // The page holds pointers to entries that the logs tab frees. They must be set before
    // initScrollView, whose reload asks for the row count, and before tick, which tests for an
    // empty list.
    _entries = entries;
    guild_logs::listenForPull(this, [this](engine::Touch* touch) { return onTouchBegan(touch); }, [this] { onTouchEnded(); });
    initScrollView();
    tick();
    return true;
}

void GuildLogManagerNode::initScrollView() {
    _table = TableViewPet::create(this, getContentSize());
    if (!_table) return;
    _table->setTableDelegate(this);
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setName("tableView");
    addChild(_table, 1);
    _table->reloadData();
}

void GuildLogManagerNode::tick() {
    // Keeps one timer of 1 s running while there are rows; calling it again with the list
    // unchanged does nothing, so it can follow each change of _entries.
    if (_entries.empty()) {
        unschedule(kTickKey);
    } else if (!isScheduled(kTickKey)) {
        schedule([this](float dt) { updataTime(dt); }, 1.f, kTickKey);
    }
}

void GuildLogManagerNode::updataTime(float /*dt*/) {
    if (!_table || !isVisible()) return;
    const int t = now();
    for (engine::TableViewCell* cell : _table->getCellsUsed()) {
        if (GuildApplyCell* row = applyCellOf(cell)) row->updataTimeLabel(t);
    }
}

void GuildLogManagerNode::stopRowMoves() {
    if (!_table) return;
    // Table cells are reused, so one still running a MoveBy would go on sliding while it shows
    // another entry.
    for (engine::TableViewCell* cell : _table->getCellsUsed()) cell->stopAllActions();
}

void GuildLogManagerNode::updataManagerNode(const std::vector<GuildLogData*>& entries) {
    _pull.reset();
    // A removal in flight ends here: its entry may be gone with the old list.
    if (_removing && std::find(entries.begin(), entries.end(), _removing) == entries.end()) {
        _removing = nullptr;
        stopAllActions();
    }
    _entries = entries;
    if (_table) {
        // A removal whose entry is in the new list too goes on, so its slides are left running;
        // entries are matched by address, and a rebuilt copy counts as gone.
        if (!_removing) stopRowMoves();
        guild_logs::reloadKeepingRows(_table);
    }
    tick();
}

ssize_t GuildLogManagerNode::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_entries.size()); }

engine::Size GuildLogManagerNode::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return guild_logs::rowSize(this);
}

engine::TableViewCell* GuildLogManagerNode::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    return guild_logs::rowCell(table, index, _entries.size(), [&](engine::TableViewCell* cell, std::size_t at) {
        const GuildLogData* entry = _entries[at];
        GuildApplyCell* row = applyCellOf(cell);
        if (!row && (row = GuildApplyCell::createApplyCell(tableCellSizeForIndex(table, index), entry, guild_logs::rowColor(index)))) {
            row->setTag(GuildApplyCell::kTag);
            row->setName(GuildApplyCell::kName);
            row->addCallBack([this](engine::Ref* sender, TouchType type) { dealMessage(sender, type); });
            cell->addChild(row);
        }
        if (row) {
            row->setPosition(0, 0);
            // Refreshed at each fill because dealMessage takes the position from the row's id, and
            // a reused row keeps the id of its former place until then.
            row->setId(static_cast<int>(index));
            row->updateApplyCell(entry, guild_logs::rowColor(index));
        }
    });
}

void GuildLogManagerNode::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    if (cell) _selected = static_cast<int>(cell->getIdx());
}

// --- answering --------------------------------------------------------------------------------------

void GuildLogManagerNode::dealMessage(engine::Ref* sender, TouchType /*type*/) {
    auto* row = dynamic_cast<GuildApplyCell*>(sender);
    // One answer at a time: the row sliding out decides which entry goes.
    if (!row || _removing) return;
    const int index = row->getId();
    if (index < 0 || static_cast<std::size_t>(index) >= _entries.size()) return;
    _selected = index;
    if (row->getState() == 0) {
        OperationSceneServerLogic::requestUserApplyAddGuildState(row->getFuid(), 0);
        createDeleteCell();
        return;
    }
    GuildInfoManager* guilds = myAccount ? myAccount->getPGuildInfoManager() : nullptr;
    // Without an account or manager the limit is 0, so an acceptance ends in the full dialog. The
    // comparison is strict: with a limit of 50, 49 members let one more in and 50 do not. A
    // refusal above needs no such check.
    const int limit = guilds ? guilds->getMemberNum() : 0;
    if (GuildMembersData::getInstce()->getMemberNum() < limit) {
        OperationSceneServerLogic::requestUserApplyAddGuildState(row->getFuid(), 1);
        createDeleteCell();
        engine::NotificationCenter::getInstance()->postNotification(kUpdateNotification, engine::Integer::create(kAcceptUpdate));
        return;
    }
    showFullDialog();
}

void GuildLogManagerNode::showFullDialog() {
    ButtonType cancel;
    cancel.caption = text("TXT_BASE_CANCEL");
    cancel.buttonColor = kingdom::kGreen;
    ButtonType donate;
    donate.caption = text("TXT_BASE_DONATE");
    donate.buttonColor = kingdom::kBlue;
    CommonDialog* dialog =
        CommonDialog::Create(DataDef::DialogNoTitleWithClose, "", text("TXT_JOIN_KINGDOM_MEMBER_FULL_TIPS2"), 2, &cancel, &donate);
    if (!dialog) return;
    // The dialog keeps nothing of this page.
    dialog->btnCallBack = [dialog](const std::string& name, BaseButton*, TouchType) {
        // Whatever button is pressed, the dialog closes; the right one, donate, posts its hint
        // first. Closing comes last, as it may free the dialog along with this callback.
        if (name == CommonDialog::kRightName) engine::NotificationCenter::getInstance()->postNotification(kDonateHint);
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}

void GuildLogManagerNode::createDeleteCell() {
    // First of three steps: the answered row slides out, delegateSender moves the rows below up,
    // overAction erases the entry. Each slide takes 0.3 s, so the list changes after about 0.6 s.
    if (_selected < 0 || static_cast<std::size_t>(_selected) >= _entries.size()) return;
    // Set until overAction or a new list clears it; meanwhile dealMessage accepts no other answer.
    _removing = _entries[static_cast<std::size_t>(_selected)];
    // The cell may be off screen and null; the timed steps below still run, as they belong to the
    // page and not to the cell.
    if (engine::TableViewCell* cell = _table ? _table->cellAtIndex(_selected) : nullptr) {
        cell->runAction(engine::MoveBy::create(kMoveSeconds, engine::Vec2(s(kSlide), 0)));
    }
    // Run by this page, so the steps go with it.
    runAction(engine::Sequence::create(engine::DelayTime::create(kMoveSeconds), engine::CallFunc::create([this] { delegateSender(); })));
}

void GuildLogManagerNode::delegateSender() {
    if (!_removing) return;
    // The last row leaves nothing to move up, so the second wait is skipped.
    if (_entries.size() == 1) {
        overAction();
        return;
    }
    if (_table) {
        for (engine::TableViewCell* cell : _table->getCellsUsed()) {
            // Moves the rows below the answered one: with row 2 of 0 to 4 gone, rows 3 and 4 rise
            // by one row height and swap stripes, ending where the reload will put them as rows 2
            // and 3.
            if (cell->getIdx() <= static_cast<ssize_t>(_selected)) continue;
            if (GuildApplyCell* row = applyCellOf(cell)) row->setBGColor();
            cell->runAction(engine::MoveBy::create(kMoveSeconds, engine::Vec2(0, s(guild_logs::kRowHeight))));
        }
    }
    // With no row below on screen the answered row's own slot waits out the same time.
    runAction(engine::Sequence::create(engine::DelayTime::create(kMoveSeconds), engine::CallFunc::create([this] { overAction(); })));
}

void GuildLogManagerNode::overAction() {
    const GuildLogData* gone = _removing;
    _removing = nullptr;
    if (!gone) return;
    _entries.erase(std::remove(_entries.begin(), _entries.end(), gone), _entries.end());
    _selected = kRemovedRow;
    if (_table) {
        // Slides end before the reload, which lays the cells out afresh from the shortened list;
        // the erase above must precede it, or the answered row would come back.
        stopRowMoves();
        guild_logs::reloadKeepingRows(_table);
    }
    tick();
    // Only now, with no row of this page on it, may the logs tab free the entry.
    if (auto* logs = dynamic_cast<GuildLogsNode*>(getParent())) logs->removeEntry(gone);
    // After removeEntry the entry must not be touched: gone may point at freed memory. The notice
    // is last, once the page is in its final, empty state.
    if (_entries.empty()) engine::NotificationCenter::getInstance()->postNotification(GuildLogsNode::kLastApplication);
}

// --- the pull for more -------------------------------------------------------------------------------

bool GuildLogManagerNode::onTouchBegan(engine::Touch* touch) { return touch && _pull.began(this, touch->getLocation(), false); }

void GuildLogManagerNode::onTouchEnded() {
    if (!_pull.ended()) return;
    // No request goes out with no entries, or while a loading row at the end shows that one is
    // under way.
    if (_entries.empty() || _entries.back()->isLoadingRow()) return;
    auto* logs = dynamic_cast<GuildLogsNode*>(getParent());
    if (!logs) return;
    logs->onceAgainQuest();
    logs->requestBefore();
    // After the loading row, whose refresh clears the page's flags.
    _pull.setLoadingMore(true);
}

void GuildLogManagerNode::scrollViewDidScroll(ScrollViewPet* view) {
    // The pull is open once the list holds at least one full page of rows; a shorter list passes
    // false.
    _pull.scrolled(view, _entries.size() >= static_cast<std::size_t>(guild_logs::kPageSize));
}
