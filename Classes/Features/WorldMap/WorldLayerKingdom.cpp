// WorldLayer: the kingdom's islands: the member request and its answer, the member, duke and king islands and the member bubble.
#include "Features/WorldMap/WorldLayer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "Features/Kingdom/KingdomPages.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Model/BuildingManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQGuildInfo.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/DataDef.h"
#include "UI/HeadButton.h"
#include "UI/HeadSprite.h"
#include "UI/MenuBg.h"
#include "UI/SceneFileFactory.h"
#include "UI/ScrollViewMap.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

#include "user_guild.pb.h"

using worldmap::s;

namespace {

// Fills the kingdom islands from the guild's member list and opens a bubble about a chosen member.
// createGuildReques sends the request, finishMessage puts the answer into the shared
// GuildMembersData store, and refNotiGuild strips the islands and then builds them again from that
// store. The heads placed on the duke and king islands call createMenubg with a position, which is
// looked up in the store at that moment. _bubble and _hiddenAvatar describe the open bubble and
// the head it covers, so a head must go through forgetHiddenAvatar before it is removed.
constexpr float kNameY = 16;
// The two raises are added to island coordinates as they stand, while the head's side goes through
// s().
constexpr float kHeadSide = 70, kDukeRaise = 76, kKingRaise = 54, kHouseScale = 0.2f;
constexpr float kBubbleW = 440, kBubbleH = 240;
constexpr float kBubbleHeadSide = 80, kBubbleHeadX = 20, kBubbleHeadY = 130;
constexpr float kBubbleButtonW = 166, kBubbleButtonH = 64, kVisitX = 100, kVisitY = 60, kButtonGap = 20;
constexpr float kSayX = 130, kSayY = 200, kSayWidth = 300;
constexpr int kSayZ = 12;
constexpr int kHouseBtid = 2035;
constexpr int kKingType = 1, kDukeType = 2;
const engine::Color3B kMemberName(255, 255, 191);

// Without an account this gives 0, so callers can compare ids without a null check.
int ownUid() { return myAccount != nullptr ? myAccount->getUid() : 0; }

GuildInfoManager* guild() { return myAccount != nullptr ? myAccount->getPGuildInfoManager() : nullptr; }

engine::Label* systemLabel(const std::string& shown, float size, const engine::Color3B& color) {
    engine::Label* label = engine::Label::createWithSystemFont(shown, "", size);
    label->setColor(color);
    return label;
}

// Any child with the same tag goes first, so a repeated call replaces the name instead of stacking
// labels. The anchor (0.5, 1) centres the text and hangs it down from s(kNameY) above the island's
// lower edge.
void nameOn(engine::Node* isle, const std::string& shown, const engine::Color3B& color, int tag) {
    isle->removeChildByTag(tag);
    engine::Label* label = systemLabel(shown, s(17), color);
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(isle->getContentSize().width / 2, s(kNameY));
    isle->addChild(label, 2, tag);
}

}  // namespace

// Must run before a head is removed from its island: otherwise dissmissMenubg would later call
// setVisible on a node that may be gone. Other nodes and null change nothing.
void WorldLayer::forgetHiddenAvatar(engine::Node* removed) {
    if (removed != nullptr && removed == _hiddenAvatar) _hiddenAvatar = nullptr;
}

void WorldLayer::dropMemberRequest() { kingdom::releaseRequest(_memberRequest); }

// Needs a guild id of at least 1; without one it returns early and leaves a pending request as it
// is.
void WorldLayer::createGuildReques() {
    GuildInfoManager* g = guild();
    const ZQGuildInfo* info = g != nullptr ? g->getGuildInfo() : nullptr;
    if (info == nullptr || info->getGuid() < 1) return;
    // The earlier request is released before its pointer is overwritten, so the layer tracks one
    // member request at a time.
    dropMemberRequest();
    _memberRequest = kingdom::sendRequest(this, kMemberRequest, kMemberReply, {info->getGuid(), 1});
}

void WorldLayer::finishMessage(MessageRequest* request) {
    CMessage reply = kingdom::replyOf(request);
    if (reply.getMsgId() != kMemberReply) return;
    GUILD::mGuildMemberList list;
    // Checked reads: counts beyond the frame give no rows; a body that stops parsing keeps the rows before.
    reply.GetProtoRows(list);
    // The tracked pointer is dropped only when it is this very request; an answer to another one
    // leaves the newer request tracked.
    if (request == _memberRequest) kingdom::dropRequest(_memberRequest);
    GuildMembersData* store = GuildMembersData::getInstce();
    // The store is emptied before the new rows go in, so members who left do not linger beside
    // them.
    store->clearData();
    store->addGuildMenber(&list);
    refNotiGuild(nullptr);
}

// A request never reports a failure: a missing answer ends the session in the lost-connection handling.
void WorldLayer::failMessage(MessageRequest* /*request*/) {}

// The order matters. The update visits only the places the guild's level allows and placeMember
// does not remove an old house, so without the hiding step houses would pile up and islands past
// the limit would keep old names.
void WorldLayer::refNotiGuild(engine::Ref* /*sender*/) {
    hideGuildMemberIslands();
    updateGuildMemberIslands();
}

// Member islands lose house and name and become invisible. Duke islands stay visible, lose the
// head and keep an emptied label. The king's island loses only its head here; its name goes in
// updateGuildMemberIslands.
void WorldLayer::hideGuildMemberIslands() {
    if (_islands == nullptr) return;
    auto drop = [this](engine::Node* isle, int tag) {
        if (engine::Node* child = isle->getChildByTag(tag)) {
            forgetHiddenAvatar(child);
            child->removeFromParent();
        }
    };
    // The first island of each tag, as island() finds it, taken in one walk over the islands
    // rather than one walk per tag; the steps below change no island's tag.
    std::array<engine::Node*, kMemberIslands> members{};
    std::array<engine::Node*, kLastDuke - kFirstDuke + 1> dukes{};
    engine::Node* king = nullptr;
    for (engine::Node* isle : _islands->getChildren()) {
        const int tag = isle->getTag();
        // The subtraction is done in long long so that an extreme tag cannot overflow int. A tag
        // of _memberBase + 5 lands in slot 5, while _memberBase - 1 gives -1 and is refused before
        // the cast to an unsigned index.
        const long long member = static_cast<long long>(tag) - _memberBase;
        if (member >= 0 && member < kMemberIslands && members[static_cast<std::size_t>(member)] == nullptr) {
            members[static_cast<std::size_t>(member)] = isle;
        }
        if (tag >= kFirstDuke && tag <= kLastDuke && dukes[static_cast<std::size_t>(tag - kFirstDuke)] == nullptr) {
            dukes[static_cast<std::size_t>(tag - kFirstDuke)] = isle;
        }
        if (tag == kKingdomIsland && king == nullptr) king = isle;
    }
    for (engine::Node* isle : members) {
        if (isle == nullptr) continue;
        drop(isle, kHouseTag);
        drop(isle, kMemberNameTag);
        isle->setVisible(false);
    }
    for (engine::Node* isle : dukes) {
        if (isle == nullptr) continue;
        if (auto* name = dynamic_cast<engine::Label*>(isle->getChildByTag(kDukeNameTag))) name->setString("");
        drop(isle, kDukeAvatarTag);
    }
    if (king != nullptr) drop(king, kKingAvatarTag);
}

// The king's head and name are cleared before the guild check, so a player without a guild sees
// neither. The rest relies on hideGuildMemberIslands having stripped the other islands.
void WorldLayer::updateGuildMemberIslands() {
    engine::Node* kingIsland = island(kKingdomIsland);
    if (kingIsland != nullptr) {
        for (int tag : {kKingAvatarTag, kKingNameTag}) {
            if (engine::Node* child = kingIsland->getChildByTag(tag)) {
                forgetHiddenAvatar(child);
                child->removeFromParent();
            }
        }
    }
    GuildInfoManager* g = guild();
    if (g == nullptr || !g->isJoinGuild()) return;
    GuildMembersData* store = GuildMembersData::getInstce();
    const int n = GuildInfoManager::getMemberNumByLevel(g->getGuildLevel());
    // With n at 0 or below, last is _memberBase - 1 and the loop does not run. An n of 120 is cut
    // to _memberBase + 100.
    const int last = n > 0 ? std::min(_memberBase + n, _memberBase + 100) : _memberBase - 1;
    for (int tag = _memberBase; tag <= last; ++tag) {
        engine::Node* isle = island(tag);
        if (isle == nullptr) continue;
        // The island's tag doubles as the member's position in the store.
        const GuildMemberData* member = store->getMemberDataByPostion(tag);
        if (member == nullptr) {
            // Nobody holds this place: the island is prepared for a deserted kingdom but stays hidden.
            nameOn(isle, worldmap::text("TXT_KINGDOM_DESERT_ISLAND"), engine::Color3B::WHITE, kMemberNameTag);
            isle->setVisible(false);
            continue;
        }
        // The player's own island is not shown among the members, and the king and the dukes get
        // their own islands further down.
        if (member->getuid() == ownUid() || member->getusertype() == kKingType || member->getusertype() == kDukeType) {
            isle->setVisible(false);
            continue;
        }
        placeMember(isle, tag);
        nameOn(isle, member->getusername(), kMemberName, kMemberNameTag);
        isle->setVisible(true);
    }
    const std::vector<GuildMemberData*> dukes = store->getDuckNumber();
    // The list index picks the island: the third duke, k = 2, goes to kFirstDuke + 2. Dukes beyond
    // kLastDuke are left out.
    for (std::size_t k = 0; k < dukes.size() && kFirstDuke + static_cast<int>(k) <= kLastDuke; ++k) {
        placeDuke(static_cast<int>(k), dukes[k]);
    }
    placeKing(store->getGuildKingData());
}

// The house comes from the player's own building manager, so it looks the same on each member
// island. When there is no account, building, scene name or scene, the island stays without a
// house, yet the caller still names and shows it.
void WorldLayer::placeMember(engine::Node* isle, int /*position*/) {
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    const ZQBuilding* house = buildings != nullptr ? buildings->getMaxLevelBuildForBtid(kHouseBtid) : nullptr;
    engine::Node* scene = house != nullptr && !house->getRsbase().empty() ? SceneFileFactory::createNode(house->getRsbase()) : nullptr;
    if (scene == nullptr) return;
    scene->setScale(kHouseScale);
    scene->setPosition(isle->getContentSize().width / 2, isle->getContentSize().height / 2);
    isle->addChild(scene, 1, kHouseTag);
}

// Removes the old head and name itself, so it can run again on the same island without doubling
// them. A missing island or a null duke changes nothing.
void WorldLayer::placeDuke(int k, const GuildMemberData* duke) {
    const int tag = kFirstDuke + k;
    engine::Node* isle = island(tag);
    if (isle == nullptr || duke == nullptr) return;
    for (int old : {kDukeAvatarTag, kDukeNameTag}) {
        if (engine::Node* child = isle->getChildByTag(old)) {
            forgetHiddenAvatar(child);
            child->removeFromParent();
        }
    }
    const int level = myAccount != nullptr ? myAccount->getLevel(duke->getuserexp()) : 1;
    if (HeadButton* head = HeadButton::createHead(engine::Size(s(kHeadSide), s(kHeadSide)), duke->getuid(), level)) {
        const engine::Size size = isle->getContentSize();
        head->setPosition(size.width / 2, size.height / 2 + kDukeRaise);
        // At a screen scale of 2 the head is set to 0.5, which cancels that scale on the map.
        head->setScale(1.f / worldmap::screenScale());
        const int position = duke->getPostion();
        // The listener may outlive the layer, so it tests this weak pointer before it uses the
        // layer. It keeps the position rather than the member pointer, because the store may be
        // refilled before the tap.
        const std::weak_ptr<int> alive = _life;
        head->addTouchEndListener([this, alive, position, tag](engine::Ref*, TouchType type) {
            if (!alive.expired() && type == TouchReleased) createMenubg(position, tag);
        });
        isle->addChild(head, 3, kDukeAvatarTag);
    }
    // Runs even when no head could be created, so the duke is still named.
    nameOn(isle, duke->getusername(), worldmap::kToastOrange, kDukeNameTag);
}

// Unlike placeDuke it does not remove an old head; updateGuildMemberIslands does that beforehand.
void WorldLayer::placeKing(const GuildMemberData* king) {
    engine::Node* isle = island(kKingdomIsland);
    if (isle == nullptr || king == nullptr) return;
    const int level = myAccount != nullptr ? myAccount->getLevel(king->getuserexp()) : 1;
    if (HeadButton* head = HeadButton::createHead(engine::Size(s(kHeadSide), s(kHeadSide)), king->getuid(), level)) {
        const engine::Node* anchor = isle->getChildByTag(kAnchorTag);
        // The head stands 54 above the anchor child: an anchor at (120, 80) gives (120, 134).
        // Without that child the island's origin is used.
        head->setPosition((anchor != nullptr ? anchor->getPosition() : engine::Vec2::ZERO) + engine::Vec2(0, kKingRaise));
        head->setScale(1.f / worldmap::screenScale());
        const int position = king->getPostion();
        const std::weak_ptr<int> alive = _life;
        head->addTouchEndListener([this, alive, position](engine::Ref*, TouchType type) {
            if (!alive.expired() && type == TouchReleased) createMenubg(position, kKingdomIsland);
        });
        isle->addChild(head, 3, kKingAvatarTag);
    }
    nameOn(isle, king->getusername(), worldmap::kRed, kKingNameTag);
}

// --- the member bubble ---------------------------------------------------------------------------

void WorldLayer::createMenubg(int position, int islandTag) {
    // Comes before the checks, so the head hidden by the last bubble is shown again before
    // _hiddenAvatar is reused, and a call that finds no member still closes the open bubble.
    dissmissMenubg();
    const GuildMemberData* member = GuildMembersData::getInstce()->getMemberDataByPostion(position);
    if (member == nullptr || member->getuid() == ownUid() || _clouds == nullptr) return;
    // An island tag below 1 means that the position is itself the tag, as on member islands; dukes
    // and the king pass their own tag.
    engine::Node* isle = island(islandTag < 1 ? position : islandTag);
    if (isle == nullptr) return;
    engine::Node* avatar = nullptr;
    for (int tag : {kDukeAvatarTag, kKingAvatarTag}) {
        if (engine::Node* head = isle->getChildByTag(tag)) {
            head->setVisible(false);
            avatar = head;
        }
    }
    _hiddenAvatar = avatar;

    // In the cloud scene's frame (both scenes stand at the map's middle); the bubble is unscaled there.
    const float scale = worldmap::screenScale();
    const engine::Size isleSize = isle->getContentSize();
    // Finds the island's lower left corner from its anchor: a width of 200, anchor 0.5 and x of
    // 300 give 200.
    const engine::Vec2 corner = isle->getPosition() - engine::Vec2(isleSize.width * isle->getAnchorPoint().x,
                                                                   isleSize.height * isle->getAnchorPoint().y);
    const engine::Node* kingHead = isle->getChildByTag(kKingAvatarTag);
    const float anchorX = corner.x + (kingHead != nullptr ? kingHead->getPositionX() : isleSize.width / 2);
    // The bubble is built in screen size and shrunk by 1 / scale, so its extent on the map is
    // divided by the scale too.
    const float w = s(kBubbleW) / scale, h = s(kBubbleH) / scale;
    const float halfW = _mapSize.width / 2, halfH = _mapSize.height / 2;
    // The map's middle is 0, so its top is halfH. With a corner at 100, island height 150, h 240
    // and halfH 500, the sum 490 fits and the bubble stands above at 250. A corner at 120 gives
    // 510, so it goes below, at -120.
    const bool above = corner.y + isleSize.height + h <= halfH;
    // Keeps the bubble inside the map: with halfW 1000, w 400 and anchorX 900, the wanted 700
    // becomes 600. The inner max covers a bubble wider than the map, since std::clamp requires
    // that the upper bound is not below the lower.
    const float x = std::clamp(anchorX - w / 2, -halfW, std::max(-halfW, halfW - w));
    const float y = above ? corner.y + isleSize.height : corner.y - h;
    // The arrow follows the island even when the bubble was pushed sideways. Its offset is
    // multiplied by the scale because it is measured inside the unshrunk bubble.
    _bubble = MenuBg::createMenuBg(engine::Size(s(kBubbleW), s(kBubbleH)), ArrowsSmall, above ? ArrowBottom : ArrowTop,
                                   (anchorX - x) * scale, worldmap::kPanel, false);
    if (_bubble == nullptr) return;
    _bubble->setPosition(x, y);
    _bubble->setScale(1.f / scale);
    _clouds->addChild(_bubble, 10);

    const int uid = member->getuid();
    if (HeadSprite* head = HeadSprite::createUid(std::to_string(uid), s(kBubbleHeadSide))) {
        head->setPosition(s(kBubbleHeadX), s(kBubbleHeadY));
        _bubble->addChild(head, 1);
    }
    const engine::Size buttonSize(s(kBubbleButtonW), s(kBubbleButtonH));
    if (ButtonNormal* visit = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, worldmap::kBlue,
                                                   worldmap::text("TXT_VISIT_ISLAND"), -1)) {
        visit->setPosition(s(kVisitX), s(kVisitY));
        // Captures only the uid, neither the layer nor the member, so it needs no life check.
        visit->addTouchEndedListener([uid](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            engine::NotificationCenter::getInstance()->postNotification("Visit_Parnert_Home", engine::Integer::create(uid));
        });
        _bubble->addChild(visit, 2);
    }
    if (ButtonNormal* details = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, worldmap::kBlue,
                                                     worldmap::text("TXT_BASE_DETAIL"), -1)) {
        details->setPosition(s(kVisitX) + buttonSize.width + s(kButtonGap), s(kVisitY));
        details->addTouchEndedListener([uid](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            if (PetPartnerManeger* info = PetPartnerManeger::createInfo(uid)) info->addAtSceneCenter(true, true);
        });
        _bubble->addChild(details, 2);
    }
    // The saying is stored as Base64 text; when it decodes to nothing, the default signature is
    // shown.
    const std::string said = ZBase64::DecodeText(member->getUsersay());
    engine::Label* say = engine::Label::createWithSystemFont(said.empty() ? worldmap::text("TXT_USER_SAY_SIGNATURE_DEFAULT") : said,
                                                             "", static_cast<float>(UiUtil::getSystemSize(24)),
                                                             engine::Size(s(kSayWidth), 0), engine::TextHAlignment::LEFT);
    say->setColor(worldmap::kDarkText);
    // Anchored at its top left corner, so a longer saying grows downwards from kSayY.
    say->setAnchorPoint(engine::Vec2(0, 1));
    say->setPosition(s(kSayX), s(kSayY));
    _bubble->addChild(say, kSayZ);
}

// Does nothing when no bubble is open. Both pointers are cleared once used, so a second call does
// not touch a removed node.
void WorldLayer::dissmissMenubg() {
    if (_hiddenAvatar != nullptr) {
        _hiddenAvatar->setVisible(true);
        _hiddenAvatar = nullptr;
    }
    if (_bubble == nullptr) return;
    _bubble->removeAllChildren();
    _bubble->removeFromParent();
    _bubble = nullptr;
}
