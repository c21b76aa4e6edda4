// AirBubblesManager: first displays, recounts, quest tips, the "new" marker and acknowledgements.
#include "UI/AirBubblesManager.h"

#include <iterator>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/AchievementManager.h"
#include "Model/FriendManager.h"
#include "Model/ItemManager.h"
#include "Model/MessageManager.h"
#include "Model/ResearchManager.h"
#include "Model/Seams.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "UI/ButtonNormal.h"
#include "UI/SceneFileFactory.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// Holds the reference that getInstance creates with new. It is null before first use and again
// after removeIntance, so a later getInstance builds a fresh manager with an empty registry.
AirBubblesManager* s_instance = nullptr;
// Constructors and destructors keep these two tallies. As each run() ends in delete this, a tally
// returns to its earlier value once the worker has finished.
int s_liveShows = 0;
int s_liveLogics = 0;

constexpr const char* kNewMarkFrame = "icon_new_add_item.png";
constexpr float kNewMarkSide = 16.f;
constexpr float kNewMarkInset = 2.f;
constexpr int kNewMarkZ = 5;

// A null button gives null, so callers can pass the result of getButton straight in.
engine::Node* badgeOf(engine::Node* button) {
    return button != nullptr ? button->getChildByTag(AirBubblesManager::kBadgeTag) : nullptr;
}

// The badge may be destroyed by the second call, so callers must not touch it afterwards.
void removeBadge(engine::Node* badge) {
    badge->removeAllChildren();
    badge->removeFromParent();
}

}  // namespace

// --- the workers -----------------------------------------------------------------------------

AirBubblesShow::AirBubblesShow() {
    ++s_liveShows;
}
AirBubblesShow::~AirBubblesShow() {
    --s_liveShows;
}
int AirBubblesShow::liveCount() {
    return s_liveShows;
}

// The worker must come from new and must not be used after this call. The work is synchronous: the
// badge is drawn before run returns.
void AirBubblesShow::run(int type) {
    engine::Node* button = getShowNode();
    const engine::Node* badge = badgeOf(button);
    // A visible badge counts as already displayed and is left alone. A hidden one does not block
    // the work, which lets showHeadMark turn on a mark that is waiting invisibly on the button.
    const bool skip = button == nullptr || !button->isVisible() || (badge != nullptr && badge->isVisible());
    auto* normal = dynamic_cast<ButtonNormal*>(button);
    if (!skip && myAccount != nullptr) {
        switch (type) {
            case AirShowFriends:
                if (normal) normal->setNumber(AirBubblesManager::friendsCount());
                break;
            case AirShowPets:
                break;
            case AirShowBag:
            case AirShowAcademy: {
                // Zero leaves the button untouched here, whereas changeAir passes zero on so that
                // an old number is replaced.
                const int n =
                    type == AirShowBag ? AirBubblesManager::newItemCount() : AirBubblesManager::newResearchCount();
                if (normal && n != 0) normal->setNumber(n);
                break;
            }
            case AirShowTask:
                if (normal) AirBubblesManager::receiveTaskOn(button);
                break;
            case AirShowHead:
                if (normal) AirBubblesManager::showHeadMark(button);
                break;
            // AirShowArena ends up here, as does any value outside the enum; AirShowPets has its
            // own empty case and logs nothing.
            default:
                engine::logLine("没有需要处理的");
                break;
        }
    }
    delete this;  // on every path, the early ones included
}

AirBubblesLogic::AirBubblesLogic() {
    ++s_liveLogics;
}
AirBubblesLogic::~AirBubblesLogic() {
    --s_liveLogics;
}
int AirBubblesLogic::liveCount() {
    return s_liveLogics;
}

// The badge goes at once, without waiting for an answer to the request. A null button only skips
// the removal, and an unset request hook only skips the sending.
void AirBubblesLogic::run(int kind, int id, engine::Node* button) {
    if (engine::Node* badge = badgeOf(button)) removeBadge(badge);
    if (const auto& request = seams().requestRemoveNewAir) request(kind, id);
    delete this;
}

// --- counts ----------------------------------------------------------------------------------

int AirBubblesManager::friendsCount() {
    // Counts can be asked for before an account is loaded; the answer is then 0 rather than a
    // crash.
    if (myAccount == nullptr || myAccount->getPFriendManager() == nullptr) return 0;
    const FriendManager* friends = myAccount->getPFriendManager();
    return FriendManager::getNewCount(friends->getFriendVector()) +
           FriendManager::getNewCount(friends->getFriendApplyVector());
}

int AirBubblesManager::newItemCount() {
    if (myAccount == nullptr || myAccount->getItemManager() == nullptr) return 0;
    int n = 0;
    for (const ZQUserItem* item : myAccount->getItemManager()->getUserItemVector()) {
        // The test is stricter than the one for research: an item whose new value is 2 is not
        // counted, while a research record with 2 is.
        if (item != nullptr && item->getNew() == 1 && item->getValue() > 0) ++n;
    }
    return n;
}

int AirBubblesManager::newResearchCount() {
    if (myAccount == nullptr || myAccount->getPResearchManager() == nullptr) return 0;
    int n = 0;
    for (const ZQResearchInfoLevel* record : myAccount->getPResearchManager()->getResearchInfoLevelVector()) {
        if (record != nullptr && record->getNew() > 0) ++n;
    }
    return n;
}

// Only switches a child that is already on the button; it creates none, so a button without a
// tag-1002 child stays as it is.
void AirBubblesManager::showHeadMark(engine::Node* button) {
    engine::Node* mark = badgeOf(button);
    if (mark == nullptr || myAccount == nullptr || myAccount->getPAchievementManager() == nullptr) return;
    mark->setVisible(myAccount->getPAchievementManager()->isReceive());
}

// Reuses the badge if the button has one, else builds it, then picks the animation from the task
// counts. Repeated calls therefore never stack a second badge.
void AirBubblesManager::receiveTaskOn(engine::Node* button) {
    if (button == nullptr || dynamic_cast<ButtonNormal*>(button) == nullptr || myAccount == nullptr) return;
    TaskManager* tasks = myAccount->getPTaskManager();
    if (tasks == nullptr) return;
    const int collectable = tasks->getAllReceiveNum();
    const int open = tasks->getAllNot();
    engine::Node* tips = badgeOf(button);
    if (tips == nullptr) {
        tips = SceneFileFactory::createNode(kQuestTipsFile);
        if (tips == nullptr) return;  // a missing scene file leaves the badge out
        const float scale = ScaleFactor::getInstance()->scale;
        tips->setScale(scale);
        const engine::Size size = tips->getContentSize();
        // Puts the middle of the scaled badge half its size in from the lower right corner. With a
        // button 100 wide, a badge of 40 by 20 and scale 0.5, that is x = 100 - 10 = 90 and y = 5.
        tips->setPosition(button->getContentSize().width - size.width / 2 * scale, size.height / 2 * scale);
        button->addChild(tips, 0, kBadgeTag);
    }
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(tips->getUserObject())) {
        // Collectable tasks win over open ones: with 2 collectable and 5 open, "finish" plays, not
        // "new".
        if (collectable > 0) {
            timeline->runAnimationsForSequenceNamed("finish");
        } else if (open > 0) {
            timeline->runAnimationsForSequenceNamed("new");
        }
    }
    // With nothing to collect and nothing open, the badge goes, even one built a moment ago. This
    // stays last because tips may be gone afterwards.
    if (collectable <= 0 && open <= 0) removeBadge(tips);
}

// --- the manager -----------------------------------------------------------------------------

AirBubblesManager* AirBubblesManager::getInstance() {
    if (s_instance == nullptr) s_instance = new AirBubblesManager();
    return s_instance;
}

AirBubblesManager* AirBubblesManager::peekInstance() {
    return s_instance;
}

// The pointer is cleared before the teardown, so peekInstance cannot hand out a manager that is
// being destroyed. The release gives up the reference from new.
void AirBubblesManager::removeIntance() {
    AirBubblesManager* old = s_instance;
    s_instance = nullptr;
    if (old == nullptr) return;
    old->clearData();
    old->release();
}

AirBubblesManager::AirBubblesManager() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AirBubblesManager::changeAir), kChangeNotification, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AirBubblesManager::postAddNews), kAddNewNotification, nullptr);
}

AirBubblesManager::~AirBubblesManager() {
    // Uses peekInstance and checks for null, as the centre may already be gone when the manager is
    // destroyed.
    if (engine::NotificationCenter* centre = engine::NotificationCenter::peekInstance())
        centre->removeAllObservers(this);
}

// To register a rebuilt button for the same type, call forgetButton or clearData first; otherwise
// the old pointer stays. The map does not retain the node.
void AirBubblesManager::saveButton(int type, engine::Node* button) {
    if (button == nullptr || _buttons.count(type) != 0) return;
    _buttons[type] = button;
}

engine::Node* AirBubblesManager::getButton(int type) const {
    const auto it = _buttons.find(type);
    return it != _buttons.end() ? it->second : nullptr;
}

// The worker draws on the button passed in, even when saveButton kept an earlier one for this
// type. Later recounts go to the registered button.
void AirBubblesManager::showScript(int type, engine::Node* button) {
    saveButton(type, button);
    auto* worker = new AirBubblesShow();
    worker->setShowNode(button);
    worker->run(type);
}

// An unregistered type gives the worker a null button, and it then deletes itself without drawing.
void AirBubblesManager::updataAirNum(int type) {
    auto* worker = new AirBubblesShow();
    worker->setShowNode(getButton(type));
    worker->run(type);
}

void AirBubblesManager::runScript(int kind, int id, engine::Node* button) {
    (new AirBubblesLogic())->run(kind, id, button);
}

void AirBubblesManager::receiveTask() {
    receiveTaskOn(getButton(AirShowTask));
}

// Compares pointers without following them, and walks the whole map because one button may be
// stored under several types. erase returns the next valid iterator, which keeps the loop sound.
void AirBubblesManager::forgetButton(const engine::Node* button) {
    for (auto it = _buttons.begin(); it != _buttons.end();) {
        it = it->second == button ? _buttons.erase(it) : std::next(it);
    }
}

// Badges already on the buttons stay, and the manager goes on observing; only the lookup is
// emptied.
void AirBubblesManager::clearData() {
    _buttons.clear();
    ++_clearCount;
}

// Expects a boxed category number and ignores other objects. Unlike AirBubblesShow::run, it does
// not stop at a visible badge, so numbers on screen are replaced.
void AirBubblesManager::changeAir(engine::Ref* object) {
    const auto* boxed = dynamic_cast<engine::Integer*>(object);
    if (boxed == nullptr) return;
    const int type = boxed->getValue();
    engine::Node* button = getButton(type);
    auto* normal = dynamic_cast<ButtonNormal*>(button);
    if (normal == nullptr || myAccount == nullptr) return;
    switch (type) {
        case AirShowFriends: {
            const MessageManager* mail = myAccount->getPMessageManager();
            // Unread mail is added only here, not in the first display. With 2 new friends, 1 new
            // request and 4 unread messages, the first display shows 3 and this recount 7.
            normal->setNumber(friendsCount() + (mail != nullptr ? mail->getMessageNotReadCount() : 0));
            normal->createAction();
            break;
        }
        case AirShowBag:
        case AirShowAcademy:
            normal->setNumber(type == AirShowBag ? newItemCount() : newResearchCount());
            normal->createAction();
            break;
        case AirShowTask:
            receiveTask();
            break;
        case AirShowHead:
            showHeadMark(normal);
            break;
        default:
            break;
    }
}

void AirBubblesManager::postAddNews(engine::Ref* object) {
    const auto* boxed = dynamic_cast<engine::Integer*>(object);
    // Only a boxed 0, the value of AirShowFriends, is handled.
    if (boxed == nullptr || boxed->getValue() != 0) return;
    auto* button = dynamic_cast<ButtonNormal*>(getButton(AirShowFriends));
    // The mark shares kBadgeTag with the other badges, so one is enough, and runScript can later
    // find and remove it by that tag.
    if (button == nullptr || badgeOf(button) != nullptr) return;
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(kNewMarkFrame);
    if (mark == nullptr) return;
    ScaleFactor::setScaleNumber(mark, s(kNewMarkSide));
    const engine::Size size = button->getContentSize();
    // Sets the mark just inside the upper right corner: for a button of 100 by 80 and an inset of
    // 2 after scaling, at (98, 78).
    mark->setPosition(size.width - s(kNewMarkInset), size.height - s(kNewMarkInset));
    button->addChild(mark, kNewMarkZ, kBadgeTag);
}
