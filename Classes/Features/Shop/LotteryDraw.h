// LotteryDraw: what the lottery tree and its treasure hunt share: the lottery type rows, the draw request and the reading of its answer.
#pragma once

#include <string>

#include "Foundation/GameDataItems.h"

#include "Foundation/Shorthands.h"
#include "user_guestbook.pb.h"

class CMessage;
class MessageRequest;
class MessageRequestDelegate;

namespace lottery {

using TypeRow = GameData::s_lotteryType::LotteryType;

constexpr int kDrawRequestId = 326709;
constexpr int kDrawReplyId = 391987;
constexpr int kResourceResult = 1000;
constexpr int kItemResult = 3000;
constexpr int kPetResult = 4000;
constexpr const char* kNewPetNotice = "new_pet_add_scene";
constexpr const char* kBadgeNotice = "airchangenum";

/** The lottery type row of a door (0 to 2), or null when the table does not hold it. */
const TypeRow* typeRow(int door);

/** The shared shorthands, also by this namespace's name. */
using ::text;

/**
 * Shows the wait overlay and sends one draw [uid, ltid, free ? 1 : 0] through a new request
 * that reports to `delegate` and waits for kDrawReplyId. The caller owns the request.
 */
MessageRequest* sendDraw(MessageRequestDelegate* delegate, int ltid, bool free);

/**
 * Reads a draw answer [skipped u32][mUserPets block][mUserLottery block] and applies it: each
 * won pet of a known species form joins the player's pets and kNewPetNotice goes out with its
 * upid; resource results (1000) of a resource type and item results (3000) of a catalogued
 * item are added; a result the catalogue lacks is left out of `results`, other kinds are kept
 * unapplied. A block that the frame does not hold, or whose counts disagree, gives no rows.
 * False (nothing applied, `results` empty) for a message of another id or none.
 */
bool applyAnswer(CMessage* answer, GUEST::mUserLottery& results);
/**
 * A draw's answer as both lottery windows take it: the wait overlay goes, the answer is applied
 * into `results`, and `held`, when it is that request, is let go and cleared. True when applied.
 */
bool takeAnswer(MessageRequest* request, MessageRequest*& held, GUEST::mUserLottery& results);

/** The badge refresh after a draw: kBadgeNotice with 1, then with 2. */
void postBadges();

/** The analytics event of a draw on a door: "Treasure_Hunt" + (door + 1) with {"gems": gems}. */
void logDraw(int door, int gems);

/** True when the player holds less of `paymode` than `price`. */
bool isShort(int paymode, int price);

}  // namespace lottery
