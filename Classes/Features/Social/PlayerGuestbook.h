// PlayerGuestbook: another player's card (avatar, level, name, tamed pets, VIP level, kingdom and title) above that player's guest book.
#pragma once

#include <memory>

#include "Features/Social/GuestBookWindow.h"

class ButtonNormal;
class PlayerInfo;
class SelectButton;

/**
 * Sends the profile and the first page once it has slid in and builds the card once both have
 * arrived, in either order, never for a uid of 0 or less. The viewer writes when the owner's
 * permission allows it (0 everyone, 1 friends, 2 nobody); a written entry is added in front
 * locally, without asking again. Main thread only.
 */
class PlayerGuestbook : public GuestBookWindow {
public:
    static constexpr int kTag = 80013;
    static constexpr int kListHeight = 360;

    /** A new autoreleased window of that player's book; null when it cannot be set up. */
    static PlayerGuestbook* createPlayerUser(int uid);
    virtual bool initWithplayer(int uid);

    void finishMessage(MessageRequest* request) override;
    void windowMoveOver() override;
    void windowClose(BaseWindow* window) override;
    /** The write button: the dialog, or a refusal by the owner's permission. */
    void touchAddGuest();

    int getUid() const { return _targetUid; }
    const PlayerInfo* getProfile() const { return _profile.get(); }
    int getTamedCount() const { return _tamedCount; }
    const Entries& getEntries() const { return _entries; }
    engine::Node* getCard() const { return _card; }
    MessageRequest* getProfileRequest() const { return _profileRequest; }

protected:
    PlayerGuestbook();
    ~PlayerGuestbook() override;

    Entries& activeEntries() override { return _entries; }
    int ownerUid() const override { return _targetUid; }
    int pageFilter() const override { return guest_book::kEveryEntry; }
    float listHeight() const override { return static_cast<float>(kListHeight); }
    bool opensMenu(const GuestBookInfoData& entry) const override;
    std::string tooltipKey() const override { return "TXT_GUESTBOOK_PRIVATE_SEE_TIPS1"; }

private:
    void requestData();
    void createCont();
    void addEntries(GuestBookPage page);

    int _targetUid = 0;
    std::unique_ptr<PlayerInfo> _profile;
    int _tamedCount = 0;
    int _replyCount = 0;
    Entries _entries;
    MessageRequest* _profileRequest = nullptr;
    engine::Node* _card = nullptr;
};
