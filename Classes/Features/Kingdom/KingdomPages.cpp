// KingdomPages: the shared helpers of the kingdom pages.
#include "Features/Kingdom/KingdomPages.h"

#include "Model/GuildMembersData.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"
#include "UI/ClewFont.h"
#include "UI/UiUtilPanels.h"
#include "UI/LoadingSprite.h"
#include "UI/TableViewPet.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"

#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

#include <google/protobuf/message_lite.h>

#include "user_guild.pb.h"

namespace kingdom {

namespace {
constexpr int kSpinnerSize = 40;
constexpr float kWaitTextBelow = 40;
constexpr float kWaitTextFont = 17;
// The right-hand panel and its list.
constexpr float kPanelW = 443, kPanelHeightLess = 67, kPanelRight = 16, kPanelShadow = 3;
constexpr float kListWidthLess = 15, kListHeightLess = 8, kListX = 8;
// A member row.
constexpr float kRowLevelX = 7, kRowNameX = 65, kRowFont = 17, kRowInset = 16;
const engine::Color3B kRowText(61, 146, 173);
const engine::Color3B kLevelBase(0, 168, 230);
const engine::Color3B kLevelFill(24, 227, 255);
}  // namespace

engine::Label* bmLabel(const std::string& shown, float size, const engine::Color3B& color) {
    return UiUtil::createWithBMFont(shown, ResourceManager::getInstance()->getBMFontFileName(), size, color);
}

std::string decoded(const std::string& base64) { return ZBase64::DecodeText(base64); }

// 0 stands for "no account". It is also what frame writes as the leading word in that case.
int ownUid() { return myAccount ? myAccount->getUid() : 0; }

// Body order: the player's uid, the words, then the block. For uid 5 and the single word 77 it is
// 5, 77. The order has to stay as it is, since the words carry no labels.
CMessage* frame(int id, const std::vector<int>& words, const std::string& block) {
    auto* message = new CMessage(id);
    message->Add(ownUid());
    for (int w : words) message->Add(w);
    // An empty block adds nothing at all, not even a length.
    if (!block.empty()) message->AddEx(block.data(), static_cast<int>(block.size()));
    return message;
}

MessageRequest* sendRequest(MessageRequestDelegate* delegate, int id, int replyId, const std::vector<int>& words,
                            const std::string& block) {
    return MessageRequest::sendQueued(delegate, frame(id, words, block), replyId);
}

// For a request whose reply has been read, as in finishMessage. One that is still pending goes
// through releaseRequest, which also detaches the delegate.
void dropRequest(MessageRequest*& request) { MessageRequest::drop(request); }

void releaseRequest(MessageRequest*& request) {
    if (!request) return;
    // The delegate goes first because release gives up just this reference: if the request lives
    // on elsewhere, its answer must not reach the old owner. Setting the caller's pointer to null
    // makes a second call harmless.
    request->setDelegate(nullptr);
    request->release();
    request = nullptr;
}

CMessage replyOf(MessageRequest* request) {
    CMessage* stored = request ? request->getReceiveMes() : nullptr;
    // Without a request or a stored reply the caller gets an empty message instead of a null to
    // check.
    if (!stored) return CMessage();
    CMessage reply(*stored);
    reply.GetLong();  // the game server's leading word
    return reply;
}

void readBlock(CMessage& reply, google::protobuf::MessageLite& msg) {
    // A failed parse may leave fields half filled, so the message is cleared and the caller sees
    // default values.
    if (!reply.GetProto(msg)) msg.Clear();
}

void replaceMembersIfAny(CMessage& reply) {
    GUILD::mGuildMemberList list;
    readBlock(reply, list);
    // An unreadable block also arrives here as an empty list, thanks to readBlock. The store then
    // keeps its present members.
    if (list.memberlist_size() == 0) return;
    GuildMembersData* store = GuildMembersData::getInstce();
    // Cleared first so that the new list replaces the old one instead of being added to it.
    store->clearData();
    store->addGuildMenber(&list);
}

// Adds the background and two blank labels, and returns the background so that the row can
// recolour it. The caller fills the labels later: the name is found by "userName", the figure by
// the tag passed in.
engine::LayerColor* addRowParts(engine::Node* row, const engine::Size& size, const engine::Color3B& color, int figureTag) {
    auto* background = engine::LayerColor::create(engine::Color4B(color.r, color.g, color.b, 255), size.width, size.height);
    row->addChild(background);
    engine::Label* name = UiUtil::createTTF("", kRowFont, kRowText);
    name->setName("userName");
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(s(kRowNameX), size.height / 2);
    row->addChild(name);
    engine::Label* figure = bmLabel("", kRowFont, kRowText);
    figure->setTag(figureTag);
    // Anchored on the right so that longer numbers grow to the left. In a 430 wide row they end at
    // 430 - 16 = 414.
    figure->setAnchorPoint(engine::Vec2(1, 0.5f));
    figure->setPosition(size.width - s(kRowInset), size.height / 2);
    row->addChild(figure);
    return background;
}

// The level node is made on the first call, when the experience is known, and updated in place
// after that. The row needs its content size beforehand, as the node is centred on its height.
void showRowLevel(engine::Node* row, int exp) {
    if (engine::Node* level = row->getChildByName("levelNode")) {
        UiUtil::UpdateLevelNode(level, exp);
    } else if ((level = UiUtil::createLevelNode(exp, true, kLevelBase, kLevelFill))) {
        // The name is what lets the next call find this node. Without it a second level would be
        // laid over the first.
        level->setName("levelNode");
        level->setPosition(s(kRowLevelX) + level->getBoundingBox().size.width / 2, row->getContentSize().height / 2);
        row->addChild(level);
    }
}

engine::Node* addRightPanel(engine::Node* page) {
    const engine::Size size = page->getContentSize();
    // On a page 500 reference units high the panel is 443 by 433. It stands on the page's lower
    // edge, 16 from the right.
    const engine::Size panel(s(kPanelW), size.height - s(kPanelHeightLess));
    engine::Node* node = UiUtil::createShadowBg(kPanel, panel, 1, 0, 0, 0, 0, s(kPanelShadow), false);
    if (!node) return nullptr;
    // addPanelList derives the list's size from this content size, so it is set explicitly.
    node->setContentSize(panel);
    node->setPosition(size.width - s(kPanelRight) - panel.width, 0);
    page->addChild(node);
    return node;
}

// Returns null without a panel or when the list cannot be created, so the caller's table pointer
// may stay null.
TableViewPet* addPanelList(engine::Node* panel, TableViewPetDataSource* source, TableViewPetDelegate* delegate) {
    if (!panel) return nullptr;
    const engine::Size size = panel->getContentSize();
    TableViewPet* list = TableViewPet::create(source, engine::Size(size.width - s(kListWidthLess), size.height - s(kListHeightLess)));
    if (!list) return nullptr;
    list->setTableDelegate(delegate);
    list->setVerticalFillOrder(TableViewPet::kFillTopDown);
    list->setPosition(s(kListX), 0);
    list->setName("tableView");
    panel->addChild(list);
    // Calls back into the source before this function returns, so whatever the source shows must
    // be ready before the call.
    list->reloadData();
    return list;
}

void showWait(engine::Node* parent, const engine::Vec2& centre, LoadingSprite*& spinner, engine::Label*& label) {
    // Takes away an earlier spinner and text first, so repeated calls do not stack them.
    removeWait(spinner, label);
    spinner = LoadingSprite::createLoading(kSpinnerSize, centre);
    // The spinner may fail to load. The waiting text is shown all the same.
    if (spinner) parent->addChild(spinner);
    label = bmLabel(text("TXT_GET_DATA_WAIT_TIPS"), kWaitTextFont, engine::Color3B::WHITE);
    label->setPosition(centre.x, centre.y - s(kWaitTextBelow));
    parent->addChild(label);
}

void removeWait(LoadingSprite*& spinner, engine::Label*& label) {
    if (spinner) spinner->removeFromParent();
    if (label) label->removeFromParent();
    // Both references are the caller's own pointers. Setting them to null lets removeWait be
    // called again without touching removed nodes.
    spinner = nullptr;
    label = nullptr;
}

}  // namespace kingdom
