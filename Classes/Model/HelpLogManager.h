// HelpLogManager: the help log of the island, ranked by how much each helper did.
#pragma once

#include <vector>

#include "Model/ZQHelpLog.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it, with an empty log. It owns the records of its list.
 * Main thread only.
 */
class HelpLogManager : public engine::Ref {
public:
    HelpLogManager() = default;
    ~HelpLogManager() override;
    HelpLogManager(const HelpLogManager&) = delete;
    HelpLogManager& operator=(const HelpLogManager&) = delete;

    /** A copy of the list; its pointers stay valid until the list is replaced. */
    virtual std::vector<ZQHelpLog*> getUserHelpLogVector() const { return _helpLogs; }
    /** Takes ownership of the list (null entries dropped); records of the old one that it does not hold are released. */
    virtual void setUserHelpLogVector(std::vector<ZQHelpLog*> logs);

    /**
     * Sorts by feedvalue + watervalue, largest first (equal sums in no fixed order), then sets
     * each entry's rsort to its position from 1. Null entries are dropped first.
     */
    static void sortHelp(std::vector<ZQHelpLog*>& logs);
    /** Whether a helped more than b (feed plus water, without overflow). */
    static bool compareHelpCommand(const ZQHelpLog* a, const ZQHelpLog* b);

private:
    std::vector<ZQHelpLog*> _helpLogs;
};
