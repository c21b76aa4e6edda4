// UserLists: how the game server's user-list messages fill an account, shared by the login and the visit loading.
#pragma once

class CMessage;
class ZQAccount;
class ZQFriend;
namespace FUNCTION {
class mUserFriends_userFriends;
}

/**
 * Each function reads one list body from the message's cursor, which stands after the body's
 * leading word, and applies it to `account`. Every read is checked: a body whose counts do not
 * fit the frame applies nothing, a body that stops parsing applies the rows read before the
 * fault, and rows whose ids the catalogue lacks are skipped. Main thread only.
 */
namespace UserLists {

/** 391688: [server time][mUserInfo]. Sets the clock offset, re-filters the clock-dependent
 *  lists, then fills the player's values with `uid` as the account's uid; then initAd. */
void applyUserInfo(ZQAccount& account, CMessage& m, int uid);
/** 391704: [server time][mUserInfo][mPlayerGuildType]; never `state` or `newuser`. */
void applyVisitUserInfo(ZQAccount& account, CMessage& m);
/** 391689 / 391705: [mUserCount], then the energy catch-up. */
void applyUserCount(ZQAccount& account, CMessage& m);
/** The energy gained since the count's `chickentime`; skipped when GLOBAL_CHICKEN_ADDMODE is 0 or below, and
 *  for a count whose time the energy was already caught up from since the server last sent it. */
void catchUpEnergy(ZQAccount& account);
/** 391690 / 391706: [mUserIsland][mUserBuilding]; with `fixedBuilding`, then building -1000 (row 2183) at (1, 1). */
void applyIslandsAndBuildings(ZQAccount& account, CMessage& m, bool fixedBuilding);
/** 391691 / 391707: [mUserPets], replacing the owned pets. */
void applyPets(ZQAccount& account, CMessage& m);
/** 391692: [mUserResearch]. */
void applyResearch(ZQAccount& account, CMessage& m);
/** 391693: [mUserItem]; then the purchase manager exists. */
void applyItems(ZQAccount& account, CMessage& m);
/** 391694 / 391708: [mUserPartner]. */
void applyPartners(ZQAccount& account, CMessage& m);
/** 391695 / 391709: [mUserAchievement]; `reset` clears the receive flags first. */
void applyAchievements(ZQAccount& account, CMessage& m, bool reset);
/** 391696: [mUserTask]. */
void applyTasks(ZQAccount& account, CMessage& m);
/** 391697 / 391710: [mUserChapter]; `reset` empties the chapter list first. */
void applyChapters(ZQAccount& account, CMessage& m, bool reset);
/** 391698: [mUserQuest]. */
void applyQuests(ZQAccount& account, CMessage& m);
/** 391699: [mUserEvent]. */
void applyEvents(ZQAccount& account, CMessage& m);
/** 391700: [mUserFunction]. */
void applyFunctions(ZQAccount& account, CMessage& m);
/** 391701: [mUserGoods]; drops goods whose end time has passed and whose cooldown is above ten days. */
void applyGoods(ZQAccount& account, CMessage& m);
/** 391702 / 391711: [mUserSay]; `reset` empties every saying first. */
void applySays(ZQAccount& account, CMessage& m, bool reset);
/** 391703: [n][n][JSON text]: the running breeding. Any text but {"love":{...}} changes nothing. */
void applyLoveQueue(ZQAccount& account, CMessage& m);
/** 391712: [mUserNewFlag]. */
void applyNewFlag(ZQAccount& account, CMessage& m);
/** 391713: [has guild][mGuildInfoList][member type]; has guild below 1 reads nothing more. */
void applyGuild(ZQAccount& account, CMessage& m);
/** 391720: [mUserActivityCount][mUserActivityGoals]. */
void applyActivities(ZQAccount& account, CMessage& m);
/** 392967: [current rank][yesterday's rank]. */
void applyArenaRank(ZQAccount& account, CMessage& m);
/** 392195 of a visit: [energy][mUserFriends]: the visited player's friends, names as received. */
void applyVisitFriends(ZQAccount& account, CMessage& m);

/** One row of a friend list as a new record the caller owns; its name Base64-decoded or as received. */
ZQFriend* makeFriend(const FUNCTION::mUserFriends_userFriends& row, bool base64Name);

}  // namespace UserLists
