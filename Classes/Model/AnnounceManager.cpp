// AnnounceManager: filtering and sorting the announcement table, and the one-per-second expiry.
#include "Model/AnnounceManager.h"

#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQOwnedList.h"

namespace {

// Keeps a sorted list of the announcements that are current. init rebuilds it from the table, and
// updateAnnounce then only takes records away, so one whose window opens later appears only after
// another init or through a list passed to setAnnounceScVector.
constexpr int kStateOff = 1;

}  // namespace

AnnounceManager::AnnounceManager() { init(); }

AnnounceManager::~AnnounceManager() { releaseAll(); }

void AnnounceManager::releaseAll() { owned_list::releaseAll(_announces); }

void AnnounceManager::setAnnounceScVector(std::vector<ZQAnnounce*> announces) {
    owned_list::replace(_announces, std::move(announces));
}

void AnnounceManager::init() {
    releaseAll();
    const int now = TimeManager::getInstance()->getCurrentTime();
    for (const auto& row : ScDataManager::getInstance()->getAnnounce().announce) {
        auto* announce = new ZQAnnounce(row);
        // With a window of 100 to 200, a now of 101 or 199 keeps the row, while 100 and 200 drop
        // it; the fresh record is then released at once, as no list holds it.
        if (announce->getState() != kStateOff && announce->getStarttime() < now && now < announce->getEndtime()) {
            _announces.push_back(announce);
        } else {
            announce->release();
        }
    }
    sortAnnounce(_announces);
}

void AnnounceManager::updateAnnounce(int now) {
    auto it = std::find_if(_announces.begin(), _announces.end(), [now](const ZQAnnounce* a) {
        return !a || a->getState() == kStateOff || a->getStarttime() >= now || now >= a->getEndtime();
    });
    if (it == _announces.end()) return;
    // The pointer is read before the erase, which invalidates the iterator. Two records expiring
    // together leave on two successive calls, the front one first.
    ZQAnnounce* leaving = *it;
    _announces.erase(it);
    if (leaving) leaving->release();
}

void AnnounceManager::sortAnnounce(std::vector<ZQAnnounce*>& announces) {
    std::sort(announces.begin(), announces.end(), compareAnnounceSort);
}

bool AnnounceManager::compareAnnounceSort(const ZQAnnounce* a, const ZQAnnounce* b) {
    if (a->getSort() != b->getSort()) return a->getSort() > b->getSort();
    return a->getEndtime() < b->getEndtime();
}
