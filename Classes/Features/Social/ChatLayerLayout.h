// ChatLayerLayout: the chat window's numbers, colours, keys and the small lookups its two source files share.
#pragma once

#include <string>
#include <vector>

#include "Features/Social/ChatData.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "UI/BaseWindow.h"
#include "UI/ClewFont.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "engine/base/Types.h"
#include "engine/text/Label.h"

/** Only the chat window's own files include this. */
namespace chat_layer {

// Layout numbers, in reference-screen units.
inline constexpr float kEnteringSpinnerAbove = 20.f;
inline constexpr int kEnteringSpinnerSize = 48;
inline constexpr float kEnteringLabelBelow = 30.f;
inline constexpr float kHeaderX = 13.f;
inline constexpr float kHeaderBelowTop = 36.f;
inline constexpr float kTipGap = 20.f;
inline constexpr float kPanelNarrower = 24.f;
inline constexpr float kPanelHeight = 76.f;
// The sizes and points here are inline, so both source files that include this header share one
// object per name; a plain const at namespace scope would give each file its own copy.
inline const engine::Size kChannelButtonSize(50.f, 48.f);
inline const engine::Vec2 kChannelButtonAt(30.f, 10.f);
inline constexpr float kIconSide = 24.f;
inline const engine::Size kBoxSize(600.f, 44.f);
inline const engine::Vec2 kBoxAt(86.f, 14.f);
inline const engine::Size kSendButtonSize(138.f, 47.f);
inline constexpr float kSendButtonRight = 62.f;
inline constexpr float kSendButtonY = 14.f;
inline constexpr int kBoxFont = 30;
inline constexpr int kBoxTextFont = 22;
inline constexpr float kBoxLineWidth = 790.f;
inline constexpr float kBoxLineWidthWithName = 770.f;
inline constexpr float kListWidth = 895.f;
inline constexpr float kListHeight = 466.f;
inline constexpr float kListY = 80.f;
inline constexpr int kListZ = 2;
inline constexpr float kHeaderSpinnerX = 447.f;
inline constexpr float kHeaderSpinnerY = 36.f;
inline constexpr int kHeaderSpinnerSize = 40;
inline constexpr float kTestAreaBottom = 76.f;
inline constexpr float kPullThreshold = 100.f;
inline constexpr float kPullLabelAbove = 30.f;
inline const engine::Vec2 kChannelMenuAt(30.f, 64.f);
inline constexpr int kMenuZ = 20;
inline constexpr float kMenuFarDrop = 200.f;
inline constexpr float kMenuNearDrop = 22.f;
inline constexpr float kNameTagX = 92.f;
inline constexpr float kNameTagY = 36.f;
inline constexpr float kNameTagGap = 4.f;
inline constexpr float kNameTagNarrow = 2.f;
inline constexpr std::size_t kNameDropBytes = 3;
inline constexpr std::size_t kPrivateNameBytes = 2;
inline constexpr float kFailAbove = 60.f;
inline constexpr float kRetryDelay = 3.f;
inline constexpr const char* kRetryKey = "chatRetry";
inline constexpr float kTouchesBackDelay = 1.f;
inline constexpr float kRefreshSeconds = 1.f;
inline constexpr int kMutedState = 3;
inline constexpr float kSmallFont = 17.f;
inline constexpr float kHeaderFont = 20.f;

inline constexpr engine::Color3B kWhite(255, 255, 255);
inline constexpr engine::Color3B kGreyText(102, 102, 102);
inline constexpr engine::Color3B kPanelColour(241, 206, 141);
inline constexpr engine::Color3B kBlue(90, 170, 197);
inline constexpr engine::Color3B kGreen(126, 210, 34);
inline constexpr engine::Color3B kBoxText(51, 51, 51);
inline constexpr engine::Color3B kUnavailable(183, 184, 174);
inline constexpr engine::Color3B kCover(120, 120, 120);
inline constexpr engine::Color3B kOrange(242, 146, 40);
inline constexpr engine::Color3B kRed(255, 0, 0);
inline constexpr engine::Color3B kFailColour(173, 51, 51);
inline constexpr const char* kChannelIcon = "icon_ranking_global.png";
inline constexpr const char* kBoxFrame = "9sprites_editbox01_background.png";
inline constexpr const char* kSystemFontName = "Arial-BoldMT";
inline constexpr const char* kSayFunction = "FUNCTION_CHAT_SAY";
inline constexpr const char* kVisitFunction = "FUNCTION_VISIT_TOWN";
inline constexpr const char* kFriendFunction = "FUNCTION_ADD_FRIENDS";
// These three are lookup keys, not room numbers. knownRoom passes the default one through global()
// to get the number itself.
inline constexpr const char* kDefaultRoomKey = "GLOBAL_CHAT_ROOM_DEFAULT_RMID";
inline constexpr const char* kKingdomRoomKey = "GLOBAL_CHAT_ROOM_KINGDOM_RMID";
inline constexpr const char* kPrivateRoomKey = "GLOBAL_CHAT_ROOM_PRIVATE_RMID";

inline engine::Label* bmLabel(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, size, colour);
}

// Gives null when there is no account or no function manager yet. The result can go straight into
// isShown or isLocked, since both accept null.
inline ZQUserGameFunction* userFunction(const char* key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

// A function shows only when its definition exists and its show value is exactly 1; 0, 2 or a
// missing definition all hide it. The lock state plays no part, so a shown function can still be
// locked.
inline bool isShown(const ZQUserGameFunction* function) {
    return function != nullptr && function->getGameFunction() != nullptr && function->getGameFunction()->getShow() == 1;
}

// State 0 is the one open state, and any other value locks. A null function counts as locked, so a
// feature stays closed while the account data is absent.
inline bool isLocked(const ZQUserGameFunction* function) { return function == nullptr || function->getState() != 0; }

// False also covers a missing account or friend manager, so a false answer does not prove that the
// player is a stranger.
inline bool isFriend(int uid) {
    FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    return friends != nullptr && friends->isFriend(uid);
}

// Follows the same rule as isFriend: without an account or guild manager the answer is false, as
// it is for a player who has joined no guild.
inline bool inKingdom() {
    GuildInfoManager* guild = myAccount != nullptr ? myAccount->getPGuildInfoManager() : nullptr;
    return guild != nullptr && guild->isJoinGuild();
}

/** The room, when it is one with a chat-room row; else the default room. */
inline int knownRoom(int rmid) {
    // The sign test comes first, so zero and negative numbers skip the table lookup. A positive
    // number passes only if it has a row: 7 comes back as 7 when row 7 exists, and otherwise the
    // default room is returned.
    if (rmid > 0 && ScDataManager::getInstance()->getChatRoomByRmid(rmid) != nullptr) return rmid;
    // The default is returned as configured, without a check that it has a chat-room row of its
    // own.
    return global(kDefaultRoomKey);
}

// Works in two steps: the language key from the settings, then the room number listed for that
// key. The number is not passed through knownRoom, so a caller that wants the fallback has to do
// that.
inline int languageRoom() {
    ScDataManager* keeper = ScDataManager::getInstance();
    return keeper->getLanguageRmidByLgkey(keeper->getSettingScLanguageKey());
}

// Takes the string by value, so the caller's copy keeps its case. Only ASCII letters change; the
// bytes of multi-byte UTF-8 characters lie outside A to Z and pass through intact.
inline std::string lowered(std::string value) {
    for (char& c : value) {
        // Shifts by the distance between the two alphabets: 'Q' is 81, so 81 - 65 + 97 gives 113,
        // which is 'q'.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return value;
}

/** Puts `front` before the rows, in its order. */
inline void prepend(std::vector<ChatData*>& rows, const std::vector<ChatData*>& front) {
    // Only pointers are copied, so ownership of the lines does not move and duplicates are kept.
    // With front {a, b} and rows {c, d} the result is {a, b, c, d}.
    std::vector<ChatData*> joined;
    joined.reserve(front.size() + rows.size());
    for (ChatData* line : front) joined.push_back(line);
    for (ChatData* line : rows) joined.push_back(line);
    // The swap gives the caller's vector the joined storage, and the old storage is freed on
    // return. Iterators and references into rows from before the call are invalid afterwards,
    // while the ChatData pointers stay usable.
    rows.swap(joined);
}

// Accepts null, so the result of a window's create call can be passed in without a check.
inline void showCentred(BaseWindow* window) {
    if (window != nullptr) window->addAtSceneCenter(true, true);
}

}  // namespace chat_layer
