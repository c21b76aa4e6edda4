// KingDomUi: the kingdom window of a member: its tab bar, the details and member requests, and the choice between the tabs and the no-kingdom window.
#pragma once

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

#include <memory>

class EditKingDomNode;
class GuildLogsNode;
class GuildMembersNode;
class KingdomNode;
class LoadingSprite;
class ZQGuildInfo;
namespace GUILD {
class mViewGuildInfo;
}
namespace engine {
class Label;
}

/**
 * Tag 612. It asks for the details and the member list once it has slid in and decides on the
 * second answer; pages are built on first choice and then only shown and refreshed. It owns the
 * details the pages and the member store point at, so they live exactly as long as the window.
 * Main thread only.
 */
class KingDomUi : public BaseWindow, public TableDelegate, public MessageRequestDelegate, public WinddowDelegate {
public:
    static constexpr const char* kName = "KingDomUi";
    static constexpr int kTag = 612;
    static constexpr int kDetailsRequest = 327435;
    static constexpr int kDetailsReply = 392715;
    static constexpr int kMembersRequest = 327443;
    static constexpr int kMembersReply = 392723;
    static constexpr const char* kDonateHint = "DanateGems_Arrow";
    static constexpr const char* kDonateHintShown = "DanateGems_ArrowSprite";
    static constexpr const char* kRetryName = "retryLabel";

    /** A new autoreleased window for `record` (retained while the window lives; null allowed), or null. */
    static KingDomUi* createKingDomUi(ZQGuildInfo* record);
    /** The open window, or null. */
    static KingDomUi* m_instance;

    /** The settings page in place of the information tab (true), or the information tab again. */
    void setFirst1Show(bool show);

    void tableIndex(TableUi* bar) override;
    void windowMoveOver() override;
    void windowClose(BaseWindow* /*window*/) override {}
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;
    /** The kingdom-full dialog's way to the donate button. */
    void donateHint(engine::Ref* unused);

    ZQGuildInfo* getGuildInfo() const { return _record; }
    int getCurrentTab() const { return _tab; }
    bool isKing() const { return _king; }
    bool isDuke() const { return _duke; }
    TableUi* getTabBar() const { return _tabs; }
    GUILD::mViewGuildInfo* getDetails() const { return _details.get(); }
    KingdomNode* getKingdomPage() const { return _kingdom; }
    EditKingDomNode* getSettingsPage() const { return _settings; }
    GuildMembersNode* getMembersPage() const { return _members; }
    GuildLogsNode* getLogsPage() const { return _logs; }
    bool isWaiting() const { return _waitLabel != nullptr; }

protected:
    KingDomUi() = default;
    ~KingDomUi() override;

private:
    bool initUi(ZQGuildInfo* record);
    void initUpshowMenu();
    void createQuest();
    void dealMessage();
    /** The king and duke flags from the member list held now. */
    void readRole();
    void buildKingdomPage();
    void showWait();
    void hideWait();
    void dropRequests();

    ZQGuildInfo* _record = nullptr;
    int _guid = 0;
    int _tab = 0;
    KingdomNode* _kingdom = nullptr;
    EditKingDomNode* _settings = nullptr;
    GuildMembersNode* _members = nullptr;
    GuildLogsNode* _logs = nullptr;
    TableUi* _tabs = nullptr;
    bool _king = false;
    bool _duke = false;
    std::unique_ptr<GUILD::mViewGuildInfo> _details;
    MessageRequest* _detailsRequest = nullptr;
    MessageRequest* _membersRequest = nullptr;
    int _answers = 0;
    LoadingSprite* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
};
