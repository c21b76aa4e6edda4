// JavaBridge: the names of every message, selector group and key the game speaks over the message bridge.
#pragma once

#include <string>
#include <utility>
#include <vector>

/**
 * The game's vocabulary of the message bridge to the Java side, in one place so that senders,
 * selectors and tests cannot drift apart. Outgoing messages are fire-and-forget; incoming ones
 * reach the selectors registered with NDKHelper::AddSelector in a later frame.
 */
namespace JavaBridge {

// ---- outgoing messages and their keys ----
inline constexpr const char* kCtoJava = "CtoJava";
inline constexpr const char* kToBeCalled = "to_be_called";
inline constexpr const char* kFlurryCall = "FlurryCall";
inline constexpr const char* kHelpshiftCall = "HelpshiftCall";
inline constexpr const char* kIdleTimerDisabled = "idleTimerDisabled";
inline constexpr const char* kReqProductIds = "reqProductIds";
inline constexpr const char* kProductIds = "productIds";
inline constexpr const char* kFacebookLogin = "facebookLogin";
inline constexpr const char* kFacebookLogout = "facebookLogout";
inline constexpr const char* kInviteFriend = "inviteFriend";

// ---- incoming: selector groups, message names and the keys read ----
inline constexpr const char* kGroupLogo = "HelloWorldSelectors";
inline constexpr const char* kOsCall = "osCall";
inline constexpr const char* kGroupLoading = "GameLoadingScene";
inline constexpr const char* kDownXAPK = "downXAPK";
inline constexpr const char* kDownXAPKSuc = "downXAPK_SUC";
inline constexpr const char* kChannelLoginCall = "channelLogin_Call";
inline constexpr const char* kGroupAdManager = "AdManager";
inline constexpr const char* kAdLookOver = "adLookOver";
inline constexpr const char* kGroupOperationScene = "OperationScene";
inline constexpr const char* kNoticeRun = "noticeRun";
inline constexpr const char* kGroupPetInfoAccount = "PetInfoAccount";
inline constexpr const char* kLoginOK = "LoginOK";
inline constexpr const char* kGroupIOSiAP = "IOSiAP";
inline constexpr const char* kCallBuyState = "callBuyState";
inline constexpr const char* kCallProductInfo = "callProductInfo";
inline constexpr const char* kCallUnOrder = "callUnOrder";
inline constexpr const char* kCallBuySuc = "callBuySuc";

/**
 * Sends `name` with a dictionary of the given text values, in the order given; with no
 * values the dictionary is still sent (empty). Main thread only.
 */
void sendWithTexts(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts);

/** Asks the Java side to call back with the message `toBeCalled` ("CtoJava" with "to_be_called"). */
void sendCtoJava(const std::string& toBeCalled);

} // namespace JavaBridge
