// GemTreeCell: the readers of the account service's answers and of the tree's globals, and one friend's row with its gem gift.
#include "Features/Shop/GemTreeCell.h"

#include "App/Bridges/FacebookMgr.h"
#include "App/Bridges/HttpRequestManager.h"
#include "Features/Shop/GemTreeUI.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Foundation/ZBase64.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonWithRes.h"
#include "UI/HeadSprite.h"
#include "UI/ResAction.h"
#include "UI/TimerLabel.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

// Reference units, scaled by s() or getIphoneIpadSize() before use. kNameTop and kSecondTop count
// down from the row's top edge, kButtonRight inward from its right edge and kButtonBottom up from
// its bottom.
constexpr float kNameX = 100, kNameTop = 19, kSecondTop = 46, kSecondW = 375, kSecondH = 45, kHeadAt = 52, kHeadSize = 64;
constexpr float kButtonW = 138, kButtonH = 47, kButtonRight = 23, kButtonBottom = 20, kClockSide = 24, kClockGap = 8;
constexpr float kFontSize = 17;
constexpr const char* kCountdownName = "timeLB";
const engine::Color3B kPanel(242, 207, 137);
const engine::Color3B kReady(90, 170, 197);
const engine::Color3B kCooling(127, 127, 127);
const engine::Color3B kSecondName(102, 102, 102);
const engine::Color3B kHint(242, 146, 40);

// Sums of a time and a cooldown are made in 64 bits and narrowed here. 2147483647 + 3600 - 1 gives
// INT_MAX, where int arithmetic would overflow and could put the cooldown end in the past.
int clampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

/** A decimal text as an int; anything that is not one whole gives 0. */
int decimal(const std::string& s) {
    if (s.empty()) return 0;
    char* end = nullptr;
    // strtoll stops at its own limits on a huge number, and clampInt then narrows the result, so
    // twenty nines give INT_MAX.
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // No digits leaves end at the start; a leftover character leaves it before the terminator.
    // "3600" passes, "3600s" and "abc" give 0, and leading blanks or a sign are accepted by
    // strtoll.
    if (end == s.c_str() || *end != '\0') return 0;
    return clampInt(v);
}

/** The Base64 answer parsed as one JSON object, or false. */
bool parseAnswer(const std::string& text, rapidjson::Document& doc) {
    if (text.empty()) return false;
    const std::string json = ZBase64::DecodeText(text);
    doc.Parse(json.c_str(), json.size());
    // FindMember may be called on objects only, so readFriends and stateOf depend on this check
    // having passed.
    return !doc.HasParseError() && doc.IsObject();
}

// IsInt rejects fractions, quoted numbers and values beyond 32 bits: 7 is read as 7, but 7.5, "7"
// and 3000000000 give 0.
int intMember(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

std::string textMember(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    // The stored length is passed along so that a text with an embedded zero character is not cut
    // short there.
    return it != object.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                             : std::string();
}

// A missing state must differ from 0, because the window answers state 0 with the no-friends note
// and -1 with the note that offers a retry.
int stateOf(const rapidjson::Document& doc) {
    const auto it = doc.FindMember("state");
    return it != doc.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : -1;
}

}  // namespace

namespace gem_tree {

int cooldown() { return decimal(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_FRIEND_SEND_GEMS_COOLDOWN")); }

// Parses the answer, then its state, then its array. Each early return hands back what is known so
// far: -1 for unreadable text, the service's own state when it is not 1, and state 1 with an empty
// list when "friends" is no array.
FriendsAnswer readFriends(const std::string& text, int c) {
    FriendsAnswer out;
    rapidjson::Document doc;
    if (!parseAnswer(text, doc)) return out;
    out.state = stateOf(doc);
    if (out.state != 1) return out;
    const auto list = doc.FindMember("friends");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return out;
    // Without an account the list is still read; isFriend then stays false in the records.
    FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    for (const rapidjson::Value& element : list->value.GetArray()) {
        // An element that is no object is read as one without its members.
        static const rapidjson::Value kEmpty(rapidjson::kObjectType);
        // Both branches are lasting objects of the same const type, so the reference binds without
        // a copy, which rapidjson values do not allow. That is why the empty object is static.
        const rapidjson::Value& e = element.IsObject() ? element : kEmpty;
        GemTreeCellSt record;
        record.uid = intMember(e, "uid");
        record.username = textMember(e, "username");
        // The result is the last second of the cooldown, and a gift may go once it lies before
        // now. An answer time of 1000 with c = 60 gives 1059, so the row is ready from 1060. A
        // missing time counts as 0 and gives 59, long past.
        record.gemstime = clampInt(static_cast<int64_t>(intMember(e, "gemstime")) + c - 1);
        record.exp = intMember(e, "exp");
        record.vip = intMember(e, "vip");
        record.name = textMember(e, "name");
        record.id = textMember(e, "id");
        record.isFriend = friends != nullptr && friends->getFriendForFuid(record.uid) != nullptr;
        out.friends.push_back(std::move(record));
    }
    return out;
}

// Unreadable text and a missing state both give -1, which giftAnswered handles like a refusal.
int readGiftState(const std::string& text) {
    rapidjson::Document doc;
    return parseAnswer(text, doc) ? stateOf(doc) : -1;
}

// Takes the first array element and the first two pieces of it: ["3,10","4,1"] gives type 3 and
// amount 10. Until both pieces exist `valid` stays false, and flyReward and the gift to all then
// credit nothing.
Reward readReward(const std::string& json) {
    Reward out;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsArray() || doc.Empty() || !doc[0].IsString()) return out;
    std::vector<std::string> pieces;
    StringHelper::split(pieces, doc[0].GetString(), ",");
    if (pieces.size() < 2) return out;
    out.type = decimal(pieces[0]);
    out.amount = decimal(pieces[1]);
    out.valid = true;
    return out;
}

Reward reward() { return readReward(text("GLOBAL_GIFT_GEMS_REWARDS")); }

// The id is encoded before it goes in, so characters such as "/" or "&" in it cannot alter the
// structure of the address.
std::string photoAddress(const std::string& socialId) {
    return UiUtil::stringByReplacingOccurrencesOfString(text("GLOBAL_CHANNEL_FACEBOOK_PHOTO_URL"), "<$1>",
                                                        StringHelper::percentEncoded(socialId).c_str());
}

std::string serviceAddress(const std::string& globalKey, bool fetch) {
    ScDataManager* data = ScDataManager::getInstance();
    std::string url = data->getGlobalValueByKey(globalKey);
    url = StringHelper::replaceAll(url, "<$rid>", std::to_string(data->getRealmID()));
    url = StringHelper::replaceAll(url, "<$uid>", std::to_string(data->getUid()));
    url = StringHelper::replaceAll(url, "<$key>", data->getSession());
    // Without `fetch`, a "<$type>" in the configured address is left as it stands.
    if (fetch) url = StringHelper::replaceAll(url, "<$type>", "friends");
    return url;
}

// The `user` member tells the requests apart: the friend fetch passes "" and leaves it out, a
// single gift passes the friend's uid, and the gift to all passes "0".
std::string serviceBody(const std::string& user) {
    FacebookMgr* social = FacebookMgr::GetInstance();
    const std::string chuid = social->getMyselfUserId();
    const std::string token = social->GetMyselfToken();
    rapidjson::StringBuffer buffer;
    // The writer escapes quotes and control characters, so an id or token cannot break the JSON.
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("type");
    writer.Int(1);
    writer.Key("chuid");
    writer.String(chuid.c_str(), static_cast<rapidjson::SizeType>(chuid.size()));
    writer.Key("token");
    writer.String(token.c_str(), static_cast<rapidjson::SizeType>(token.size()));
    if (!user.empty()) {
        writer.Key("user");
        writer.String(user.c_str(), static_cast<rapidjson::SizeType>(user.size()));
    }
    writer.EndObject();
    return "text=" + ZBase64().Encode(reinterpret_cast<const unsigned char*>(buffer.GetString()),
                                      static_cast<int>(buffer.GetSize()));
}

}  // namespace gem_tree

GemTreeCell* GemTreeCell::createTreeCell(const engine::Size& size, GemTreeCellSt* record) {
    auto* row = new GemTreeCell();
    if (!row->initCell(size, record)) {
        // The row still has just its creation reference here, so release() destroys it.
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

// The gift callback captures this row. Dropping the requests registered under it keeps a late
// answer from calling into a destroyed object.
GemTreeCell::~GemTreeCell() { HttpRequestManager::getInstance()->removeHttpRequest(this); }

// Builds the parts once; later changes go through UpdateByData. The panel and the avatar may be
// missing, but a row without its gem button fails as a whole. The cooldown is read here once, so a
// row keeps its value even if the global changes.
bool GemTreeCell::initCell(const engine::Size& size, GemTreeCellSt* record) {
    if (!init() || record == nullptr) return false;
    _cooldown = gem_tree::cooldown();
    _record = record;
    setContentSize(size);
    _panel = UiUtil::createShadowBg(kPanel, size, 0, 0, 0, 0, 0, s(3), false);
    if (_panel != nullptr) addChild(_panel);

    _head = HeadSprite::create(record->id, gem_tree::photoAddress(record->id), s(kHeadSize));
    if (_head != nullptr) {
        _head->setName("headIcon");
        _head->setPosition(s(kHeadAt), s(kHeadAt));
        addChild(_head);
    }
    _name = UiUtil::createWithTTF(record->name, UiUtil::getSystemSize(kFontSize), engine::Color3B::WHITE);
    _name->setName("facebookName");
    _name->setAnchorPoint(engine::Vec2(0, 1));
    // The anchor is the label's top left corner, so the y given is its top edge and a taller text
    // grows downwards.
    _name->setPosition(s(kNameX), size.height - s(kNameTop));
    addChild(_name);
    _secondName = UiUtil::createTTF(ZBase64::DecodeText(record->username), UiUtil::getSystemSize(kFontSize), kSecondName,
                                    ScaleFactor::getIphoneIpadSize(kSecondW, kSecondH));
    _secondName->setName("secondName");
    _secondName->setAnchorPoint(engine::Vec2(0, 1));
    _secondName->setPosition(s(kNameX), size.height - s(kSecondTop));
    addChild(_secondName);

    const engine::Size button = ScaleFactor::getIphoneIpadSize(kButtonW, kButtonH);
    _gemButton = ButtonWithResCenter::create(DataDef::ButtonShapeRevTrape, button, kReady, text("TXT_BASE_GEMS"), "icon_gems.png");
    if (_gemButton == nullptr) return false;
    _gemButton->setName("gembtn");
    // The position is the button's centre, hence the half sizes. In reference units a row 645 wide
    // puts it at 645 - 23 - 69 = 553, and 20 + 23.5 = 43.5 above the bottom.
    _gemButton->setPosition(size.width - s(kButtonRight) - button.width / 2, s(kButtonBottom) + button.height / 2);
    _gemButton->addTouchEndedListener([this](engine::Ref* sender, TouchType) { sendGemBtnCallBack(sender); });
    addChild(_gemButton);
    // Must follow the button's creation, since UpdateRight returns at once without one. It sets
    // the first colour and tag and adds the countdown if the friend is cooling.
    UpdateRight();
    return true;
}

// Looked up by name instead of kept in a field, because UpdateRight removes and recreates the
// label. Null while the row is ready.
TimerLabel* GemTreeCell::getCountdown() const { return dynamic_cast<TimerLabel*>(getChildByName(kCountdownName)); }

// Used when the table recycles a row for another friend. Everything that depends on the record has
// to be set again here, or the row would keep showing parts of the previous friend. `_record`
// changes first because UpdateRight reads it.
void GemTreeCell::UpdateByData(GemTreeCellSt* record) {
    if (record == nullptr) return;
    _record = record;
    if (engine::Node* face = _panel != nullptr ? _panel->getChildByTag(kFaceTag) : nullptr) face->setColor(kPanel);
    if (_head != nullptr) _head->updateHeadByUid(record->id, gem_tree::photoAddress(record->id));
    if (_name != nullptr) _name->setString(record->name);
    if (_secondName != nullptr) _secondName->setString(ZBase64::DecodeText(record->username));
    UpdateRight();
}

// Derives the right side of the row from the record's gemstime alone, so it can be called again
// after whatever changes that time: a gift, a refusal, another record or the countdown's end.
void GemTreeCell::UpdateRight() {
    if (_gemButton == nullptr || _record == nullptr) return;
    // The old label goes first on both paths. A row that is ready must show none, and a cooling
    // one would otherwise collect a second label with the same name.
    if (engine::Node* old = getChildByName(kCountdownName)) old->removeFromParent();
    const int t = now();
    if (_record->gemstime < t) {
        _gemButton->setColor(kReady);
        // The tag carries the state that sendGemBtnCallBack tests; colour and tag have to change
        // together.
        _gemButton->setTag(kReadyTag);
        return;
    }
    _gemButton->setColor(kCooling);
    _gemButton->setTag(kCoolingTag);
    engine::Sprite* clock = engine::Sprite::createWithSpriteFrameName("icon_clock.png");
    if (clock != nullptr) ScaleFactor::setScaleNumber(clock, s(kClockSide), s(kClockSide));
    // The label gets the seconds left, not the end time: an end of 1059 at time 1000 counts down
    // from 59.
    TimerLabel* countdown = TimerLabel::createWithBMFont(_record->gemstime - t, ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                         kFontSize, engine::Color3B::WHITE, clock);
    // Without a label the button is already grey and tagged as cooling, so the tap is still
    // refused.
    if (countdown == nullptr) return;
    countdown->setName(kCountdownName);
    countdown->setAnchorPoint(engine::Vec2(1, 0.5f));
    const engine::Size button = _gemButton->getContentSize();
    const float left = _gemButton->getPositionX() - button.width / 2;
    countdown->setPosition(left - s(kClockGap) - countdown->getContentSize().width / 2,
                           _gemButton->getPositionY() - button.height / 2);
    countdown->setSelectorTarget(this);
    countdown->setSelector(ENGINE_SEL_CALLFUNC_N(GemTreeCell::timeEndCall));
    addChild(countdown);
    countdown->startCountdown();
}

void GemTreeCell::timeEndCall(engine::Node* /*sender*/) { UpdateRight(); }

// Shows the reward flying from the button and, with `grant`, credits it too. The gift to all
// passes false because the window credits those rewards itself, including those of friends without
// a visible row.
void GemTreeCell::flyReward(bool grant) {
    const gem_tree::Reward r = gem_tree::reward();
    if (!r.valid || _gemButton == nullptr) return;
    if (grant && myAccount != nullptr) myAccount->setChangeResourceValue(r.type, r.amount);
    const engine::Size button = _gemButton->getContentSize();
    // The flight starts outside the row, so the button's top centre is converted from its own
    // coordinates to world coordinates.
    const engine::Vec2 top = _gemButton->convertToWorldSpace(engine::Vec2(button.width / 2, button.height));
    ResAction::createAction({{r.type, r.amount}}, top);
}

void GemTreeCell::sendGemBtnCallBack(engine::Ref* /*sender*/) {
    if (_gemButton == nullptr || _record == nullptr || getChildByName("gembtn") == nullptr) return;
    if (_gemButton->getTag() != kReadyTag) {
        toast(text("TXT_FRIEND_SEND_GEMS_COOLDOWN_TIPS"), kHint);
        return;
    }
    // The reward is credited at the tap, before the service answers. reqSendGems then moves the
    // record into its cooldown and retags the button, so a second tap ends in the hint above.
    flyReward(true);
    reqSendGems();
}

// The caller must have written the new gemstime before this, or UpdateRight would leave the button
// ready.
void GemTreeCell::sendGemBtnCallBack1(engine::Ref* /*sender*/) {
    UpdateRight();
    flyReward(false);
}

void GemTreeCell::reqSendGems() {
    if (_record == nullptr) return;
    // The cooldown starts before the answer arrives, which blocks repeated gifts meanwhile. With a
    // cooldown of 0 the end is now - 1, and the row stays ready.
    _record->gemstime = clampInt(static_cast<int64_t>(now()) + _cooldown - 1);
    // The answer is matched to the friend the gift was for, whatever the row shows by then.
    const GemTreeCellSt* giftFor = _record;
    HttpRequestManager::getInstance()->httpRequest_POST(
        this, gem_tree::serviceAddress("GLOBAL_GMES_TREE_GIFT_API", false), gem_tree::serviceBody(std::to_string(_record->uid)).c_str(),
        [this, giftFor](const std::string& answer, int /*status*/) { giftAnswered(giftFor, answer); });
    UpdateRight();
    // This may have been the last friend who was ready, in which case the button for all has to
    // turn grey.
    if (_owner != nullptr) _owner->setSendAllBtnColor();
}

// Applies the answer to the friend shown at this moment, unlike the request's own callback, which
// remembers its friend.
void GemTreeCell::recSendGems(const std::string& text, int /*status*/) { giftAnswered(_record, text); }

// `giftFor` is passed on as an address and is not read here; the window looks it up in its list
// before touching it.
void GemTreeCell::giftAnswered(const GemTreeCellSt* giftFor, const std::string& text) {
    if (gem_tree::readGiftState(text) == 1 || _owner == nullptr) return;
    _owner->giftRefused(giftFor);
}
