// OperationUILayer: the notification observers that keep the display current, and the notices it shows for them.
#include "Scene/Town/Hud/OperationUILayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>

#include "Features/Building/AcadmyMainUI.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Features/Social/ChatClewFont.h"
#include "Features/Social/ChatData.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserCount.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/HeadSprite.h"
#include "UI/LabelProgressLayer.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

namespace {

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kInfo{170, 249, 255};
// Building type looked up by onOpenLoveTree to find the player's own tree.
constexpr int kHeartTreeType = 2033;

// Indexes into _bars, so the order here must match the order in which that array is filled. Each
// handler checks its slot for null before using it.
enum Bar { kFood, kCoins, kHearts, kEnergy, kGems, kWork };

// Gives texts such as "3/5". Two 32-bit ints take at most 11 characters each, so with the slash
// and the terminator 24 of the 32 bytes are enough.
std::string ratio(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", a, b);
    return text;
}

}  // namespace

// The position of a name is its link to a handler: registerObservers pairs entry i here with entry
// i of its own table. A name that is added, removed or moved needs the same change there. The list
// is built once, on the first call, and shared by reference.
const std::vector<const char*>& OperationUILayer::observedNotifications() {
    static const std::vector<const char*> names = {
        "account_gems",        "account_food",          "account_energy",
        "account_heart",       "account_gcoin",         "account_shield",
        "account_food_time",   "account_userName",      "account_currentWorkqueue",
        "UI_Quest_invite",     "chat_meassage_new",     "account_game_function",
        "GUIDE_OPER_ACADEME_WINDOWS", "change_photo",   "update_exp",
        "switch_layer",        "update_vip",            "RESEARCH_ITEM_OK",
        "OPEN_TASK_POPUP",     "OPEN_MYPET_POPUP",      "OPEN_FRIEND_POPUP",
        "OPEN_LOVE_TREE_POPUP", "OPEN_ARENA_POPUP",     "OPEN_POCKET_POPUP",
        "addNotiUpdataRunking", "ALL_PET_ATTACK_UP",    "UPDATE_ACTIVITY_BUTTON"};
    return names;
}

void OperationUILayer::registerObservers() {
    using Handler = void (OperationUILayer::*)(engine::Ref*);
    // Same order as observedNotifications(): the seventh entry, for instance,
    // updataFoodsTimeLabel, answers the seventh name, "account_food_time".
    static const Handler handlers[] = {
        &OperationUILayer::onAccountGems,        &OperationUILayer::onAccountFood,
        &OperationUILayer::onAccountEnergy,      &OperationUILayer::onAccountHeart,
        &OperationUILayer::onAccountGcoin,       &OperationUILayer::onAccountShield,
        &OperationUILayer::updataFoodsTimeLabel, &OperationUILayer::onAccountUserName,
        &OperationUILayer::onAccountWorkqueue,   &OperationUILayer::onQuestInvite,
        &OperationUILayer::upUaDaSay,            &OperationUILayer::onGameFunction,
        &OperationUILayer::onAcademeWindow,      &OperationUILayer::onChangePhoto,
        &OperationUILayer::onUpdateExp,          &OperationUILayer::onSwitchLayer,
        &OperationUILayer::onUpdateVip,          &OperationUILayer::onResearchOk,
        &OperationUILayer::onOpenTask,           &OperationUILayer::onOpenMyPet,
        &OperationUILayer::onOpenFriend,         &OperationUILayer::onOpenLoveTree,
        &OperationUILayer::onOpenArena,          &OperationUILayer::onOpenPocket,
        &OperationUILayer::onUpdateRanking,      &OperationUILayer::examinePetUp,
        &OperationUILayer::updateActivityButton};
    // Guards the length of the handler table. The list of names is built at run time and is not
    // covered by the check, so both tables and this number have to be changed together.
    static_assert(std::size(handlers) == 27, "one handler per observed notification");
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    const std::vector<const char*>& names = observedNotifications();
    // The loop is bounded by the names, so the handler table must have an entry for each of them.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The cast turns a pointer to a member of this class into the centre's general selector
        // type. That holds because the observer passed along is this same layer.
        centre->addObserver(this, static_cast<engine::SEL_CallFuncO>(handlers[i]), names[i], nullptr);
    }
    _observing = true;
}

// --- the bars --------------------------------------------------------------------------------

void OperationUILayer::onAccountGems(engine::Ref* /*ignored*/) {
    if (_bars[kGems] != nullptr && myAccount != nullptr) _bars[kGems]->resetCurrentCount(myAccount->getGems());
}

void OperationUILayer::onAccountFood(engine::Ref* /*ignored*/) {
    if (_bars[kFood] == nullptr || myAccount == nullptr) return;
    // The maximum is set to 0 before the count, so no earlier maximum is in place when the new
    // amount arrives. Hearts and coins follow the same order.
    _bars[kFood]->setMaxCount(0);
    _bars[kFood]->resetCurrentCount(myAccount->getFood());
}

void OperationUILayer::onAccountEnergy(engine::Ref* /*ignored*/) {
    LabelProgressLayer* bar = _bars[kEnergy];
    if (bar == nullptr || myAccount == nullptr) return;
    // Energy is shown against a limit, unlike food, so the maximum goes in first, then the count,
    // then the progress is reset. The text comes last: 40 of 120 reads "40/120".
    bar->setMaxCount(myAccount->getMaxChicken());
    bar->setCurrentCount(myAccount->getChicken());
    bar->resetProgress();
    bar->setBodyText(ratio(myAccount->getChicken(), myAccount->getMaxChicken()));
}

void OperationUILayer::onAccountHeart(engine::Ref* /*ignored*/) {
    if (_bars[kHearts] == nullptr || myAccount == nullptr) return;
    _bars[kHearts]->setMaxCount(0);
    _bars[kHearts]->resetCurrentCount(myAccount->getHeart());
}

void OperationUILayer::onAccountGcoin(engine::Ref* /*ignored*/) {
    if (_bars[kCoins] == nullptr || myAccount == nullptr) return;
    _bars[kCoins]->setMaxCount(0);
    _bars[kCoins]->resetCurrentCount(myAccount->getGcoin());
}

// The shield button is never built, so there is no countdown to refresh.
void OperationUILayer::onAccountShield(engine::Ref* /*ignored*/) {}

void OperationUILayer::onAccountUserName(engine::Ref* /*ignored*/) {
    if (_nameLabel != nullptr && myAccount != nullptr) _nameLabel->setString(myAccount->getUsername());
}

void OperationUILayer::onAccountWorkqueue(engine::Ref* /*ignored*/) {
    if (_bars[kWork] == nullptr || myAccount == nullptr) return;
    // The free queues are read once, so the bar's count and its text agree. With two of three
    // queues free the text is "2/3".
    const int free = freeWorkQueues();
    _bars[kWork]->setCurrentCount(free);
    _bars[kWork]->setBodyText(ratio(free, myAccount->getWorkqueue()));
}

// --- notices ---------------------------------------------------------------------------------

void OperationUILayer::onQuestInvite(engine::Ref* value) {
    // The payload is an untyped Ref. The cast gives null both for a missing payload and for one of
    // another type, and either is ignored.
    auto* code = dynamic_cast<engine::Integer*>(value);
    if (code == nullptr) return;
    // While the invite window is open it gets the result code under a second notification and no
    // toast is shown. The name "Queat_Invite" is spelled this way on purpose of matching: it must
    // equal the listener's string exactly.
    if (WindowManager::getInstance()->getWindowByTag(kInviteWindowTag) != nullptr) {
        engine::NotificationCenter::getInstance()->postNotification("Queat_Invite",
                                                                    engine::Integer::create(code->getValue()));
        return;
    }
    // Code 0 announces the reward; every other value counts as an error and shows in red.
    if (code->getValue() != 0) {
        toast(text("TXT_INVITATION_CODE_ERROR_TIPS"), kRed);
    } else {
        toast(text("TXT_YOU_HAVE_RECEIVED_REWARDS"), kInfo);
    }
}

// The line stays its poster's: the ticker copies the texts, so nothing here keeps or frees it.
void OperationUILayer::upUaDaSay(engine::Ref* line) {
    auto* chat = dynamic_cast<ChatData*>(line);
    if (chat == nullptr || chat->getChattext().empty()) return;
    // The name is handed over with its colon, so a sender "Ann" becomes "Ann:".
    ChatClewFont::getInstance()->createChatFont(chat->getUsername() + ":", chat->getChattext(), this, false);
}

void OperationUILayer::onResearchOk(engine::Ref* record) {
    auto* research = dynamic_cast<ZQResearchInfoLevel*>(record);
    ZQResearchInfo* info = research != nullptr ? research->getResearchInfo() : nullptr;
    if (info == nullptr || info->getName().empty()) return;
    // The local string hides the function of the same name, even in its own initialiser, so the
    // global one has to be called with the leading colons.
    std::string text = ::text("TXT_RESEARCH_FINISHED_TIPS");
    const std::string name = ::text(info->getName());
    const std::string marker = "<$1>";
    // The search resumes behind the inserted name, so a name that itself held the marker could not
    // loop forever. With "<$1> is done" and "Iron" the text becomes "Iron is done" and the next
    // search starts at index 4.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + name.size())) {
        text.replace(at, marker.size(), name);
    }
    ClewFont::getInstance()->addClewFontIcon(info->getIcon(), text, kInfo);
}

// --- buttons and windows ------------------------------------------------------------------------

void OperationUILayer::onGameFunction(engine::Ref* gfid) {
    auto* id = dynamic_cast<engine::Integer*>(gfid);
    if (id == nullptr) return;
    // Each listed function id builds its one button while the layer is already up. Ids without a
    // case are ignored.
    switch (id->getValue()) {
    case 6001: createMapButton(); break;
    case 6002: createArenaButton(); break;
    case 6004: createRankButton(); break;
    case 6005: createFriendButton(); break;
    case 6013: createAllPetsButton(); break;
    case 6020: createAcadmyButton(); break;
    default: break;
    }
}

void OperationUILayer::onAcademeWindow(engine::Ref* riid) {
    auto* id = dynamic_cast<engine::Integer*>(riid);
    if (id == nullptr) return;
    if (_delegate != nullptr) _delegate->windowOpen();
    AcadmyMainUI* academy = AcadmyMainUI::create(id->getValue());
    if (academy == nullptr) return;
    // The delegate and the close callback are set before the window enters the scene, so both are
    // in place from its first moment there.
    academy->delegate = _delegate;
    // The lambda captures nothing, so the window can outlast this layer without holding a dangling
    // pointer to it.
    academy->closeCallBack = [](BaseWindow*) { academyClosed(); };
    academy->addAtSceneCenter(false, false);
    academy->autoPropsUi(id->getValue());
}

void OperationUILayer::onChangePhoto(engine::Ref* /*ignored*/) {
    if (myAccount == nullptr || _headButton == nullptr) return;
    const std::string uid = std::to_string(myAccount->getUid());
    // The cached head is dropped before the sprite is refreshed; the other way round, the refresh
    // could pick up the old photo again.
    HeadSpriteCache::getInstance()->removeHeadInfoDataByUid(uid);
    if (auto* avatar = dynamic_cast<HeadSprite*>(_headButton->getChildByTag(kAvatarTag))) {
        avatar->updateHeadByUidByRemove(uid);
    }
}

void OperationUILayer::onUpdateExp(engine::Ref* /*ignored*/) {
    if (myAccount == nullptr) return;
    if (_levelLabel != nullptr) UiUtil::UpdateLevelNode(_levelLabel, myAccount->getExp());
    const int level = myAccount->getLevel();
    // Only a rise counts. Going from level 7 to 9 in one notice plays a single animation and
    // stores 9; an equal or lower level changes nothing.
    if (_playerLevel < level) {
        // The field moves first, so a second notice for the same gain plays nothing.
        _playerLevel = level;
        upLevelAnimation();
    }
}

void OperationUILayer::onUpdateVip(engine::Ref* /*ignored*/) { createUpdataNameLevelWithAccount(nullptr); }

// These notices run the same methods as a touch on the matching button, so a window opened from
// elsewhere passes through the same steps and checks.
void OperationUILayer::onOpenTask(engine::Ref* /*ignored*/) { touchTaskButton(); }
void OperationUILayer::onOpenMyPet(engine::Ref* /*ignored*/) { touchMyPetsButton(); }
void OperationUILayer::onOpenFriend(engine::Ref* /*ignored*/) { touchFriendButton(); }
void OperationUILayer::onOpenArena(engine::Ref* /*ignored*/) { touchArenaButton(); }
void OperationUILayer::onOpenPocket(engine::Ref* /*ignored*/) { touchPocketButton(); }

void OperationUILayer::onOpenLoveTree(engine::Ref* /*ignored*/) {
    if (myAccount == nullptr || myAccount->getPBuildManager() == nullptr) return;
    // A player who does not own the tree gets null here, and then neither the delegate is told nor
    // a window opened.
    ZQUserBuilding* tree = myAccount->getPBuildManager()->getAllUserBuildForBtid(kHeartTreeType);
    if (tree == nullptr) return;
    if (_delegate != nullptr) _delegate->windowOpen();
    HeartTreeUI* window = HeartTreeUI::createHeartTreeUI(tree);
    if (window == nullptr) return;
    window->delegate = _delegate;
    window->addAtSceneCenter(true, true);
}

void OperationUILayer::onUpdateRanking(engine::Ref* /*ignored*/) { refreshRankBadge(); }

void OperationUILayer::refreshRankBadge() {
    if (_rankButton == nullptr || myAccount == nullptr || myAccount->getUserCount() == nullptr) return;
    const ZQUserCount* counts = myAccount->getUserCount();
    // The cast on the first operand makes both additions run in long long, so large counters
    // cannot overflow an int. The clamp then brings the sum back into range: 2, 0 and 3 give 5, a
    // negative sum gives 0, and anything above INT_MAX gives INT_MAX.
    const long long sum = static_cast<long long>(counts->getNewBubbleData("ranka")) + counts->getNewBubbleData("rankh") +
                          counts->getNewBubbleData("rankk");
    _rankButton->setNumber(static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}
