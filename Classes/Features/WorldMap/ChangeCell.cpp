// ChangeCell: building a challenge row and its target text.
#include "Features/WorldMap/ChangeCell.h"

#include <algorithm>
#include <new>

#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/StringHelper.h"
#include "Model/QuestManager.h"
#include "Model/ResearchManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/DataDef.h"
#include "UI/UiUtil.h"
#include "engine/text/Label.h"

using worldmap::s;

namespace {

// Builds a row once, as a panel with two labels, and afterwards refreshes it in place.
// updateCellByData takes the new task, rewrites both texts and hands over to updateReward, which
// replaces the reward node and the lower right button or status by task state. Button releases end
// in showMeTouch or receiveTouch, which pass the row and an action number to the one listener;
// nothing here changes the task itself. The panel has to exist before a refresh can show anything.
constexpr float kWidth = 730, kHeight = 123;
constexpr float kTitleX = 20, kTitleBelowTop = 21, kTargetGap = 17, kTargetWidth = 450;
constexpr float kButtonW = 138, kButtonH = 47, kRight = 23, kBottom = 22, kRewardBelowTop = 29;
// updateReward compares states 0 and 1 as plain numbers. A state outside 0 to 2 leaves the row
// with neither button nor status text.
constexpr int kCollected = 2;
constexpr int kResearchTarget = 8000, kQuestTarget = 12000, kBuildingTarget = 2000;
const engine::Color3B kRowColor(242, 207, 137), kDoneColor(143, 143, 143);

std::string replaced(std::string text, const char* key, const std::string& value) {
    return StringHelper::replaceAll(std::move(text), key, value);
}

}  // namespace

ChangeCell* ChangeCell::createCellByData(ZQUserTask* task) {
    auto* cell = new (std::nothrow) ChangeCell();
    if (cell == nullptr) return nullptr;
    // The row is not autoreleased yet at this point, so a failed build is deleted directly, and
    // the destructor gives back the task if it was already taken.
    if (!cell->initCellByData(task)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

ChangeCell::~ChangeCell() {
    if (_task != nullptr) _task->release();
}

void ChangeCell::setMyData(ZQUserTask* task) {
    // The same task again changes no reference count. For another task the retain comes before the
    // release, so an object kept alive only through the old task survives the swap.
    if (task == _task) return;
    if (task != nullptr) task->retain();
    if (_task != nullptr) _task->release();
    _task = task;
}

bool ChangeCell::initCellByData(ZQUserTask* task) {
    if (!init()) return false;
    // The task is set before the panel is made because its state picks the panel colour.
    setMyData(task);
    const engine::Size size(s(kWidth), s(kHeight));
    setContentSize(size);
    const bool done = _task != nullptr && _task->getState() == kCollected;
    _panel = UiUtil::createShadowBg(done ? kDoneColor : kRowColor, size, 0, 0.f, 0.f, 0.f, 0.f, s(4), false);
    if (_panel == nullptr) return false;
    addChild(_panel);
    engine::Label* title = UiUtil::createWithBMFont("", ResourceManager::getInstance()->getBMFontFileNameByShadow(), 17,
                                                    engine::Color3B::WHITE);
    // The names "title" and "target" are how updateCellByData finds the labels again; renaming one
    // here without the other leaves its text empty.
    title->setName("title");
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(kTitleX), size.height - s(kTitleBelowTop));
    _panel->addChild(title, 2);
    engine::Label* target = worldmap::bmLabel("", 17, worldmap::kDarkText);
    target->setName("target");
    target->setMaxLineWidth(s(kTargetWidth));
    target->setAnchorPoint(engine::Vec2(0, 1));
    _panel->addChild(target, 2);
    // Runs last, since it fills the labels through _panel. Until then both labels are empty and
    // the target has no position.
    updateCellByData(task);
    return true;
}

void ChangeCell::updateCellByData(ZQUserTask* task) {
    setMyData(task);
    // With a null task, or one without info, the texts, rewards and button already on the row stay
    // as they are.
    const ZQTaskInfo* info = _task != nullptr ? _task->getTaskInfo() : nullptr;
    if (_panel != nullptr && info != nullptr) {
        auto* title = dynamic_cast<engine::Label*>(_panel->getChildByName("title"));
        auto* target = dynamic_cast<engine::Label*>(_panel->getChildByName("target"));
        if (title != nullptr) title->setString(worldmap::text(info->getName()));
        if (title != nullptr && target != nullptr) {
            target->setString(getTargetStr());
            // Placed after the title's text is set, because the title's height decides where the
            // target starts. In unscaled units, a title 20 high puts the target's top at 123 - 21
            // - 20 - 17 = 65.
            target->setPosition(s(kTitleX), title->getPositionY() - title->getContentSize().height - s(kTargetGap));
        }
    }
    updateReward();
}

void ChangeCell::updateReward() {
    const ZQTaskInfo* info = _task != nullptr ? _task->getTaskInfo() : nullptr;
    if (info == nullptr || _panel == nullptr) return;
    const engine::Size size = getContentSize();
    // The old reward node goes first, otherwise every refresh would stack another set on the
    // panel.
    if (_rewards != nullptr) _rewards->removeFromParent();
    _rewards = engine::Node::create();
    _panel->addChild(_rewards, 2);
    worldmap::placeRewards(_rewards, info, size.width - s(kRight), size.height - s(kRewardBelowTop));
    const int state = _task->getState();
    // Colours the body again because a refresh may bring a task in another state than the one the
    // panel was created for.
    if (engine::Node* body = _panel->getChildByTag(UiUtil::kPanelBodyTag)) body->setColor(state == kCollected ? kDoneColor : kRowColor);

    if (_action != nullptr) _action->removeFromParent();
    // Neither pointer owns its node, so both are cleared once the node is removed. For a
    // collectable task they point at the same button, and a stale _receive would be handed out by
    // getReceiveButton.
    _action = nullptr;
    _receive = nullptr;
    // Centres the button from the right and bottom margins: unscaled, x is 730 - 23 - 69 = 638 and
    // y is 22 + 23.5 = 45.5. If creation fails, _action stays null.
    const auto button = [&](const char* caption, const engine::Color3B& color, bool receive) {
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)), color,
                                               worldmap::text(caption), -1);
        if (b == nullptr) return;
        b->setPosition(size.width - s(kRight) - s(kButtonW) / 2, s(kBottom) + s(kButtonH) / 2);
        b->addTouchEndedListener([this, receive](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            if (receive) {
                receiveTouch();
            } else {
                showMeTouch();
            }
        });
        _panel->addChild(b, 3);
        _action = b;
        if (receive) _receive = b;
    };
    const auto status = [&](const char* key) {
        engine::Label* l = worldmap::bmLabel(worldmap::text(key), 17, worldmap::kDarkText);
        l->setAnchorPoint(engine::Vec2(1, 0));
        l->setPosition(size.width - s(kRight), s(kBottom));
        _panel->addChild(l, 3);
        _action = l;
    };
    if (state == 0) {
        // An unfinished task offers the show-me button only when its guide value is 1 or more;
        // otherwise there is just a status text.
        if (info->getGuide() >= 1) {
            button("TXT_SHOW_ME", worldmap::kBlue, false);
        } else {
            status("TXT_BASE_UNFINISHED");
        }
    } else if (state == 1) {
        button("TXT_BASE_RECEIVE1", worldmap::kGreen, true);
    } else if (state == kCollected) {
        status("TXT_YOU_HAVE_RECEIVED_REWARDS");
    }
}

void ChangeCell::showMeTouch() {
    // Without a listener the touch does nothing.
    if (_listener) _listener(this, 0);
}

void ChangeCell::receiveTouch() {
    if (_listener) _listener(this, 1);
}

std::string ChangeCell::getTargetStr() const {
    const ZQTaskInfo* info = _task != nullptr ? _task->getTaskInfo() : nullptr;
    if (info == nullptr || myAccount == nullptr) return {};
    std::string text = worldmap::text(info->getTarget());
    const int v = info->getTargetvalue();
    const int id = info->getTargetid();
    switch (info->getTargettype()) {
        case kResearchTarget: {
            const std::string name = myAccount->getTargetTypeForName(kResearchTarget, id);
            // The placeholders change roles with the value: below 1 the name goes into <$1>, from
            // 1 on the level goes into <$1> and the name into <$2>.
            if (v < 1) return replaced(text, "<$1>", name);
            ResearchManager* research = myAccount->getPResearchManager();
            const ZQResearchLevel* level =
                research != nullptr ? ResearchManager::getZQResearchLevelForRlid(research->getResearchLevelVector(), v) : nullptr;
            // A level row that does not exist shows level 0.
            text = replaced(text, "<$1>", std::to_string(level != nullptr ? level->getLevel() : 0));
            return replaced(text, "<$2>", name);
        }
        case kQuestTarget: {
            QuestManager* quests = myAccount->getPQuestManager();
            const ZQUserQuest* quest = quests != nullptr ? quests->getUserQuestForQiid(id) : nullptr;
            // Prefers the id from the quest's info and falls back to the one on the quest itself;
            // -1 stands for no quest.
            const int cpid = quest == nullptr ? -1 : quest->getQuestInfo() != nullptr ? quest->getQuestInfo()->getCpid() : quest->getCpid();
            const GameData::Island* island = ScDataManager::getInstance()->getIsLandByCpid(cpid);
            // Without an island the placeholders are still replaced, with an empty name and 0, so
            // no raw marker shows.
            if (island == nullptr) return replaced(replaced(text, "<$1>", ""), "<$2>", "0");
            const auto at = std::find(island->quest.begin(), island->quest.end(), id);
            // Turns the index into a position counted from 1: with quests 301, 305, 309 and id 305
            // the index is 1 and the text shows 2. An id not in the list shows 0.
            const int position = at == island->quest.end() ? 0 : static_cast<int>(at - island->quest.begin()) + 1;
            return replaced(replaced(text, "<$1>", worldmap::text(island->name)), "<$2>", std::to_string(position));
        }
        case kBuildingTarget:
            return replaced(replaced(text, "<$1>", myAccount->getTargetTypeForName(kBuildingTarget, id)), "<$2>", std::to_string(v));
        // Other target types show their text unchanged, with no placeholder filled.
        default:
            return text;
    }
}
