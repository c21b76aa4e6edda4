// KingDomUi: the kingdom window of a member; so far a named window titled "TXT_BASE_KINGDOMS" with tag 612 that keeps its record.
#pragma once

#include "UI/BaseWindow.h"

class ZQGuildInfo;

/** The tabs come with the member window's work; this window carries its name, tag and the record it was opened for. */
class KingDomUi : public BaseWindow {
public:
    static constexpr const char* kName = "KingDomUi";
    static constexpr int kTag = 612;
    /** A new autoreleased window for `record` (retained while the window lives; null allowed), or null. */
    static KingDomUi* createKingDomUi(ZQGuildInfo* record);

    ZQGuildInfo* getGuildInfo() const { return _record; }

protected:
    KingDomUi() = default;
    ~KingDomUi() override;

private:
    ZQGuildInfo* _record = nullptr;
};
