// PetAnnounceInfo: an announcement's detail window: title, end countdown, the scrollable text and the go button.
#pragma once

#include "UI/BaseWindow.h"

class ZQAnnounce;

/**
 * The announcement is retained: the manager may drop it while the window is open. The go
 * button (when the announcement leads somewhere) opens the shop for a shop announcement and
 * closes the window; after the end it only says so. Main thread only.
 */
class PetAnnounceInfo : public BaseWindow {
public:
    static constexpr const char* kName = "PetAnnounceInfo";
    static constexpr int kRunningTag = 5;
    static constexpr int kEndedTag = 15;
    /** A new autoreleased window, not yet shown; null for a null announcement or when the layout fails. */
    static PetAnnounceInfo* createObject(ZQAnnounce* announce);
    ZQAnnounce* getAnnounce() const { return _announce; }

    /** Opens the shop with every class and that goods class chosen. */
    static void openShop(int goodsClass);
    /** The shop announcements' target name. */
    static bool leadsToShop(const ZQAnnounce* announce);

    void btnClickCallBack(engine::Ref* sender);
    void timeUpdate(float dt);

protected:
    PetAnnounceInfo() = default;
    ~PetAnnounceInfo() override;

private:
    bool initwithobject(ZQAnnounce* announce);
    std::string endText() const;

    ZQAnnounce* _announce = nullptr;
};
