// AnnounceManager: the announcements whose window holds the server time, in list order, expiring one per second.
#pragma once

#include <vector>

#include "Model/ZQAnnounce.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it; the list is built from the table when it is made.
 * It owns the records of its list and releases each as it leaves. Returned vectors are
 * copies whose pointers stay valid until the record leaves the list. Main thread only.
 */
class AnnounceManager : public engine::Ref {
public:
    /** Builds the list (init). */
    AnnounceManager();
    ~AnnounceManager() override;
    AnnounceManager(const AnnounceManager&) = delete;
    AnnounceManager& operator=(const AnnounceManager&) = delete;

    virtual std::vector<ZQAnnounce*> getAnnounceScVector() const { return _announces; }
    /** Takes ownership of the list (null entries dropped); records of the old one that it does not hold are released. */
    virtual void setAnnounceScVector(std::vector<ZQAnnounce*> announces);

    /**
     * Replaces the list by the table's rows that are switched on (state not 1) and whose window
     * holds the server's now with both ends excluded, sorted. A row whose window ends before it
     * starts is never kept.
     */
    void init();
    /**
     * init again with the server's now. For the login stream to call once the server clock
     * is set: the list made with the account used the device clock.
     */
    void refilterByServerTime() { init(); }
    /** The account's one-second update: the first record that is off or outside its window at `now` leaves; at most one per call. */
    void updateAnnounce(int now);
    static void sortAnnounce(std::vector<ZQAnnounce*>& announces);
    /** Higher sort first; equal sorts: the earlier endtime first. */
    static bool compareAnnounceSort(const ZQAnnounce* a, const ZQAnnounce* b);

private:
    void releaseAll();

    std::vector<ZQAnnounce*> _announces;
};
