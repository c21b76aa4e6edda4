// KingdomPages: what the kingdom pages share: texts, toasts, labels, their own requests and the reading of list answers.
#pragma once

#include "Foundation/Shorthands.h"
#include "engine/base/Types.h"

#include <string>
#include <vector>

class CMessage;
class MessageRequest;
class MessageRequestDelegate;
class TableViewPet;
class TableViewPetDataSource;
class TableViewPetDelegate;
class LoadingSprite;
namespace engine {
class Label;
class LayerColor;
class Node;
}  // namespace engine
namespace google::protobuf {
class MessageLite;
}

namespace kingdom {

/** The end of a page or row factory: `node` autoreleased when its set-up succeeded, else freed and null. */
template <class T>
T* autoreleased(T* node, bool ok) {
    if (!ok) {
        node->release();  // its only reference: the node goes now
        return nullptr;
    }
    node->autorelease();
    return node;
}

inline const engine::Color3B kBlue(90, 170, 197);
inline const engine::Color3B kGreen(126, 210, 34);
inline const engine::Color3B kGrey(183, 184, 174);
inline const engine::Color3B kOrange(242, 146, 40);
inline const engine::Color3B kRed(255, 0, 0);
inline const engine::Color3B kLightBlue(170, 249, 255);
inline const engine::Color3B kDarkText(51, 51, 51);
inline const engine::Color3B kPaleText(102, 102, 102);
inline const engine::Color3B kPanel(242, 207, 137);

/** The shared shorthands, also by this namespace's name. */
using ::s;
using ::text;
/** A label in the language's plain bitmap font. */
engine::Label* bmLabel(const std::string& shown, float size, const engine::Color3B& color);
/** The Base64 text of a name or description decoded for display. */
std::string decoded(const std::string& base64);
/** The player's uid, 0 without an account. */
int ownUid();

/** A frame [own uid][each word], then `block` as [u32 n][n bytes] unless empty; the connection frees it once sent. */
CMessage* frame(int id, const std::vector<int>& words, const std::string& block = {});
/** A request for the delegate: [own uid][each word], then `block` as [u32 n][n bytes] unless empty; sent at once. */
MessageRequest* sendRequest(MessageRequestDelegate* delegate, int id, int replyId, const std::vector<int>& words,
                            const std::string& block = {});
/** Lets the request go once the reply it is telling has been dispatched; nulls the handle. */
void dropRequest(MessageRequest*& request);
/** Lets the request go at once (from a destructor, outside its dispatch); nulls the handle. */
void releaseRequest(MessageRequest*& request);
/** The stored reply past its leading word, as a copy of its own. */
CMessage replyOf(MessageRequest* request);
/** Reads a message block into `msg`; anything that does not read whole leaves it empty. */
void readBlock(CMessage& reply, google::protobuf::MessageLite& msg);
/** Reads a member-list block and, when it holds a member, replaces the member store with it. */
void replaceMembersIfAny(CMessage& reply);

/** The fixed parts of a member row of `size`: an opaque background of `color`, the name label
 *  "userName" and a right-aligned figure tagged `figureTag`; returns the background. */
engine::LayerColor* addRowParts(engine::Node* row, const engine::Size& size, const engine::Color3B& color, int figureTag);
/** The member's level badge "levelNode" at the row's left, made on first use. */
void showRowLevel(engine::Node* row, int exp);

/** The shadowed right-hand panel of a kingdom page (443 wide, 67 lower than the page, 16 from its
 *  right edge, at the bottom), added to `page`; null when it cannot be made. */
engine::Node* addRightPanel(engine::Node* page);
/** The list "tableView" on that panel, filled from the top and loaded; null when it cannot be made. */
TableViewPet* addPanelList(engine::Node* panel, TableViewPetDataSource* source, TableViewPetDelegate* delegate);

/** The spinner (size 40) at `centre` with the wait text 40 under it, both added to `parent`. */
void showWait(engine::Node* parent, const engine::Vec2& centre, LoadingSprite*& spinner, engine::Label*& label);
void removeWait(LoadingSprite*& spinner, engine::Label*& label);

}  // namespace kingdom
