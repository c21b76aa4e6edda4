// VisitUI: the heads-up display over a visited island: the owner's card and signature, the visitor's buttons and the chat ticker.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class BaseWindow;
class ButtonNormal;
class HeadSprite;
class ZQAccount;
class ZQUserGameFunction;
namespace engine {
class Bool;
class EventListenerTouchOneByOne;
}

/**
 * Presents the visited player and the visitor's actions, each gated by its game function. The
 * visited account is not owned (visitAccount outlives the display). A chat line it is shown is
 * copied into the ticker; the display keeps no reference to it. Main thread only.
 */
class VisitUI : public engine::Node {
public:
    static constexpr const char* kHomeName = "_homeButton";
    static constexpr const char* kAddFriendsName = "_addFriends";
    static constexpr const char* kChatName = "_chatButton";
    static constexpr const char* kAvatarName = "headBgButton";
    static constexpr const char* kVipName = "vipButton";
    static constexpr int kNewMarkTag = 1002;
    static const engine::Color3B kUnavailable;

    /** The display for that visited account, or null (also without an account). */
    static VisitUI* createUI(ZQAccount* visited, bool visitedIsFriend, bool sameKingdom);
    bool initWithUI(ZQAccount* visited, bool visitedIsFriend, bool sameKingdom);

    ButtonNormal* getFeedingButton() const { return _feedButton; }
    /** The enabled flag of the social, ranking, feed, VIP, avatar, chat and home buttons. */
    void setButtonTouch(bool on);
    /** The visit tutorial's reduced display. */
    void setNoviceButtonVisit();
    /** Close callback of the help-feed window. */
    static void windowClose(BaseWindow* window);

    void touHead();
    void touchVipButton();
    void touchChat();
    void touchTrave();
    void touchRanking();
    void touchFriends();
    void touchAddFriends(ButtonNormal* button);
    void touchFedding(ButtonNormal* button);
    void touchHome();
    /** "chat_meassage_new": the line becomes a ticker. */
    void upUaDaSay(engine::Ref* line);
    /** Connected to no notification: true marks the kingdom shared and the feed button normal. */
    void noticationGuild(engine::Bool* same);
    /** The bubble tap: empties the signature and moves the ranking and social buttons up. */
    void touchSignature();

    bool getSameKingdom() const { return _sameKingdom; }
    engine::Node* getHeadCard() const { return _headCard; }
    engine::Node* getSignature() const { return _signature; }
    ButtonNormal* getRankButton() const { return _rankButton; }
    ButtonNormal* getSocialButton() const { return _socialButton; }
    ButtonNormal* getAddFriendButton() const { return _addFriendButton; }
    ButtonNormal* getTravelButton() const { return _travelButton; }
    ButtonNormal* getChatButton() const { return _chatButton; }
    ButtonNormal* getHomeButton() const { return _homeButton; }
    ButtonNormal* getAvatarButton() const { return _avatarButton; }
    ButtonNormal* getVipButton() const { return _vipButton; }
    /** The signature text shown (decoded), empty when there is none. */
    static std::string signatureOf(const ZQAccount* visited);
    /** The visited player's line for the saying whose catalogue key is the global `globalKey`:
     *  the own text decoded, else the catalogue's default text; empty without that saying. */
    static std::string sayTextOf(const ZQAccount* visited, const std::string& globalKey);

protected:
    VisitUI() = default;
    ~VisitUI() override;

private:
    void createHeadPortrait();
    void createButton();
    void createSignature(float top);
    ButtonNormal* makeTile(const std::string& icon, const std::string& caption, const engine::Vec2& centre);
    /** Gates a button by its function; false when it is hidden. */
    bool gate(ButtonNormal* button, const std::string& key, void (VisitUI::*open)(), bool newMark);
    void addFriendPressed();
    /** The two heights of the ranking and social buttons, before or after the bubble tap. */
    void placeSideButtons(bool raised, bool animated);

    ZQAccount* _visited = nullptr;
    bool _visitedIsFriend = false;
    bool _sameKingdom = false;
    engine::Node* _headCard = nullptr;
    HeadSprite* _avatar = nullptr;
    engine::Node* _signature = nullptr;
    engine::EventListenerTouchOneByOne* _signatureListener = nullptr;
    ButtonNormal* _avatarButton = nullptr;
    ButtonNormal* _vipButton = nullptr;
    ButtonNormal* _rankButton = nullptr;
    ButtonNormal* _socialButton = nullptr;
    ButtonNormal* _feedButton = nullptr;
    ButtonNormal* _addFriendButton = nullptr;
    ButtonNormal* _travelButton = nullptr;
    ButtonNormal* _chatButton = nullptr;
    ButtonNormal* _homeButton = nullptr;
};
