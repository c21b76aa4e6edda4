// PetPartnerManeger: another player's information window; so far a named window that keeps whose it is.
#pragma once

#include "UI/BaseWindow.h"

class ZQAccount;

/** The player's data and pets come with the other-players work; this window keeps the uid it
 *  shows, given directly or read from an account already held. Main thread only. */
class PetPartnerManeger : public BaseWindow {
public:
    static constexpr const char* kName = "PetPartnerManeger";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetPartnerManeger* createInfo(int uid);
    /** The same for an account already held; null without one. */
    static PetPartnerManeger* createInfo(ZQAccount* account);
    int getUid() const { return _uid; }

protected:
    PetPartnerManeger() = default;
    ~PetPartnerManeger() override = default;

private:
    int _uid = 0;
};
