// OperationSceneServerLogic: the academy's research requests and the answers to them.
#include "Net/OperationSceneServerLogic.h"

#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ResearchManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"

#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include "user_loading.pb.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>

namespace {

// Starts, finishes and acknowledges academy research, queueing each request and updating the local
// records in the same call. requestResearchInfo takes the price and materials and marks the record
// as running; a research without a duration goes straight on to requestFinishResearchInfo. That
// method resets or levels up the record, grants the item reward and sets off the tutorial and
// guide reactions. The answers are parsed and dropped, because the model already holds the
// outcome.
constexpr int kResearch = 326657;
constexpr int kFinishResearch = 326658;
constexpr int kResearchState = 326659;
constexpr int kBuyResearchQueue = 326669;

constexpr int kResearchAnswer = 391937;
constexpr int kFinishResearchAnswer = 391938;
constexpr int kBuyResearchQueueAnswer = 391948;

constexpr int kGems = 1001;
constexpr int kItemReward = 3000;
constexpr int kTutorialState = 9;

// Sums are made in 64 bits and brought back here, so a result that is too large stops at the limit
// instead of wrapping: 3000000000 becomes 2147483647.
int clampedInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// One factor is widened before the multiplication; widening the finished product would come after
// an int overflow.
int64_t product(int a, int b) { return static_cast<int64_t>(a) * b; }

/** Runs `call` on the tutorial script manager of the account alive then, in a later frame. */
template <class Call>
void laterOnNoviceScript(Call call) {
    // The call is captured by value and the account is looked up only when the work runs, so a
    // logout or account change in between cannot leave a stale manager behind.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([call] {
        if (NoviceScriptManager* script = myAccount ? myAccount->getPNoviceScriptManager() : nullptr) call(*script);
    });
}

/** The tutorial's and the feature guides' reactions to a finished research. */
void researchFinishedCues(int riid) {
    if (myAccount->getState() != kTutorialState) {
        GuideScriptManager* guide = myAccount->getPGuideScriptManager();
        const int step = myAccount->getNewuser();
        // A running guide script comes first: the step and research pairs below are considered
        // only when none is running.
        if (guide && guide->isRunScript()) {
            // Each of these steps advances only for its own research: at step 106 finishing 8111
            // leads to 107, while finishing 8106 changes nothing.
            guide->runScript(1020050);
        } else if (step == 106 && riid == 8111) {
            myAccount->setNewuser(107, true, true);
            laterOnNoviceScript([](NoviceScriptManager& s) { s.setScriptIndex(101660); });
        } else if (step == 103 && riid == 8106) {
            myAccount->setNewuser(104, true, true);
            laterOnNoviceScript([](NoviceScriptManager& s) { s.setScriptIndex(102070); });
        } else if (step == 114 && riid == 8108) {
            myAccount->setNewuser(115, true, true);
        }
    } else if (myAccount->getNewuser() == 14) {
        // requestResearchInfo sets step 14 when the tutorial's research starts. Finishing it moves
        // to 15 at once, while the script runs in a later frame.
        myAccount->setNewuser(15, true, true);
        laterOnNoviceScript([](NoviceScriptManager& s) { s.runScript(101340); });
    }
}

/** Moves the finished record to its next level (a levelled research) and returns the units researched. */
int completeRecord(ResearchManager& research, ZQResearchInfoLevel* record, ZQResearchInfoLevel* next) {
    record->setState(0);
    record->setFinishtime(0);
    // The batch size must be taken before it is reset to 1, because the caller multiplies the
    // reward by it.
    const int units = record->getAcademyNum();
    record->setAcademyNum(1);
    const ZQResearchInfo* info = next ? next->getResearchInfo() : nullptr;
    // A research that is not levelled, or has no next row, ends here and keeps its level row and
    // rlid.
    if (!info || info->getUpgrade() != 1) {
        record->setIsAcademyMaxLevel(false);
        return units;
    }
    const ZQResearchLevel* current = record->getResearchLevel();
    // A record without an rlid or a level row counts as level 0, so the search below starts from
    // the bottom.
    const int level = record->getRlid() != 0 && current ? current->getLevel() : 0;
    ZQResearchLevel* following =
        ResearchManager::getZQResearchLevelForNextLevel(research.getResearchLevelVector(), info->getRiid(), level);
    const ZQResearchLevel* top = research.getZQResearchLevelForMaxLevel(record->getRiid());
    // The level being reached is compared with the highest one by rlid. Without a highest level
    // the flag is false.
    record->setIsAcademyMaxLevel(top && next->getRlid() == top->getRlid());
    // When no following level is found, the record keeps its present row and rlid.
    if (following) {
        record->setResearchLevel(following);
        record->setRlid(following->getRlid());
    }
    return units;
}

}  // namespace

// --- requests --------------------------------------------------------------------------------

void OperationSceneServerLogic::requestResearchInfo(int riid, int count) {
    // Queued before the local lookups, so a missing account or next level stops only the
    // prediction, not the request.
    Request(kResearch).add(riid).add(count).queue();
    PluginFlurryManager::getInstance()->logEvent("ResearchItem",
                                                 std::map<std::string, std::string>{{"riid", std::to_string(riid)}});
    ResearchManager* research = myAccount ? myAccount->getPResearchManager() : nullptr;
    ZQResearchInfoLevel* record = research ? research->getResearchInfoLevelForRiid(riid) : nullptr;
    ZQResearchInfoLevel* next = research ? research->getZQResearchInfoLevelForNextLevel(record) : nullptr;
    if (!next) return;
    if (const ZQResearchLevel* row = next->getResearchLevel()) {
        const int type = row->getPaymode();
        // The price is for one unit: with 1000 in stock, a price of 20 and a count of 3, 940
        // remain.
        myAccount->setResourceValue(type,
                                    clampedInt(myAccount->getResourceValue(type) - product(row->getPrice(), count)));
        if (ZQUserCount* counts = myAccount->getUserCount()) {
            // Rises by one for each start, however many units are researched.
            counts->setLDailyresearch(clampedInt(static_cast<int64_t>(counts->getLDailyresearch()) + 1));
        }
        const std::pair<int, int> materials[] = {{row->getStuff1id(), row->getStuff1value()},
                                                 {row->getStuff2id(), row->getStuff2value()},
                                                 {row->getStuff3id(), row->getStuff3value()}};
        ItemManager* items = myAccount->getItemManager();
        for (const auto& [id, value] : materials) {
            // A value of 0 or less marks an unused material slot. A value of 2 with a count of 3
            // removes 6.
            if (value > 0 && items) items->removeUserItem(id, clampedInt(product(value, count)));
        }
        // completeRecord reads this number back at the end to work out how many rewards are due.
        record->setAcademyNum(count);
        record->setState(1);
        StageReporter::report("research " + std::to_string(riid) + " started, " +
                              std::to_string(product(row->getResearchtime(), count)) + " s");
        if (row->getResearchtime() != 0) {
            // The finish time is absolute and covers the whole batch: starting at 1000 with 60
            // seconds a unit and 5 units gives 1300.
            record->setFinishtime(clampedInt(now() + product(row->getResearchtime(), count)));
        } else {
            // With no duration the research ends within this call. The zeros mean it was not
            // hastened and costs no gems.
            requestFinishResearchInfo(record->getRiid(), 0, 0);
        }
    }
    // Reached only when a next level was found, because of the early return above.
    if (myAccount->getState() == kTutorialState && myAccount->getNewuser() == 13) myAccount->setNewuser(14, true, true);
    postNow("NPC_UPGRADE_BUILD_TIPS");
}

void OperationSceneServerLogic::requestFinishResearchInfo(int riid, int early, int gems) {
    Request(kFinishResearch).add(riid).add(early).add(gems).queue();
    if (!myAccount) return;
    StageReporter::report("research " + std::to_string(riid) + " finished" +
                          (early != 0 ? " early for " + std::to_string(gems) + " gems" : std::string()));
    // Widened before the sign is changed, since negating the smallest int would overflow. A price
    // of 10 gives a change of -10, and an ordinary finish passes 0.
    myAccount->setChangeResourceValue(kGems, clampedInt(-static_cast<int64_t>(gems)));
    ResearchManager* research = myAccount->getPResearchManager();
    ZQResearchInfoLevel* record = research ? research->getResearchInfoLevelForRiid(riid) : nullptr;
    engine::NotificationCenter::getInstance()->postNotification("RESEARCH_ITEM_OK", record);
    if (record) {
        // Held: the notification's observers may replace the records.
        record->retain();
        // Looked up while the record still carries its old level; completeRecord may move it on in
        // the next step.
        ZQResearchInfoLevel* next = research->getZQResearchInfoLevelForNextLevel(record);
        const int units = completeRecord(*research, record, next);
        // Read after completeRecord, so a levelled research is rewarded by the row it has just
        // moved to. A value of 2 and a batch of 3 units add 6 items.
        const ZQResearchLevel* row = record->getResearchLevel();
        ItemManager* items = myAccount->getItemManager();
        if (row && row->getGet1type() == kItemReward && items) {
            items->addUserItem(row->getGet1id(), clampedInt(product(row->getGet1value(), units)));
        }
        record->release();
    }
    // Only a research that ran its time posts this; one finished early for gems does not.
    if (early == 0) postLater("FinishResearch");
    postNow("NPC_RESEARCH_TIPS");
    // researchFinishedCues uses myAccount without a test of its own, so the account is tested
    // here, after the events above.
    if (!myAccount) return;
    researchFinishedCues(riid);
    if (TaskManager* tasks = myAccount->getPTaskManager()) tasks->getOtherTask();
    postNow("airchangenum", 4);
    postNow("airchangenum", 2);
    postNow("airchangenum", 5);
    postNow("NPC_UPGRADE_BUILD_TIPS");
}

void OperationSceneServerLogic::requestResearchInfoState(int riid) {
    ResearchManager* research = myAccount ? myAccount->getPResearchManager() : nullptr;
    ZQResearchInfoLevel* record = research ? research->getResearchInfoLevelForRiid(riid) : nullptr;
    // The request goes out only while the mark is set. Clearing it on the next line makes a second
    // call do nothing.
    if (!record || record->getNew() <= 0) return;
    record->setNew(0);
    Request(kResearchState).add(riid).queue();
    postLater("airchangenum", 3);
}

void OperationSceneServerLogic::requestBuyResearchQueue(int gems, int queues) {
    Request(kBuyResearchQueue).add(queues).queue();
    if (!myAccount) return;
    myAccount->setGems(clampedInt(static_cast<int64_t>(myAccount->getGems()) - gems));
    // The argument is the new total of queues, not the number added, while the gem price is worked
    // out by the caller.
    myAccount->setResearchqueue(queues);
}

// --- answers ---------------------------------------------------------------------------------

void OperationSceneServerLogic::addResearchRoutes(RouteTable& table) {
    // Each answer gets a handler although none of them changes the model.
    table[kResearchAnswer] = &OperationSceneServerLogic::dealMessageUserResearch;
    table[kFinishResearchAnswer] = &OperationSceneServerLogic::dealMessageFinishResearch;
    table[kBuyResearchQueueAnswer] = &OperationSceneServerLogic::dealMessageBuyResearchQueue;
}

void OperationSceneServerLogic::dealMessageUserResearch(CMessage* message) {
    // The body is parsed into a local message that is thrown away: the request has already updated
    // the record.
    LOADING::mUserResearch discarded;
    message->GetProto(discarded);
}

void OperationSceneServerLogic::dealMessageFinishResearch(CMessage* message) {
    LOADING::mUserResearch discarded;
    message->GetProto(discarded);
}

void OperationSceneServerLogic::dealMessageBuyResearchQueue(CMessage* message) { message->GetLong(); }
