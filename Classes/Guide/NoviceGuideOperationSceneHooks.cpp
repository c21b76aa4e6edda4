// NoviceGuideOperationScene: the town hooks in the tutorial: dialogues and their ends, the display hand, the cloud and explore arrows, chapters, cloud tips and new buildings.
#include "Guide/NoviceGuideOperationScene.h"

#include <algorithm>
#include <iterator>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Guide/DownLoadUi.h"
#include "Guide/FarmlandWindows.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/SayDialog.h"
#include "UI/ScrollViewMap.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// The lifts and shield sizes are unscaled; each goes through s() where it is used.
constexpr float kHandLift = 60.f;
constexpr float kCloudHandLift = 120.f;
constexpr float kCloudShield = 150.f;
constexpr float kCloudShieldBelow = 10.f;
const engine::Color3B kMyPetsTint(90, 170, 197);

// Accepts a null button, so callers can pass a getter's result straight in. They still have to
// check the interface layer itself.
void grey(ButtonNormal* button, bool on) {
    if (button != nullptr) button->setGray(on);
}

/** Shown, ungreyed and touchable: the button the hand is about to point at. */
void offer(ButtonNormal* button) {
    if (button == nullptr) return;
    button->setVisible(true);
    button->setGray(false);
    button->setEnabled(true);
}

// A node's position is given in its parent's space, so the parent does the conversion. A node
// without a parent has its position returned as it is. The node must not be null.
engine::Vec2 worldOf(const engine::Node* node) {
    return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

/** The hand above a button with a shield of the button's size on it. */
void handOver(engine::Node* button) {
    // The position is taken as the button's middle, so half the height plus the lift puts the hand
    // above its top edge: a button 100 high at y 200, with a lift of 60 after scaling, gets the
    // hand at 200 + 50 + 60 = 310. The shield stays on the button itself.
    const engine::Size size = button->getContentSize();
    const engine::Vec2 at = worldOf(button);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(runningScene(), at + engine::Vec2(0, size.height / 2 + s(kHandLift)),
                                                       0, false, size, at);
}

std::string replaceFirstPlaceholder(std::string text, const std::string& value) {
    static const std::string kPlaceholder = "<$1>";
    const std::size_t at = text.find(kPlaceholder);
    // Only the first placeholder is filled; a later one stays, and a text without any comes back
    // unchanged. The value isn't searched again, so a name that contains the placeholder can't
    // cause a loop.
    if (at != std::string::npos) text.replace(at, kPlaceholder.size(), value);
    return text;
}

}  // namespace

// ---- dialogues ----

void NoviceGuideOperationScene::showPlayerPanel() {
    OperationUILayer* ui = getOperationUILayer();
    if (ui == nullptr) return;
    engine::Node* parts[] = {ui->getNameLevelAccount(), ui->getLevelLabel(), ui->getNameLabel()};
    for (engine::Node* part : parts) {
        if (part != nullptr) part->setVisible(true);
    }
}

// Shows dialogue id and prepares the display for it. Its later course runs through the two
// callbacks: sayStringCall fills in names and endDig reports the step when it closes. If the
// dialogue can't be made, neither the display changes nor a report follows.
void NoviceGuideOperationScene::createDiglog(int id) {
    static constexpr int kDimmed[] = {13507, 13508, 13601};
    const bool dim = std::find(std::begin(kDimmed), std::end(kDimmed), id) != std::end(kDimmed);
    SayDialog* dialog = SayDialog::create(id, true, dim);
    if (dialog == nullptr) return;
    // The lambda copies the shared pointer, not this, so the slot outlives the layer. Once the
    // destructor has nulled it, closing the dialogue does nothing, and the text callback below
    // returns its text unfilled.
    dialog->setCloseCallback([self = _self](engine::Node* d, int sayId) {
        if (*self != nullptr) (*self)->endDig(d, sayId);
    });
    dialog->setTextCallback([self = _self](int sayId, int line, const std::string& text) {
        return *self != nullptr ? (*self)->sayStringCall(sayId, line, text) : text;
    });
    if (engine::Scene* scene = runningScene()) scene->addChild(dialog);

    OperationUILayer* ui = getOperationUILayer();
    if (ui == nullptr) return;
    switch (id) {
        case 13526:
            showPlayerPanel();
            grey(ui->getAcadmyButton(), true);
            grey(ui->getPocketButton(), true);
            break;
        case 13520:
        case 13642: setCloudsNodeState(true); break;
        case 13506:
        case 13528: grey(ui->getPocketButton(), true); break;
        default: break;
    }
}

std::string NoviceGuideOperationScene::sayStringCall(int id, int line, const std::string& text) const {
    if (line != 0 || myAccount == nullptr) return text;
    if (id == 13520) {
        const PetsManager* pets = myAccount->getPetsManager();
        const ZQMyPetBreedInfo* captured = pets != nullptr ? pets->getCaptureMypetPartner() : nullptr;
        const ZQPetInfo* species = captured != nullptr ? captured->getPetInfo() : nullptr;
        // Without a captured pet the line keeps its placeholder.
        if (species == nullptr) return text;
        return replaceFirstPlaceholder(text, ResourceManager::getInstance()->getLocalizedStringWithKey(species->getName()));
    }
    if (id == 13526) return replaceFirstPlaceholder(text, myAccount->getUsername());
    return text;
}

// Looks the dialogue up, applies its effects on the display, then reports its step. For 13509 that
// means a grey pets button, the clouds' state set, then step 100400.
void NoviceGuideOperationScene::endDig(engine::Ref*, int id) {
    struct End {
        int id;
        int step;  // 0: no report
    };
    // An id has to stand in this table for the switch below to be reached at all, so a dialogue
    // with effects but no report still needs its row, with step 0.
    static constexpr End kEnds[] = {
        {13501, 10010},  {13502, 100012}, {13503, 100030}, {13504, 100032}, {13505, 100070},
        {13506, 100100}, {13507, 100301}, {13508, 100340}, {13509, 100400}, {13516, 100520},
        {13520, 100900}, {13525, 101100}, {13526, 101200}, {13527, 101300}, {13528, 0},
        {13529, 0},      {13601, 100941}, {13602, 101400}, {13642, 101032}, {13645, 101550},
    };
    const End* end = std::find_if(std::begin(kEnds), std::end(kEnds), [id](const End& e) { return e.id == id; });
    if (end == std::end(kEnds)) return;
    OperationUILayer* ui = getOperationUILayer();
    switch (id) {
        case 13509:
            if (ui != nullptr) grey(ui->getMyPetsButton(), true);
            setCloudsNodeState(true);
            break;
        case 13516: setCloudsNodeState(true); break;
        case 13520:
            if (ui != nullptr && ui->getMyPetsButton() != nullptr) {
                ui->getMyPetsButton()->setColor(kMyPetsTint);
                ui->getMyPetsButton()->setGray(false);
            }
            break;
        case 13526:
            if (ui != nullptr) grey(ui->getPocketButton(), false);
            break;
        case 13528:
            if (FarmlandWindows* window = FarmlandWindows::createFarmlandWindows()) window->addAtSceneCenter(true, true);
            break;
        case 13529:
            // The end of the guided part for this layer: clouds, buildings and map, locked since
            // init, are all opened before the window appears.
            _cloudsTouchable = true;
            _buildsMovable = true;
            _mapMovable = true;
            if (DownLoadUi* window = DownLoadUi::createUi()) window->addAtSceneCenter(true, true);
            break;
        case 13642:
            // The clouds' state is switched on while touching them is off; addCloudArrow allows
            // touches again when it points at a cloud.
            _cloudsTouchable = false;
            setCloudsNodeState(true);
            if (ui != nullptr) {
                grey(ui->getPocketButton(), true);
                grey(ui->getMyPetsButton(), true);
            }
            break;
        default: break;
    }
    // Reported after the switch, so the next step of the script finds buttons, clouds and locks
    // already as this dialogue leaves them.
    if (end->step != 0) report(end->step);
    // These two follow the report, so anything the report starts at once runs before the figures
    // are added or the map is moved.
    if (id == 13502) addSoldiers();
    if (id == 13642) scrollToTile(37, 97);
}

// ---- hands and arrows ----

void NoviceGuideOperationScene::createArrowUiButton(engine::Ref* sender) {
    OperationUILayer* ui = getOperationUILayer();
    if (ui == nullptr) return;
    // 1 and 3 pick the pocket button, 2 the pets button, 4 the academy one and 5 the task one.
    // Where pocket and academy could be confused, the one not meant is greyed. Any other number
    // returns with nothing changed.
    const int n = argOf(sender);
    ButtonNormal* button = nullptr;
    switch (n) {
        case 1:
        case 3:
            button = ui->getPocketButton();
            grey(ui->getAcadmyButton(), true);
            break;
        case 2: button = ui->getMyPetsButton(); break;
        case 4:
            button = ui->getAcadmyButton();
            grey(ui->getPocketButton(), true);
            break;
        case 5: button = ui->getTaskButton(); break;
        default: return;
    }
    if (button == nullptr) return;
    offer(button);
    // Buttons 1 to 4 get the hand above them. Number 5 gets it to the lower right instead: for a
    // button 80 by 80 at (100, 500) and a scaled lift of 60 that is (100 + 40 + 60, 500 - 40 - 60)
    // = (200, 400).
    if (n != 5) {
        handOver(button);
        return;
    }
    const engine::Size size = button->getContentSize();
    const engine::Vec2 at = worldOf(button);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(
        runningScene(), at + engine::Vec2(size.width / 2 + s(kHandLift), -(size.height / 2 + s(kHandLift))), 3, false,
        size, at);
}

void NoviceGuideOperationScene::addCloudArrow(engine::Ref* sender) {
    // Stored before any early return, because addCloudTips compares against it later, even if no
    // hand could be shown.
    _cloudTarget = argOf(sender);
    const engine::Vec2 tip = getCloudTipPosition(_cloudTarget);
    engine::TMXTiledMap* map = getTileMap();
    // (-1, -1) is treated as no tip for this chapter; the hand isn't shown and the clouds keep
    // their lock.
    if (map == nullptr || tip == engine::Vec2(-1, -1)) return;
    if (ScrollViewMap* view = getScrollView()) {
        const float x = tip.x * view->getZoomScale();
        view->setContentOffset(engine::Vec2(engine::Director::getInstance()->getWinSize().width / 2 - x, 0), false);
    }
    // Has to come after the scroll above: world coordinates depend on the map's offset, and a
    // point taken earlier would leave the hand where the cloud used to be.
    const engine::Vec2 onScreen = map->convertToWorldSpace(tip);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(runningScene(), onScreen + engine::Vec2(0, s(kCloudHandLift)), 0,
                                                       false, engine::Size(s(kCloudShield), s(kCloudShield)),
                                                       onScreen - engine::Vec2(0, s(kCloudShieldBelow)));
    _cloudsTouchable = true;
    setCloudsNodeState(true);
}

void NoviceGuideOperationScene::addExploreArrow(engine::Ref*) {
    PetTipsWindow* tip = getCloudTip();
    engine::Node* button = tip != nullptr ? tip->getExploreButton() : nullptr;
    if (button != nullptr) handOver(button);
}

// ---- chapters, cloud tips and buildings: the town's own version first ----

void NoviceGuideOperationScene::unlockChapter(int cpid) {
    OperationLayer::unlockChapter(cpid);
    // Only chapter 102 at stage 6 moves the tutorial on. Since stage() is 0 without an account,
    // passing this test also means myAccount can be used below.
    if (cpid != 102 || stage() != 6) return;
    // The stage is raised before the report, so the step that follows already sees 7, and a
    // repeated unlock of the chapter no longer passes the test above.
    myAccount->setNewuser(7, true, true);
    report(100530);
}

void NoviceGuideOperationScene::addCloudTips(int cpid, const engine::Vec2& position) {
    OperationLayer::addCloudTips(cpid, position);
    // Tips for chapters other than the one addCloudArrow last pointed at are shown by the town but
    // report nothing.
    if (cpid != _cloudTarget) return;
    const int s = stage();
    if (s == 5) report(100410);
    if (s == 7 || s == 10) report(101010);
}

void NoviceGuideOperationScene::newBuild(engine::Ref* sender) {
    OperationLayer::newBuild(sender);
    // Outside the tutorial state the town's own handling above is all that happens.
    if (myAccount == nullptr || myAccount->getState() != kTutorialState) return;
    OperationUILayer* ui = getOperationUILayer();
    if (ui != nullptr) {
        ui->setAllProgressLayer(false);
        ui->setTouchAllButton(false);
    }
    const auto* item = dynamic_cast<ZQUserItem*>(sender);
    // A sender that isn't a user item counts as 0 and falls to the default: no step is reported,
    // but the locks below are still set.
    switch (item != nullptr ? item->getIiid() : 0) {
        case 3116: report(100050); break;
        case 3101: report(101220); break;
        case 3109:
            if (ui != nullptr) grey(ui->getAcadmyButton(), true);
            report(101420);
            break;
        default: break;
    }
    _cloudsTouchable = false;
    // The new building must be movable to be placed. newBuildConfirmNoti locks buildings again
    // once it is put down.
    _buildsMovable = true;
}

void NoviceGuideOperationScene::newBuildConfirmNoti(engine::Ref* sender) {
    OperationLayer::newBuildConfirmNoti(sender);
    // Checked after the town's version has run: with no building selected at this point there is
    // nothing to put down, and neither stage nor step moves.
    if (getCurrentSelectBuild() == nullptr) return;
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    putDownBuild(true);
    _buildsMovable = false;
    OperationUILayer* ui = getOperationUILayer();
    if (ui != nullptr) ui->setAllProgressLayer(false);
    // Stage 3 becomes 4 and stage 12 becomes 13, each before its report; stage 15 reports 101430
    // and stays. At other stages the building is put down without a report. The account is used
    // unchecked because stages 3 and 12 can't come from a missing one.
    switch (stage()) {
        case 3:
            myAccount->setNewuser(4, true, true);
            report(100060);
            if (ui != nullptr) grey(ui->getPocketButton(), true);
            break;
        case 12:
            myAccount->setNewuser(13, true, true);
            report(101230);
            break;
        case 15: report(101430); break;
        default: break;
    }
}
