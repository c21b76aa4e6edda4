// NoviceGuideChosseRoleScene: the role panel's set-up, the choice of a card and the way back into the cartoon.
#include "Guide/NoviceGuideChosseRoleScene.h"

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/Shorthands.h"
#include "Guide/NoviceGuideCG.h"
#include "Guide/PlayerTalkSprite.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ChooseHeroButton.h"
#include "UI/DialogBox.h"
#include "UI/WindowManager.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kBackground = "begining_story_4.png";
constexpr const char* kTalkFile = "people_npc_anna_face.ccbi";
constexpr const char* kFaceSuffix = "_face.ccbi";
constexpr int kSpeaker = 5022;
constexpr float kOkFromRight = 453.f;
// Pages count from zero, so 4 opens the cartoon at its fifth page.
constexpr int kCartoonPageAfterChoice = 4;

}  // namespace

// If the panel cannot be made, the scene comes back empty; if the scene cannot be made, the result
// is null, so callers have to check it.
engine::Scene* NoviceGuideChosseRoleScene::createNoviceGuideChosseRoleScene() {
    engine::Scene* scene = engine::Scene::create();
    NoviceGuideChosseRoleScene* panel = create();
    if (scene != nullptr && panel != nullptr) scene->addChild(panel);
    return scene;
}

NoviceGuideChosseRoleScene* NoviceGuideChosseRoleScene::create() { return makePanel<NoviceGuideChosseRoleScene>(); }

bool NoviceGuideChosseRoleScene::initPanel() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    _background = engine::Sprite::create(kBackground);
    if (_background != nullptr) {
        const float height = _background->getContentSize().height;
        // The scale comes from the height alone: a picture 640 high in a window 1280 high gets 2.
        // The width follows and may run past the window or fall short of it. The test keeps an
        // empty picture from dividing by zero.
        if (height > 0.f) _background->setScale(win.height / height);
        _background->setPosition(win.width / 2, win.height / 2);
        addChild(_background);
    }

    PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    std::vector<ChooseHeroButton*> cards;
    for (const int ppid : globalList("GLOBAL_NEWUSER_DEFAULT_PEOPLE_CHOOSE")) {
        // An id the manager doesn't know, or a missing account, gives a null person. Its card is
        // still made, and chooseCard and confirm both ignore a card without a person.
        ZQPeopleInfo* person = people != nullptr ? people->getPeopleInfoForPpid(ppid) : nullptr;
        cards.push_back(ChooseHeroButton::create(person, cardSize()));
    }
    addCards(cards);
    addOkButton(kOkFromRight);
    addTalkSprite(kTalkFile);
    addBox(kSpeaker, "TXT_NEWUSER_GUIDE_FIGURE4_TXT");
    return true;
}

void NoviceGuideChosseRoleScene::chooseCard(ChooseHeroButton* card) {
    ZQPeopleInfo* person = card != nullptr ? card->getPeopleInfo() : nullptr;
    if (person == nullptr) return;
    if (getTalkSprite() != nullptr) getTalkSprite()->changePlayerName(person->getRsbase() + kFaceSuffix);
    if (getBox() != nullptr) {
        getBox()->createTiled(text(person->getName()));
        getBox()->creaLable(text(person->getIntro()));
    }
    // The other cards are cleared before this one is set, so one card at most stays selected and
    // confirm reads a single choice.
    for (ChooseHeroButton* other : getCards()) {
        if (other != card) other->setSelected(false);
    }
    turnOkGreen();
    // A second tap on the chosen card refreshes the texts above but stops here, so its sound isn't
    // played again.
    if (card->getSelected()) return;
    card->setSelected(true);
    PetSoundManager::getInstance()->playEffect(person->getPeopleInfoSay().selectMusic);
}

void NoviceGuideChosseRoleScene::confirm() {
    const ChooseHeroButton* card = selectedCard();
    const ZQPeopleInfo* person = card != nullptr ? card->getPeopleInfo() : nullptr;
    // Without a selected card, or with a negative ppid, nothing is sent and the panel stays open.
    if (person == nullptr || person->getPpid() < 0) return;
    const int ppid = person->getPpid();
    PetSoundManager::getInstance()->setBackgroundMusicVolume(1.f);
    OperationSceneServerLogic::requestChoosePlayer(ppid);
    if (myAccount != nullptr) myAccount->setPpid(ppid);
    WindowManager::getInstance()->closeAllWindow();
    // Emptying the running scene lets this panel go; it must last until the handler returns.
    retain();
    // Balances the retain above: the extra reference is dropped when the autorelease pool drains,
    // not inside this call.
    autorelease();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
    WindowManager::getInstance()->replaceScene(NoviceGuideCG::createNoviceGuideCGScene(kCartoonPageAfterChoice));
}
