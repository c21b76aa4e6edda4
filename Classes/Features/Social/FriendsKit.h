// FriendsKit: what the friend rows, the player menu and the friends tab share: colours, scaled lengths, texts, toasts, the unlock records and the meet-new-friends panel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "engine/base/Types.h"

class ZQUserGameFunction;
namespace engine {
class Label;
class Node;
}  // namespace engine

namespace friends {

inline constexpr engine::Color3B kBlue{90, 170, 197};
inline constexpr engine::Color3B kGreen{126, 210, 34};
inline constexpr engine::Color3B kGrey{143, 143, 143};
inline constexpr engine::Color3B kLocked{183, 184, 174};
inline constexpr engine::Color3B kOrange{242, 146, 40};
inline constexpr engine::Color3B kRed{255, 0, 0};
inline constexpr engine::Color3B kSent{170, 249, 255};
inline constexpr engine::Color3B kDark{51, 51, 51};
inline constexpr engine::Color3B kMuted{102, 102, 102};

/** The tag of the social window that holds the friends tab. */
inline constexpr int kSocialWindowTag = 8002;

/** The shared shorthands, also by this namespace's name. */
using ::s;
using ::text;
using ::toast;
/** A label in the plain bitmap font. */
engine::Label* plainLabel(const std::string& value, float size, const engine::Color3B& colour);
/**
 * A tab's wait marks at z: the spinner at its centre and, with `withLabel`, "TXT_GET_DATA_WAIT_TIPS"
 * below it; each made only when missing.
 */
void showWaiting(engine::Node* tab, engine::Node*& spinner, engine::Label*& label, bool withLabel, int z);
/** Takes the wait marks away and clears their pointers. */
void clearWaiting(engine::Node*& spinner, engine::Label*& label);
/** The player's unlock record of a function key, or null (also without an account). */
ZQUserGameFunction* functionRecord(const std::string& key);
/** The orange toast of a locked function's localized unlock condition; nothing without a catalogue row. */
void lockedToast(const ZQUserGameFunction* record);
/**
 * The add-friend choice of a player menu: nothing without the "FUNCTION_ADD_FRIENDS" record;
 * while it is locked, its unlock condition in orange when the catalogue shows it; otherwise
 * sendFriendRequest. True when the request went out.
 */
bool befriend(int uid);
/** At the friend limit only the limit tip; else the request to `uid` and its "TXT_ADD_FRIEND_TIPS". True when sent. */
bool sendFriendRequest(int uid);

/**
 * The meet-new-friends panel (643 x 124 scaled): the invitation, "or", and the chat-room and
 * travel buttons. The chat room closes the social window and starts the guide to the chat
 * button; travel does the same with the guide to taming when visiting is open, and otherwise
 * tells its unlock condition.
 */
engine::Node* createMeetFriendsPanel();

}  // namespace friends

namespace friends {

/**
 * The failure text "TXT_GET_DATA_FAILED" (17, (173, 51, 51)) centred at `at` in `parent`; a touch
 * that begins on it runs `retry` and then removes it. The listener passes touches on.
 */
engine::Label* addRetryText(engine::Node* parent, const engine::Vec2& at, int z, std::function<void()> retry);

/**
 * Moves each row by `by` in `seconds` and then runs `done`, timed by `owner`, not by a row: a row
 * that a scroll or a reload recycles stops its own actions, and its motion's end with them. The
 * owner's actions end with the owner. Without rows `done` runs at once.
 */
void moveRowsThen(engine::Node* owner, const std::vector<engine::Node*>& rows, float seconds, const engine::Vec2& by,
                  std::function<void()> done);

}  // namespace friends
