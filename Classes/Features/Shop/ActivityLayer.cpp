// ActivityLayer: choosing the promotions, their cards and what a tap opens.
#include "Features/Shop/ActivityLayer.h"

#include <string>

#include "Features/Shop/PetActivityInfo.h"
#include "Foundation/Shorthands.h"
#include "Model/ActivityManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"

// --- the card ---------------------------------------------------------------------------------

std::string PetActivityCell::endText(const ZQActivity* activity) {
    // A first-purchase offer reads as lasting forever whatever its end time; the others show the
    // seconds left from now, formatted as a time.
    return text("TXT_BASE_END_TIME") + ": " +
           (activity->getIsfirstbuy() == 1 ? text("TXT_BASE_FOREVER")
                                           : UiUtil::timeStringFromSecond(activity->getEndtime() - now(), 1));
}

bool PetActivityCell::initNewCell(ZQActivity* activity) {
    hold(activity);
    if (activity_lists::layoutCard(this, activity->getTitle(), activity->getSubtitle()) == nullptr) return false;
    // No countdown is added once the end is reached, and this holds for the "forever" text too,
    // since it goes into the same label.
    if (activity->getEndtime() - now() > 0) activity_lists::addCountdown(this, endText(activity));
    return true;
}

// --- the layer --------------------------------------------------------------------------------

ActivityLayer* ActivityLayer::createActivityLayer() { return make<ActivityLayer>(); }

std::vector<ZQActivity*> ActivityLayer::promotions() {
    std::vector<ZQActivity*> out;
    // A manager can only come from an account, so passing the null check below also makes the
    // later use of myAccount valid.
    ActivityManager* manager = myAccount != nullptr ? myAccount->getPActivityManager() : nullptr;
    if (manager == nullptr) return out;
    // The time is read once, so all activities are judged at the same moment.
    const int t = now();
    const int paid = myAccount->getHaspaid();
    const std::vector<ZQActivity*> running = manager->getActivityVector();
    // Both ends count as running: an activity from 100 to 200 is offered at 100 and at 200, but
    // not at 201.
    auto offered = [t](const ZQActivity* a, int firstBuy) {
        return a->getShowinoperation() == 1 && a->getIsfirstbuy() == firstBuy && a->getStarttime() <= t &&
               t <= a->getEndtime();
    };
    for (ZQActivity* a : running) {
        if (!offered(a, 1)) continue;
        // With 0 every running first-purchase offer passes; with 1 only those for which the
        // manager's goal check holds; any other value passes none and leads to the ordinary
        // activities.
        if (paid == 0 || (paid == 1 && manager->isActivityGoalsReceive(a->getActid()))) out.push_back(a);
    }
    // The two kinds are never mixed: a single first-purchase offer is enough to keep the ordinary
    // activities out.
    if (!out.empty()) return out;
    for (ZQActivity* a : running) {
        if (offered(a, 0)) out.push_back(a);
    }
    return out;
}

void ActivityLayer::doClickThing(int index) {
    // Negative values are ruled out before the cast to an unsigned type.
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return;
    if (PetActivityInfo* info = PetActivityInfo::createObject(_list[static_cast<size_t>(index)])) {
        info->addAtSceneCenter(true, true);
    }
}
