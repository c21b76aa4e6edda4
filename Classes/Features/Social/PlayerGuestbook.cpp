// PlayerGuestbook: the two requests, the card, writing an entry and the paging of another player's book.
#include "Features/Social/PlayerGuestbook.h"

#include <algorithm>
#include <new>

#include "Features/Profile/PlayerInfo.h"
#include "Features/Profile/SelectButton.h"
#include "Features/Shop/VipUi.h"
#include "Features/Social/GuestMessage.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/FriendManager.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/HeadSprite.h"
#include "UI/UiUtil.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Lengths here are unscaled: the layout code passes each through s(), and cardLabel() passes font
// sizes through getSystemSize(). A length added without s() would drift from its neighbours
// whenever the scale is not 1.
constexpr float kMargin = 12.f;
constexpr float kHeadNarrower = 10.f;
constexpr float kLevelWidth = 48.f;
constexpr float kNameFont = 20.f;
constexpr float kCardFont = 17.f;
constexpr float kGap = 6.f;
constexpr float kLineStep = 30.f;
constexpr float kBadgeSide = 32.f;
const engine::Size kAddButton(138.f, 47.f);
const engine::Size kInfoButton(44.f, 40.f);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);
constexpr const char* kInfoFrame = "button_style_revtrape_small.png";
constexpr const char* kInfoIcon = "icon_info.png";

// The size is cut to a whole number before the system size is looked up, so 17.5 would count as
// 17. Callers test the result for null before placing it.
engine::Label* cardLabel(const std::string& value, float size, const engine::Color3B& colour, const char* name) {
    engine::Label* label =
        UiUtil::createTTF(value, static_cast<float>(UiUtil::getSystemSize(static_cast<int>(size))), colour, engine::Size::ZERO);
    if (label != nullptr) label->setName(name);
    return label;
}

// Scales both axes by wanted over natural width, which keeps the proportions: a node 96 wide asked
// for 48 gets scale 0.5. A node without width keeps its scale, which avoids a division by zero.
void fitWidth(engine::Node* node, float width) {
    const float w = node->getContentSize().width;
    if (w > 0.f) node->setScale(width / w);
}

// Without an account or a friend manager the viewer counts as no friend, so a friends-only book
// refuses the entry in that state.
bool viewerIsFriendOf(int uid) {
    FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    return friends != nullptr && friends->isFriend(uid);
}

// Gives 0 without an account. opensMenu() compares authors with this value and windowClose()
// stamps it on a new entry, so the two have to keep using the same source.
int ownUid() { return myAccount != nullptr ? myAccount->getUid() : 0; }

}  // namespace

// Until autorelease() this function owns the window, which is why a failed set-up deletes it
// directly.
PlayerGuestbook* PlayerGuestbook::createPlayerUser(int uid) {
    auto* window = new (std::nothrow) PlayerGuestbook();
    if (window == nullptr) return nullptr;
    if (!window->initWithplayer(uid)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

PlayerGuestbook::PlayerGuestbook() = default;

// The profile request was sent with this window as its receiver, so it is dropped before the
// window goes.
PlayerGuestbook::~PlayerGuestbook() { guest_book::drop(_profileRequest); }

// Sends nothing yet: the uid is stored for requestData(), which windowMoveOver() starts.
bool PlayerGuestbook::initWithplayer(int uid) {
    if (!initGuestWindow("TXT_BASE_GUESTBOOK")) return false;
    _targetUid = uid;
    setTag(kTag);
    return true;
}

// The viewer's own entries get no menu; entries by anybody else do, the book's owner included.
bool PlayerGuestbook::opensMenu(const GuestBookInfoData& entry) const { return entry.getPuid() != ownUid(); }

// --- the requests -----------------------------------------------------------------------------

void PlayerGuestbook::windowMoveOver() {
    // _profile doubles as the "already asked" mark. requestData() creates it before sending, so a
    // second call here neither sends again nor shows the wait sign again.
    if (_profile != nullptr) return;
    showWait();
    requestData();
}

void PlayerGuestbook::requestData() {
    _profile = std::make_unique<PlayerInfo>();
    // An earlier request is dropped before its pointer is overwritten. finishMessage() compares
    // against this pointer, so a reply to the earlier request no longer matches.
    guest_book::drop(_profileRequest);
    _profileRequest = guest_book::send(this, guest_book::profileRequest(_targetUid), guest_book::kProfileReply);
    sendPage(0);
}

void PlayerGuestbook::finishMessage(MessageRequest* request) {
    CMessage* stored = request != nullptr ? request->getReceiveMes() : nullptr;
    if (stored == nullptr) return;
    CMessage reply(*stored);
    // Both the message id and the request pointer must match. A reply to a request that has been
    // replaced or dropped falls through to the last branch, where it is neither read nor counted.
    if (reply.getMsgId() == guest_book::kPageReply && request == _pageRequest) {
        addEntries(guest_book::readPage(reply));
        dropPage();
    } else if (reply.getMsgId() == guest_book::kProfileReply && request == _profileRequest) {
        if (_profile == nullptr) _profile = std::make_unique<PlayerInfo>();
        _tamedCount = guest_book::readProfile(reply, *_profile);
        guest_book::drop(_profileRequest);
    } else {
        return;
    }
    // Counts accepted replies, further pages included. The wait sign goes with the first one;
    // createCont() runs after each but acts only at a count of 2. For example, profile makes 1,
    // first page makes 2 and builds the card, and a third reply finds the card already there.
    ++_replyCount;
    if (_replyCount == 1) removeWait();
    createCont();
}

// Takes over the page's entries. Only a further page reports its added height and whether it held
// anything; the first page is shown by createCont() instead.
void PlayerGuestbook::addEntries(GuestBookPage page) {
    float added = 0.f;
    const bool any = !page.entries.empty();
    for (auto& entry : page.entries) {
        // The height is taken before the move, because the page's pointer is null afterwards.
        added += guest_book::rowHeight(entry.get());
        _entries.push_back(std::move(entry));
    }
    if (_loadingMore) finishFurtherPage(added, any);
}

// --- the card ---------------------------------------------------------------------------------

void PlayerGuestbook::createCont() {
    // Later page replies also pass through here and must not build a second card.
    if (_card != nullptr || _replyCount != 2 || _targetUid <= 0 || _loadingMore || _profile == nullptr) return;
    const engine::Size c = content->getContentSize();
    // The card gets what the list leaves free at the top: at scale 1, content 600 high gives a
    // card 240 high, placed at y 360.
    const engine::Size cardSize(c.width, c.height - s(static_cast<float>(kListHeight)));
    _card = engine::Node::create();
    _card->setContentSize(cardSize);
    _card->setPosition(0.f, s(static_cast<float>(kListHeight)));
    content->addChild(_card);
    const float top = cardSize.height - s(kMargin);

    // Avatar.
    float left = s(kMargin);
    if (SelectButton* avatar = SelectButton::createButton("myBtn")) {
        avatar->setColor(kBlue);
        // Its box's top-left corner at (left, top), wherever the button keeps its anchor.
        const engine::Size box = avatar->getContentSize();
        // With anchor (0.5, 0.5), a box of 100 by 100 and left at 12, the button lands at x 62 and
        // 50 below top. With anchor (0, 1) it lands on (left, top) itself.
        const engine::Vec2 anchor = avatar->getAnchorPoint();
        avatar->setPosition(left + box.width * anchor.x, top - box.height * (1.f - anchor.y));
        const float side = avatar->getContentSize().width - s(kHeadNarrower);
        if (HeadSprite* head = HeadSprite::createUid(std::to_string(_targetUid), side)) {
            head->setName("headIcon");
            head->setPosition(avatar->getContentSize().width / 2, avatar->getContentSize().height / 2);
            avatar->addChild(head);
        }
        _card->addChild(avatar);
        // Moved on only when the avatar exists, so without it the left column starts at the card's
        // margin.
        left += avatar->getContentSize().width + s(kMargin);
    }

    // Left column: level and name, the write button under them.
    float x = left;
    if (engine::Node* level = UiUtil::createLevelNode(_profile->getExp(), true, kLevelBase, kLevelFill)) {
        // Fitted to a fixed width so that x can advance by the same constant, whatever natural
        // width the level node has.
        fitWidth(level, s(kLevelWidth));
        level->setAnchorPoint(engine::Vec2(0.f, 1.f));
        level->setPosition(x, top);
        _card->addChild(level);
        x += s(kLevelWidth) + s(kGap);
    }
    if (engine::Label* name = cardLabel(_profile->getUsername(), kNameFont, kWhite, "nameLabel")) {
        name->setAnchorPoint(engine::Vec2(0.f, 1.f));
        name->setPosition(x, top);
        _card->addChild(name);
    }
    const engine::Size addSize(s(kAddButton.width), s(kAddButton.height));
    if (ButtonNormal* add =
            ButtonNormal::create(DataDef::ButtonShapeRevTrape, addSize, kBlue, text("TXT_GUESTBOOK_ADD"), -1)) {
        add->setName("addButton");
        add->setPosition(left + addSize.width / 2, top - s(kLineStep) - s(kGap) - addSize.height / 2);
        add->addTouchListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) touchAddGuest();
        });
        _card->addChild(add);
    }

    // Right column, right-aligned: VIP and its info button, tamed pets, the kingdom line.
    float right = cardSize.width - s(kMargin);
    const engine::Size infoSize(s(kInfoButton.width), s(kInfoButton.height));
    if (ButtonNormal* info = ButtonNormal::createWithFrameName(kInfoFrame, infoSize, kBlue, kInfoIcon, true)) {
        info->setName("vipInfo");
        info->setPosition(right - infoSize.width / 2, top - infoSize.height / 2);
        // Captured by value, so the listener does not read the profile when it is tapped later.
        const int vip = _profile->getVip();
        info->addTouchListener([vip](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            if (VipUi* window = VipUi::createVipUi(vip, 0, 0)) window->addAtSceneCenter(false, false);
        });
        _card->addChild(info);
        right -= infoSize.width + s(kGap);
    }
    if (engine::Node* vip = UiUtil::createVipNode(_profile->getVip())) {
        vip->setName("vipNode");
        vip->setAnchorPoint(engine::Vec2(1.f, 1.f));
        vip->setPosition(right, top);
        _card->addChild(vip);
    }
    // Back to the card's edge: the info button had pushed right inwards for the VIP badge, and the
    // lines below do not share that row.
    right = cardSize.width - s(kMargin);
    float line = top - s(kLineStep) - s(kGap);
    // The second figure is the number of breed records the account knows, or 0 without an account:
    // 3 tamed out of 120 reads "3 /120".
    const int forms = myAccount != nullptr && myAccount->getPetsManager() != nullptr
                          ? static_cast<int>(myAccount->getPetsManager()->getPetBreedInfoAllVector().size())
                          : 0;
    engine::Label* figures = cardLabel(std::to_string(_tamedCount) + " /" + std::to_string(forms), kCardFont, kDark,
                                       "tamedFigures");
    if (figures != nullptr) {
        figures->setAnchorPoint(engine::Vec2(1.f, 1.f));
        figures->setPosition(right, line);
        _card->addChild(figures);
        if (engine::Label* tamed = cardLabel(text("TXT_TAMED_PETS") + ": ", kCardFont, kWhite, "tamedLabel")) {
            tamed->setAnchorPoint(engine::Vec2(1.f, 1.f));
            // Ends where the figures begin, so it needs their measured width and is made only when
            // they exist.
            tamed->setPosition(right - figures->getContentSize().width, line);
            _card->addChild(tamed);
        }
    }
    line -= s(kLineStep);
    const int role = _profile->getMembertype();
    // Roles other than 1 and 2 give an empty title without brackets.
    const std::string title =
        role == 1 ? "(" + text("TXT_BASE_KING") + ")" : role == 2 ? "(" + text("TXT_BASE_DUKE") + ")" : "";
    // Walks leftwards through title, name and badge. From a right edge of 588, a title 60 wide
    // puts the name's end at 528; a name 100 wide and the gap of 6 put the badge's end at 422.
    float kingdomRight = right;
    if (engine::Label* titleLabel = cardLabel(title, kCardFont, kDark, "kingdomTitle")) {
        titleLabel->setAnchorPoint(engine::Vec2(1.f, 1.f));
        titleLabel->setPosition(kingdomRight, line);
        _card->addChild(titleLabel);
        kingdomRight -= titleLabel->getContentSize().width;
    }
    const std::string kingdom = _profile->getGname();
    if (engine::Label* name = cardLabel(kingdom, kCardFont, kWhite, "kingdomName")) {
        name->setAnchorPoint(engine::Vec2(1.f, 1.f));
        name->setPosition(kingdomRight, line);
        _card->addChild(name);
        kingdomRight -= name->getContentSize().width + s(kGap);
    }
    const std::string badgeText = UiUtil::getGuildPhotoByInt(_profile->getGuildSysbol());
    engine::Node* badge = badgeText.empty() ? nullptr : UiUtil::GuildPhoto(badgeText);
    if (badge != nullptr) {
        badge->setName("kingdomBadge");
        fitWidth(badge, s(kBadgeSide));
        badge->setAnchorPoint(engine::Vec2(1.f, 1.f));
        badge->setPosition(kingdomRight, line);
        // A player without a kingdom name shows no badge, even when the symbol number yields a
        // picture.
        badge->setVisible(!kingdom.empty());
        _card->addChild(badge);
    }

    if (_entries.empty()) {
        setEmptyNotice(true);
    } else {
        showList();
        startTimeRefresh();
    }
}

// --- writing an entry -------------------------------------------------------------------------

void PlayerGuestbook::touchAddGuest() {
    // The permission comes with the profile, so nothing can be decided before there is one.
    if (_profile == nullptr) return;
    const int permission = _profile->getGuestbookadd();
    const bool allowed = permission == 0 || (permission == 1 && viewerIsFriendOf(_targetUid));
    if (!allowed) {
        const char* refusal = permission == 1 ? "TXT_GUESTBOOK_ADD_PERMISSIONS_FRIENDS" : "TXT_GUESTBOOK_ADD_PERMISSIONS_NOBODY";
        // Permission 1 refuses a stranger with the friends text and 2 refuses everybody with the
        // nobody text. A value outside 0 to 2 is refused without a message.
        if (permission == 1 || permission == 2) ClewFont::getInstance()->addClewFont(text(refusal), kRed);
        return;
    }
    GuestMessage* dialog = GuestMessage::createMessage(_targetUid);
    if (dialog == nullptr) return;
    // Set before the dialog is shown, because windowClose() is where a sent entry is picked up.
    dialog->delegate = this;
    dialog->addAtSceneCenter(true, true);
}

void PlayerGuestbook::windowClose(BaseWindow* window) {
    auto* dialog = dynamic_cast<GuestMessage*>(window);
    // Ignores other kinds of window and a dialog that was closed without sending.
    if (dialog == nullptr || !dialog->isSent()) return;
    auto entry = std::make_unique<GuestBookInfoData>();
    entry->setGbid(_entries.empty() ? 0 : _entries.back()->getGbid() + 1);
    entry->setPuid(ownUid());
    entry->setView(dialog->getViewId());
    entry->setContent(dialog->getGuestString());
    entry->setCreattime(TimeManager::getInstance()->getCurrentTime());
    // The author's details come from the local account, since the book is not requested again.
    // Without an account these fields keep their defaults.
    if (myAccount != nullptr) {
        entry->setGender(myAccount->getGender());
        entry->setImageid(myAccount->getPhoto());
        entry->setUserexp(myAccount->getExp());
        entry->setViplevel(myAccount->getVip());
        entry->setUsername(myAccount->getUsername());
    }
    // Written last, shown first.
    _entries.push_back(std::move(entry));
    // Makes the last element the first and keeps the order of the rest: A, B, C, new becomes new,
    // A, B, C.
    std::rotate(_entries.begin(), _entries.end() - 1, _entries.end());
    showList();
    startTimeRefresh();
    // The pointer is cleared along with the removal, so a second entry does not touch a notice
    // that has already gone.
    if (_emptyNotice != nullptr) {
        _emptyNotice->removeFromParent();
        _emptyNotice = nullptr;
    }
}
