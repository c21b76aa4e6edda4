// Fuzz target: arbitrary bodies of the answers the windows read over HTTP: the photo upload answer and the four
// account-service answers, handed to the avatar window's and the account tab's handlers over a fixture account, and the
// gem tree's friend fetch and its gift to one friend (sent Base64-encoded as the service does; a raw kind skips that).
#include "App/Bridges/HttpRequestManager.h"
#include "Features/Profile/PetInfoAccount.h"
#include "Features/Profile/PetInfoChange.h"
#include "Features/Shop/GemTreeCell.h"
#include "Features/Shop/GemTreeUI.h"
#include "Foundation/ZBase64.h"
#include "FuzzFiles.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Net/DispatchMessageManager.h"
#include "Offline.h"
#include "UI/CommonDialog.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kStartPhoto = 3;

/** The answer's "state" when it decodes to an object with an integer there, else `otherwise`. */
int stateOf(const std::string& body, int otherwise) {
    const std::string decoded = ZBase64::DecodeTextOrEmpty(body);
    rapidjson::Document doc;
    doc.Parse(decoded.c_str(), decoded.size());
    if (decoded.empty() || doc.HasParseError() || !doc.IsObject()) return otherwise;
    const auto it = doc.FindMember("state");
    return it != doc.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : otherwise;
}

engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

/** The upload answer: the avatar number changes only to the number of a successful answer. */
void uploadAnswer(const std::string& body) {
    myAccount->setPhoto(kStartPhoto);
    PetInfoChange* window = PetInfoChange::createchange("");
    if (window == nullptr) return;
    window->addAtSceneCenter(false, false);
    window->postPhoto(body, 1);
    const PetInfoChange::UploadAnswer read = PetInfoChange::readUploadAnswer(body);
    const int expected = read.ok && read.hasPhoto ? read.photo : kStartPhoto;
    if (myAccount->getPhoto() != expected) std::abort();
    if (LoadTouchDevour::getInstace()->getOverlay() != nullptr) std::abort();
}

/** A tab on the running scene. */
PetInfoAccount* tabOnScene() {
    PetInfoAccount* tab = PetInfoAccount::createAccount();
    if (tab != nullptr) running()->addChild(tab);
    return tab;
}

/** A restart empties the running scene, the tab with it. */
bool restarted(PetInfoAccount* tab) { return tab->getParent() == nullptr; }

/** The query answer: a view is built either way, and nothing restarts. */
void bindInfoAnswer(const std::string& body) {
    PetInfoAccount* tab = tabOnScene();
    if (tab == nullptr) return;
    tab->recBindInfo(body);
    if (restarted(tab) || tab->getChildrenCount() == 0) std::abort();
    if (tab->getBoundAtOpen() != (stateOf(body, 0) >= 1 ? 1 : -1)) std::abort();
}

/** The bind answer: the state read is the one kept, and it alone decides the dialogs. */
void bindAnswer(const std::string& body) {
    PetInfoAccount* tab = tabOnScene();
    if (tab == nullptr) return;
    tab->recBindInfo("");
    tab->bind();
    tab->recBind(body);
    if (restarted(tab)) std::abort();
    const int state = body.empty() ? -1 : stateOf(body, -1);
    if (tab->getBindState() != state) std::abort();
    const bool dialogKept = state == 1 || state == 0;
    if ((tab->getDialog() != nullptr) != dialogKept) std::abort();
}

/** The switch answer: only "state" 1 restarts; anything else gives the buttons back. */
void loginAnswer(const std::string& body) {
    PetInfoAccount* tab = tabOnScene();
    if (tab == nullptr) return;
    tab->recBindInfo("");
    tab->bind();
    const std::string elsewhere = R"({"state":0,"username":"Qm9i","exp":5})";
    tab->recBind(ZBase64().Encode(reinterpret_cast<const unsigned char*>(elsewhere.data()), static_cast<int>(elsewhere.size())));
    CommonDialog* warning = tab->getDialog();
    if (warning == nullptr) std::abort();
    tab->goOtherAccount();
    tab->recGoOtherAccount(body);
    if (restarted(tab) != (stateOf(body, -1) == 1)) std::abort();
    if (!restarted(tab) && !warning->getRightButton()->isVisible()) std::abort();
}

/** The logout answer is not read: the game restarts whatever came. */
void logoutAnswer(const std::string& body) {
    PetInfoAccount* tab = tabOnScene();
    if (tab == nullptr) return;
    tab->recBindInfo("");
    tab->logoutSend();
    tab->onHttpRequestCompleted_logoutSend(body);
    if (!restarted(tab)) std::abort();
}

std::string b64(const std::string& s) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

/** The list follows the answer's state; nothing is granted; the table answers for the records kept. */
void checkFetch(const std::string& answer) {
    auto* building = new ZQUserBuilding();
    GemTreeUI* window = GemTreeUI::createGemTreeUI(building);
    if (window == nullptr) std::abort();
    window->retain();
    const int gems = myAccount->getGems();
    const int state = gem_tree::readFriends(answer, 3600).state;
    window->recFacebookFriends(answer, HttpRequestManager::kSucceed);
    if (myAccount->getGems() != gems) std::abort();
    if (!answer.empty() && window->isListValid() != (state == 1)) std::abort();
    if (state != 1 && !window->getFriends().empty()) std::abort();
    if (window->getTable() == nullptr) std::abort();
    if (window->numberOfCellsInTableView(window->getTable()) != static_cast<ssize_t>(window->getFriends().size())) std::abort();
    window->release();
    building->release();
}

void fetchJson(const std::string& body) { checkFetch(b64(body)); }
void fetchRaw(const std::string& body) { checkFetch(body); }

/** Only an answer of state 1 keeps the friend cooling; the sender's reward never changes with it. */
void gift(const std::string& body) {
    auto* building = new ZQUserBuilding();
    GemTreeUI* window = GemTreeUI::createGemTreeUI(building);
    if (window == nullptr) std::abort();
    window->retain();
    window->recFacebookFriends(b64(R"({"state":1,"friends":[{"uid":5,"gemstime":1}]})"), HttpRequestManager::kSucceed);
    if (window->getFriends().size() != 1) std::abort();
    GemTreeCellSt* record = window->getFriends()[0];
    GemTreeCell* row = GemTreeCell::createTreeCell(engine::Size(100, 100), record);
    if (row == nullptr) std::abort();
    row->retain();
    row->setOwner(window);
    record->gemstime = 123456;
    const int gems = myAccount->getGems();
    const std::string answer = b64(body);
    row->recSendGems(answer, HttpRequestManager::kSucceed);
    if (myAccount->getGems() != gems) std::abort();
    if (record->gemstime != (gem_tree::readGiftState(answer) == 1 ? 123456 : 0)) std::abort();
    row->release();
    window->release();
    building->release();
}

struct Reply {
    const char* kind;
    void (*handler)(const std::string& body);
};

// Picked by the first input byte; the answers of other windows join this table in the same shape.
constexpr Reply kReplies[] = {
    {"upload", uploadAnswer}, {"bindinfo", bindInfoAnswer}, {"bind", bindAnswer},
    {"login", loginAnswer},   {"logout", logoutAnswer},
    {"gemtree_friends", fetchJson}, {"gemtree_gift", gift}, {"gemtree_friends_raw", fetchRaw},
};
constexpr std::size_t kReplyCount = sizeof kReplies / sizeof kReplies[0];

void setUp() {
    static const bool ready = [] {
        fuzz_files::sandbox("account-service-fuzz");
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        engine::Director::getInstance()->mainLoop(0.1f);
        AccountManager::getInstance();
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    setUp();
    if (myAccount == nullptr || running() == nullptr) return 0;
    fuzz::offline();
    const Reply& reply = kReplies[data[0] % kReplyCount];
    reply.handler(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    WindowManager::getInstance()->closeAllWindow();
    if (running() != nullptr) running()->removeAllChildren();
    // A restart asked for the logo scene: an empty scene replaces it before it ever runs.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::Director::getInstance()->mainLoop(0.1f);
    engine::AutoreleasePool::current().clear();
    // The gem tree's count requests wait for a connection that never comes.
    DispatchMessageManager::destroy_dmm();
    return 0;
}
