// VisitPullMenu: the player menu's items, its delete and challenge questions, and the friend challenge over the game connection.
#include "Features/Social/VisitPullMenu.h"

#include <new>

#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/FriendsKit.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/ScDataManager.h"
#include "UI/UiUtil.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "user_guild.pb.h"

using friends::text;

namespace {

// Builds a drop-down list of actions for one other player and carries out the picked one.
// itemKeys() chooses the labels by kind, Init() hands them to a MenuList, and menuListIndex() maps
// the picked position back to an action, so the order of the labels and these numbers must match.
// A deletion is only confirmed here and passed to the opener. A challenge goes further: question,
// request, reply in dispatchMsg(), then a battle over the running scene. Dialog callbacks reach
// the menu through the shared _alive slot, which is null once the menu is destroyed.
enum Item { kVisit = 0, kDetail = 1, kGuestBook = 2, kDelete = 3, kChallenge = 4 };

const engine::Color3B kYesColour(242, 146, 41);
constexpr int kFriendChallenge = 1;
constexpr int kEnergy = 1005;

// A key's index is the Item its pick is handled as. Kind 2 uses position 2 for either the guest
// book or the friend request, depending on the friendship when the menu is built. An unknown kind
// gives no items.
std::vector<std::string> itemKeys(int kind, int uid) {
    switch (kind) {
        case 0:
            return {"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL", "TXT_BASE_GUESTBOOK", "TXT_BASE_DELETE", "TXT_BASE_CHALLENGE"};
        case 1:
            return {"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL"};
        case 2: {
            FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
            const bool isFriend = friends != nullptr && friends->isFriend(uid);
            return {"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL", isFriend ? "TXT_BASE_GUESTBOOK" : "TXT_ADD_TO_FRIEND"};
        }
        default:
            return {};
    }
}

}  // namespace

// A failed Init() deletes the half-built menu here. A finished one is autoreleased, so the caller
// must add or retain it to keep it.
VisitPullMenu* VisitPullMenu::createMenu(int kind, int uid, const std::string& name) {
    auto* menu = new (std::nothrow) VisitPullMenu();
    if (menu == nullptr) return nullptr;
    if (!menu->Init(kind, uid, name)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

VisitPullMenu::~VisitPullMenu() {
    *_alive = nullptr;
    // The list may outlive this body (as a child, or held here after a pick removed it); it must
    // not report to a menu being destroyed.
    if (_list != nullptr) {
        _list->setMenuListDelegate(nullptr);
        _list->release();
    }
    // A connection already gone holds no listener; asking for it would make a new one.
    if (DispatchMessageManager* connection = _listening ? DispatchMessageManager::peekInstance() : nullptr) {
        connection->removeDispatchListener(this);
    }
}

bool VisitPullMenu::Init(int kind, int uid, const std::string& name) {
    if (!engine::Node::init()) return false;
    _kind = kind;
    _uid = uid;
    _name = name;
    std::vector<std::string> items;
    for (const std::string& key : itemKeys(kind, uid)) items.push_back(text(key));
    _itemCount = static_cast<int>(items.size());
    _list = MenuList::createMenuList(items);
    if (_list == nullptr) return false;
    _list->retain();  // a pick removes the list from this menu
    _list->setVisitFuid(uid);
    _list->setMenuListDelegate(this);
    addChild(_list);
    _open = true;
    setContentSize(_list->getContentSize());
    if (kind == 1) {
        const ZQUserGameFunction* visit = friends::functionRecord("FUNCTION_VISIT_TOWN");
        const ZQGameFunction* row = visit != nullptr ? visit->getGameFunction() : nullptr;
        // The visit label takes the locked colour only if the function's state is non-zero and its
        // row has a show value of 1. The item itself stays in the list.
        if (visit != nullptr && visit->getState() != 0 && row != nullptr && row->getShow() == 1) {
            _list->setLabelColor(kVisit, friends::kLocked);
        }
    }
    return true;
}

// An index without a case does nothing itself but still reaches the opener's clickMenuDelegate().
// The friend request returns early, because befriend() decides whether the opener is told.
void VisitPullMenu::menuListIndex(MenuList* list) {
    if (list == nullptr) return;
    const int index = list->getMenuCurrIndex();
    // Friendship is checked again at the pick and not taken from the label: a menu built for a
    // stranger opens the guest book if the player has become a friend meanwhile.
    if (_kind == 2 && index == kGuestBook) {
        FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
        if (friends == nullptr || !friends->isFriend(_uid)) {
            befriend();
            return;
        }
    }
    switch (index) {
        case kDetail:
            showDetail();
            break;
        case kGuestBook:
            openGuestBook();
            break;
        case kDelete:
            // Kind 2 has only three items, so positions 3 and 4 are refused for it here and below.
            if (_kind != 2) askDelete();
            break;
        case kChallenge:
            if (_kind != 2) askChallenge();
            break;
        default:
            break;
    }
    if (_delegate != nullptr) _delegate->clickMenuDelegate();
}

void VisitPullMenu::showDetail() {
    if (PetPartnerManeger* info = PetPartnerManeger::createInfo(_uid)) info->addAtSceneCenter(true, true);
}

void VisitPullMenu::openGuestBook() {
    const ZQUserGameFunction* record = friends::functionRecord("FUNCTION_GUESTBOOK");
    if (record == nullptr) return;
    // A non-zero state means locked, and the toast takes the place of the window. Without a record
    // nothing opens and no toast is shown.
    if (record->getState() != 0) {
        friends::lockedToast(record);
        return;
    }
    if (PlayerGuestbook* book = PlayerGuestbook::createPlayerUser(_uid)) book->addAtSceneCenter(true, true);
}

void VisitPullMenu::befriend() {
    // The record tells two refusals apart: with state 0 a failed request keeps the opener
    // uninformed, while a locked or missing function still reports the click.
    const ZQUserGameFunction* record = friends::functionRecord("FUNCTION_ADD_FRIENDS");
    // At the friend limit the opener hears nothing; the check itself tells the player.
    if (!friends::befriend(_uid) && record != nullptr && record->getState() == 0) return;
    if (_delegate != nullptr) _delegate->clickMenuDelegate();
}

void VisitPullMenu::askDelete() {
    const std::string question = UiUtil::stringByReplacingOccurrencesOfString(text("TXT_DELETE_FRIEND_TIPS"), "<$1>", _name.c_str());
    CommonDialog* dialog =
        CommonDialog::CreateWaringDlg(text("TXT_DELETE_FRIEND_TITLE"), question, text("TXT_CAUTION_TIPS"), nullptr, nullptr, true);
    if (dialog == nullptr) return;
    if (auto* right = dynamic_cast<ButtonNormal*>(dialog->getRightButton())) right->setText(text("TXT_BASE_DELETE"));
    const std::shared_ptr<VisitPullMenu*> alive = _alive;
    dialog->btnCallBack = [dialog, alive](const std::string& name, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        // The slot is read after the window is removed, so a menu destroyed by that removal is
        // seen as null. Both buttons close the window; only the right one asks the opener to
        // delete.
        VisitPullMenu* menu = *alive;
        if (name == CommonDialog::kRightName && menu != nullptr && menu->_delegate != nullptr) {
            menu->_delegate->visitMenuDeleteOkDelegate();
        }
    };
    dialog->addAtSceneCenter(true, true);
}

void VisitPullMenu::askChallenge() {
    // This value only fills the question: with 5 configured, "<$1>" becomes "5". dispatchMsg()
    // reads it again for the actual charge.
    const int price = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_USER_CHALLENGE_CHICKEN_NUMBER");
    const std::string body =
        UiUtil::stringByReplacingOccurrencesOfString(text("TXT_BASE_CHALLENGE_CONTENT"), "<$1>", std::to_string(price).c_str());
    ButtonType left;
    left.caption = text("TXT_BASE_CANCEL");
    left.buttonColor = friends::kBlue;
    ButtonType right;
    right.caption = text("TXT_BASE_YES");
    right.buttonColor = kYesColour;
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text("TXT_BASE_CHALLENGE"), body, "", &left, &right, false);
    if (dialog == nullptr) return;
    if (BaseButton* cancel = dialog->getLeftButton()) cancel->setButtonType(1);
    dialog->setTag(_uid);
    const std::shared_ptr<VisitPullMenu*> alive = _alive;
    dialog->btnCallBack = [dialog, alive](const std::string& name, BaseButton*, TouchType) {
        // With the menu alive, yes sends the challenge; with the menu gone, yes closes the
        // question just as cancel does.
        VisitPullMenu* menu = *alive;
        // The yes button leaves the question open under the wait and the battle.
        if (name == CommonDialog::kRightName && menu != nullptr) {
            menu->sendChallenge();
        } else {
            dialog->removeWindowFromParent();
        }
    };
    dialog->addAtSceneCenter(true, true);
}

void VisitPullMenu::sendChallenge() {
    if (myAccount == nullptr) return;
    // The timeout handler only shows a toast. It leaves _challengePending set, which is why a late
    // reply is still accepted.
    _wait.start(text("TXT_SENDING_DATA_WAIT_TIPS"), [] { friends::toast(text("TXT_GET_DATA_FAILED"), friends::kRed); });
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // The menu registers before the request leaves, so that the reply finds a listener, and only
    // once: later challenges find _listening set. The destructor relies on the same flag to remove
    // it.
    if (!_listening) connection->addDispatchListener(this);
    _listening = true;
    auto* frame = new CMessage(kChallengeRequest);
    frame->Add(myAccount->getUid());
    frame->Add(_uid);
    frame->Add(kFriendChallenge);
    connection->sendMessageNow(frame, true);
    _challengePending = true;
}

void VisitPullMenu::dispatchMsg(CMessage* message) {
    // The arena's attack gets the same reply id; only our own challenge is ours.
    if (message == nullptr || message->getMsgId() != kChallengeReply || !_challengePending) return;
    // Cleared before the charge and the battle, so a further reply with this id is ignored until
    // another challenge is sent.
    _challengePending = false;
    if (myAccount != nullptr) {
        // The price is charged on the reply and not on the yes button, so a request that is never
        // answered costs nothing here.
        const int price = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_USER_CHALLENGE_CHICKEN_NUMBER");
        myAccount->chargeAccepted(kEnergy, price);
    }
    _wait.end();
    // Reading moves through the message, so it is done on a copy; other listeners get the same
    // reply.
    CMessage reply(*message);
    startChallengeBattle(reply);
}

std::vector<ChallengePet> VisitPullMenu::readChallengeTeam(CMessage& reply) {
    std::vector<ChallengePet> pets;
    // This word is read only to get past it; without the call the team block would be parsed from
    // the wrong position.
    reply.GetLong();
    GUILD::mArenaUserInfo info;
    if (!reply.GetProtoRows(info)) return pets;
    for (const auto& row : info.petslist()) {
        ChallengePet pet;
        pet.upid = row.upid();
        pet.piid = row.piid();
        pet.exp = row.exp();
        // Both lists arrive as JSON text: "[3,1]" becomes the numbers 3 and 1.
        pet.quality = UiUtil::getJsonForArray(row.quality());
        pet.mastery = UiUtil::getJsonForArray(row.masteryslots());
        pets.push_back(std::move(pet));
    }
    return pets;
}

void VisitPullMenu::startChallengeBattle(CMessage& reply) {
    const std::vector<ChallengePet> team = readChallengeTeam(reply);
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    // pets can only be non-null when myAccount is, so the code below uses myAccount without
    // testing it again.
    if (pets == nullptr || team.empty()) return;
    // Enemies of an earlier battle go first, so that the fight meets only this team. A reply
    // without pets has already returned and leaves the old ones in place.
    pets->clearEnemyPet();
    int made = 0;
    for (const ChallengePet& pet : team) {
        // A species the catalogue lacks gives no pet: that row is left out of the battle.
        ZQEnemyPetBreedInfo* enemy = pets->createEnemyPetBreedInfoForEpid(pet.upid, pet.piid);
        if (enemy == nullptr) continue;
        // The reply carries experience and no level, so the new pet works out the level from it
        // before storing it.
        enemy->setLevel(enemy->getLevel(pet.exp));
        enemy->setQuality(pet.quality);
        enemy->setMasteryslots(pet.mastery);
        ++made;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // One usable pet is enough: of three rows with one unknown species, made is 2 and the battle
    // goes on. If all are unknown, it stops here.
    if (made == 0 || running == nullptr) return;
    FightScene* scene = FightScene::createScene(0, "", FightTypePlayer);
    FightLayer* layer = scene != nullptr ? scene->getFightLayer() : nullptr;
    if (layer == nullptr) return;
    auto* data = new FightTypeData();
    data->fightType = FightTypePlayer;
    data->fromVisit = 1;
    FightManager::getInstance()->setkFightType(FightTypePlayer);
    layer->setFightData(data);
    // A friend removed meanwhile leaves the opponent's name and values empty.
    const ZQFriend* opponent = myAccount->getPFriendManager() != nullptr ? myAccount->getPFriendManager()->getFriendForFuid(_uid) : nullptr;
    if (opponent != nullptr) {
        layer->setPvpInfo(opponent->getFuid(), opponent->getUsername(), opponent->getVipLevel(), opponent->getImageid(),
                          opponent->getUserexp());
    } else {
        layer->setPvpInfo(0, "", 0, 0, 0);
    }
    // The fight becomes a child of the running scene and does not replace it, so the screen below
    // stays. startGame() comes last, once the fight type, data and opponent are set.
    running->addChild(scene);
    layer->startGame();
}
