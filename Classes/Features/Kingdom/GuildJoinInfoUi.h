// GuildJoinInfoUi: the preview of one kingdom before joining: its details and members, and the join button with its checks.
#pragma once

#include "Model/GuildMembersData.h"
#include "Net/MessageRequest.h"
#include "UI/LoadTouchDevour.h"
#include "UI/TableViewPet.h"

#include "engine/scene/Node.h"

#include "user_guild.pb.h"

#include <string>
#include <vector>

class ButtonNormal;
class GuildMemberData;
class LoadingSprite;
namespace engine {
class Label;
class LayerColor;
}  // namespace engine

/** One member row: level, decoded name and the role. */
class GuildInfoItemCell : public engine::Node {
public:
    static constexpr int kRoleTag = 10012;
    static GuildInfoItemCell* createItemCell(const engine::Size& size, const engine::Color3B& color, const GuildMemberData* member);
    void updateItemCell(const engine::Color3B& color, const GuildMemberData* member);
    /** The role column's text: king, duke, a space for 0; empty (hidden) for any other type. */
    static std::string roleText(int usertype);

protected:
    GuildInfoItemCell() = default;

private:
    bool initItemCell(const engine::Size& size, const engine::Color3B& color, const GuildMemberData* member);

    engine::LayerColor* _background = nullptr;
    engine::Color3B _color;
};

/**
 * The page over the kingdom list. It lays itself out only once both answers are in, and
 * replaces the member store from the member answer. Its requests and its observer go with it.
 * An instant join waits under the overlay for "Add_Guild_Home" at most
 * GLOBAL_NETWORK_MESSAGE2_TIMEOUT s; silence then gives the button back, and an answer that
 * comes later still joins or refuses. Main thread only.
 */
class GuildJoinInfoUi : public engine::Node, public TableViewPetDelegate, public TableViewPetDataSource, public MessageRequestDelegate {
public:
    static constexpr int kDetailsRequest = 327435;
    static constexpr int kDetailsReply = 392715;
    static constexpr int kMembersRequest = 327443;
    static constexpr int kMembersReply = 392723;
    static constexpr const char* kJoinAnswer = "Add_Guild_Home";

    /** The experience bar of a kingdom: progress into its level, the level's span, and the fill. */
    struct ExpBar {
        long long progress = 0;
        long long span = 0;
        float fill = 0.f;
        std::string text;
    };
    /** At the top level, or where the next threshold is not above this one, the bar is full: "a /a(100.0%)". */
    static ExpBar expBar(int exp);

    /** A preview of `size` for a list entry that asks for its data at once, or null. */
    static GuildJoinInfoUi* createInfoUi(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size);

    void joinBtnCallBack();
    /** The answer of a join (0 joined). */
    void addNotiGuild(engine::Ref* boxedResult);
    void visitBtnCallBack() {}

    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) override {}

    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;

    int getGuid() const { return _guid; }
    const GUILD::mViewGuildInfo& getViewed() const { return _viewed; }
    bool isLaidOut() const { return _table != nullptr || _left != nullptr; }
    ButtonNormal* getJoinButton() const { return _joinButton; }
    bool isJoinWaiting() const { return _joinWait.isWaiting(); }
    engine::Node* getLeft() const { return _left; }
    TableViewPet* getTable() const { return _table; }

protected:
    GuildJoinInfoUi() = default;
    ~GuildJoinInfoUi() override;

private:
    bool initInfoUi(const GUILD::mGuildInfoList_guildInfo& entry, const engine::Size& size);
    void sendToGetMsg();
    void layOut();
    void createLeft();
    void createRight();
    int memberLimit() const;
    bool isJoinGrey() const;
    void setJoinGrey(bool grey);
    /** The instant join may be tried again: off the applied list, the button blue. */
    void giveJoinBack();

    int _guid = 0;
    GUILD::mViewGuildInfo _viewed;
    std::string _description;
    // Copies, so a refill of the store by another screen leaves no row pointing at freed records.
    std::vector<GuildMemberData> _members;
    int _memberCount = 0;
    int _answers = 0;
    bool _detailsIn = false;
    bool _membersIn = false;
    MessageRequest* _detailsRequest = nullptr;
    MessageRequest* _membersRequest = nullptr;
    LoadingSprite* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
    engine::Node* _panel = nullptr;
    engine::Node* _left = nullptr;
    TableViewPet* _table = nullptr;
    ButtonNormal* _joinButton = nullptr;
    OverlayWait _joinWait{this};
};
