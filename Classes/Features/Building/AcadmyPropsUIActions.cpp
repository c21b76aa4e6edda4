// AcadmyPropsUI: what the function button does: start a research, buy its shortfall, free a queue, finish one for gems.
#include "Features/Building/AcadmyPropsUI.h"

#include <utility>

#include "Features/Building/AcadmyPropsUIParts.h"
#include "Features/Building/AcadmyViewObject.h"
#include "Features/Building/FinishNowDialog.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Model/GuideScriptManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Net/OperationSceneServerLogic.h"
#include "Net/ProtocolFamilyHelpers.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"

using namespace acadmy_props;

namespace {

// While the account is in this state, a start runs kTutorialStarted instead of looking in
// kStartedStages, and at kPressOnceStage a running research is finished without a dialog.
constexpr int kTutorialState = 9;
constexpr int kPressOnceStage = 14;
// The panel puts this number as a tag on a locked button. The same constant is declared again in
// the panel's source, so the two values have to change together.
constexpr int kAcademyTooLow = 1;
constexpr int kGuideStarted = 1020040;
constexpr int kTutorialStarted = 101330;

/** After a start, the tutorial stage that research moves on from, and its next step. */
struct StartedStage {
    // A row applies when both stage and riid match what was just started.
    int stage;
    int riid;
    int newStage;
    // Script run once the account has been moved to newStage.
    int step;
};
// Starting riid 8111 at stage 105 moves the account to stage 106 and runs script 101630. The same
// riid at another stage matches no row and changes nothing.
constexpr StartedStage kStartedStages[] = {
    {105, 8111, 106, 101630}, {102, 8106, 103, 102030}, {115, 8112, 116, 200430}, {114, 8108, 115, 200530}};

int gems() {
    return myAccount != nullptr ? myAccount->getGems() : 0;
}
bool guideRunning() {
    const GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    return guide != nullptr && guide->isRunScript();
}
void showPrompt() {
    if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) shop->addAtSceneCenter(true, true);
}
/** Still worth finishing: the research runs and has time left. */
bool stillRunning(const ZQResearchInfoLevel* research, int now) {
    // The comparison is strict: with now at 100, a finish time of 101 is still running and one of
    // 100 has ended.
    return research != nullptr && research->getState() != 0 && research->getFinishtime() > now;
}

}  // namespace

// Although const, this writes the chosen count into the record it returns, so a lookup also
// changes that record. A null selection or a missing manager gives null, which is why a non-null
// result also proves the selection was non-null.
ZQResearchInfoLevel* AcadmyPropsUI::nextOf(ZQResearchInfoLevel* selection) const {
    const ResearchManager* manager = research();
    ZQResearchInfoLevel* next =
        selection != nullptr && manager != nullptr ? manager->getZQResearchInfoLevelForNextLevel(selection) : nullptr;
    // isCanbeReserach and the panel's left side read the count back from this record, so it must
    // be current before they run.
    if (next != nullptr) next->setAcademyNum(_chosenCount);
    return next;
}

// Neither pointer is checked here, so callers have to rule out a null next first. The free case is
// judged by the selection's own row, while the time left is taken from next.
int AcadmyPropsUI::finishPrice(ZQResearchInfoLevel* selection, ZQResearchInfoLevel* next) const {
    const NoviceScriptManager* novice = myAccount != nullptr ? myAccount->getPNoviceScriptManager() : nullptr;
    const ZQResearchLevel* row = selection->getResearchLevel();
    if (novice != nullptr && novice->isFreeResearchQueue(selection->getRiid(), selection->getRlid()) &&
        row != nullptr && row->getLevel() == 1) {
        return 0;
    }
    // The price follows the time left at the moment of the call, so it is worked out again before
    // a payment rather than kept from when a dialog opened.
    return UiUtil::getGemsForTime(next->getFinishtime() - now());
}

// --- the function button ---------------------------------------------------------------------

void AcadmyPropsUI::downNodeBtnCallBack(engine::Ref* sender, TouchType type) {
    // The release is then handled in one of three ways: a locked button shows a warning, a running
    // research is finished for gems, and an idle one is started if the checks pass.
    if (type != TouchReleased || myAccount == nullptr) return;
    // At this stage the first release sets the flag and later ones stop here, so a quick second
    // tap cannot send a second request.
    if (tutorialStage() == kPressOnceStage) {
        if (_stage14Pressed) return;
        _stage14Pressed = true;
    }
    ZQResearchInfoLevel* sel = getNowSelectInfo();
    ZQResearchInfoLevel* next = nextOf(sel);
    if (next == nullptr) return;
    const auto* button = dynamic_cast<const engine::Node*>(sender);
    // The panel gives a locked button this name, and its tag tells which level is too low. A tag
    // other than kAcademyTooLow is read as the player level.
    if (button != nullptr && button->getName() == kLevelNoName) {
        const ZQResearchLevel* row = next->getResearchLevel();
        const std::string warning =
            button->getTag() == kAcademyTooLow
                ? textWith("TXT_UPGRADE_ACADEMY_TO_RESEARCH_MORE", row != nullptr ? row->getAcademylevel() : 0)
                : textWith("TXT_UPGRADE_PLAYER_LEVEL_TO_RESEARCH_MORE", row != nullptr ? row->getUserlevel() : 0);
        ClewFont::getInstance()->addClewFont(warning, kRed, kToastSeconds, kToastFont);
        return;
    }
    // sel needs no null check, since nextOf gives null for a null selection and that case has
    // already returned.
    const int remaining = sel->getFinishtime() - now();
    if (remaining > 0) {
        // A tutorial or guide script skips the confirmation dialog and pays straight away.
        // Otherwise the request waits for the answer in DialogBtnClick.
        if ((myAccount->getState() == kTutorialState && tutorialStage() == kPressOnceStage) || guideRunning()) {
            if (closeButton != nullptr) closeButton->setButtonType(1);
            const int price = finishPrice(sel, next);
            // The price checked here is also the one sent. A price of 0 passes with no gems at
            // all.
            if (gems() < price) {
                showPrompt();
            } else {
                OperationSceneServerLogic::requestFinishResearchInfo(sel->getRiid(), 1, price);
                updateDownTipShowData();
            }
        } else {
            openFinishDialog(sel, next, remaining);
        }
    } else if (sel->getIsAcademy() && isCanbeReserach(next)) {
        // Reached when isCanbeReserach found everything in place. If it opened a purchase or queue
        // dialog instead it returned false, and the start is then left to the handler of that
        // dialog's answer.
        startResearch(sel);
        if (myAccount->getState() != kTutorialState) {
            // A running guide takes precedence over the stage table, so a start under a guide does
            // not move the tutorial stage here.
            if (guideRunning()) {
                myAccount->getPGuideScriptManager()->runScript(kGuideStarted);
            } else {
                runStartedStage(sel->getRiid());
            }
        } else if (tutorialStage() == kPressOnceStage) {
            if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(kTutorialStarted);
        }
    }
    // Paths that merely opened a dialog or prompt come through here too, so the table is reloaded
    // whether or not a request was sent.
    if (_table != nullptr) _table->reloadData();
}

void AcadmyPropsUI::openFinishDialog(ZQResearchInfoLevel* sel, ZQResearchInfoLevel* next, int remaining) {
    const int price = finishPrice(sel, next);
    // A free dialog, too, counts down with the research it finishes.
    CommonDialog* dialog = finishNowDialog(price, remaining, gems(), price == 0);
    if (dialog == nullptr) return;
    // CommonDialog and its base BaseWindow are given their delegates separately, so both
    // assignments are needed for this window to be set as the receiver for each.
    dialog->delegate = this;
    dialog->BaseWindow::delegate = this;
    // DialogBtnClick compares this with the selection at the time of the answer and pays nothing
    // if another research has been selected meanwhile.
    _finishingRiid = sel->getRiid();
    dialog->addAtSceneCenter(true, true);
}

void AcadmyPropsUI::startResearch(ZQResearchInfoLevel* sel) {
    // One local copy serves the request and the record, so the number sent and the number stored
    // agree.
    const int count = _chosenCount;
    OperationSceneServerLogic::requestResearchInfo(sel->getRiid(), count);
    if (const ResearchManager* manager = research()) {
        // The list is fetched again and sorted after the request. Without a manager the old list
        // stays in place.
        _fullList = manager->getZQResearchInfoLevel(_rootRtid, true);
        ResearchManager::sortResearch(_fullList);
    }
    sel->setAcademyNum(count);
    updateDownTipShowData();
}

void AcadmyPropsUI::runStartedStage(int riid) {
    // The account is not checked here, so a caller must have done so. The stage is read once,
    // before setNewuser changes it.
    const int before = tutorialStage();
    for (const StartedStage& row : kStartedStages) {
        if (row.stage != before || row.riid != riid) continue;
        myAccount->setNewuser(row.newStage, true, true);
        if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(row.step);
        // Stopping at the first match keeps one start from advancing through two rows, as stage
        // 114 leads to 115, which has a row of its own.
        return;
    }
}

// --- may it start ----------------------------------------------------------------------------

bool AcadmyPropsUI::isCanbeReserach(ZQResearchInfoLevel* next) {
    // True means a start may be sent now. False may have left a purchase or queue dialog open, so
    // this is not a plain query and should not be called just to refresh a display.
    if (next == nullptr || myAccount == nullptr) return false;
    const bool resourcesOk = next->isAcademyResources();
    const bool itemsOk = isExthingEnough(next);
    const bool startable = next->getIsAcademy();
    // With a finish time still ahead, the queue check alone decides, and the resource and item
    // results are not used.
    if (next->getFinishtime() - now() >= 1) return doIsQueueEnough(next);
    if (resourcesOk && itemsOk) return startable && doIsQueueEnough(next);
    // A research that cannot be started stops here, before the player is offered its missing
    // resources.
    if (!startable) return false;

    const ZQResearchLevel* row = next->getResearchLevel();
    if (row == nullptr) return false;
    // ids and amounts below are filled in step: entry k of one belongs to entry k of the other.
    const int count = next->getAcademyNum();
    std::vector<int> ids;
    std::vector<int> amounts;
    if (!resourcesOk) {
        const int payMode = row->getPaymode();
        // The shortfall is the price times the count, less what is held: price 300, count 4 and
        // 1000 held leave 200 to buy.
        const int amount =
            protocol_family::add(protocol_family::mul(row->getPrice(), count), -myAccount->getResourceValue(payMode));
        if (amount > 0 && payMode != 0) {
            ids.push_back(payMode);
            amounts.push_back(amount);
        }
    }
    if (!itemsOk) {
        const auto stuff = stuffOf(*row);
        for (const auto& [iiid, value] : stuff) {
            if (value <= 0) continue;
            const int amount = protocol_family::add(protocol_family::mul(value, count), -heldItem(iiid));
            if (amount > 0 && iiid != 0) {
                ids.push_back(iiid);
                amounts.push_back(amount);
            }
        }
    }
    // A check can fail without leaving something to buy, for example when the pay mode is 0. Then
    // no layer opens.
    if (ids.empty()) return false;
    // A gem shortfall goes to the go-to-shop prompt from there.
    if (BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(ids, amounts)) {
        buy->setName(kBuyDialogName);
        buy->delegate = this;
        buy->BaseWindow::delegate = this;
        buy->addAtSceneCenter(true, true);
    }
    // Still false with the purchase open, since the missing amounts are not yet there.
    // GemsBuyBtnClick repeats the check before it sends a start.
    return false;
}

bool AcadmyPropsUI::isExthingEnough(ZQResearchInfoLevel* next) const {
    const ZQResearchLevel* row = next != nullptr ? next->getResearchLevel() : nullptr;
    if (row == nullptr) return false;
    const auto stuff = stuffOf(*row);
    for (const auto& [iiid, value] : stuff) {
        // A value of 5 with a count of 3 needs 15, so 14 held is not enough. A value of -1 gives a
        // negative need and is passed over.
        const int need = protocol_family::mul(value, _chosenCount);
        if (need > 0 && heldItem(iiid) < need) return false;
    }
    return true;
}

bool AcadmyPropsUI::doIsQueueEnough(ZQResearchInfoLevel* next) {
    const ResearchManager* manager = research();
    if (next == nullptr || manager == nullptr || myAccount == nullptr) return false;
    const NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    const ZQResearchLevel* row = next->getResearchLevel();
    // This exception comes before the size check, so a level 1 research the novice manager names
    // can start with the queue full.
    if (novice != nullptr && novice->isResearchQueue(next->getRiid()) && row != nullptr && row->getLevel() == 1)
        return true;
    // One running research with a queue of 2 passes; two running do not, and the player is offered
    // to finish one instead.
    if (manager->getResearchSize() < myAccount->getResearchqueue()) return true;
    const ZQResearchInfoLevel* first = manager->getResearchTimeResearchInfoLevel();
    if (first == nullptr) return false;
    const int remaining = first->getFinishtime() - now();
    const int price = UiUtil::getGemsForTime(remaining);
    ButtonType pay;
    pay.kind = 1;
    pay.iconName = "icon_gems.png";
    pay.caption = std::to_string(price);
    pay.buttonColor = kPayGreen;
    pay.countdown = remaining;
    // Too few gems merely colour the price red. The dialog still opens, and the balance is checked
    // again when the left button is pressed.
    if (gems() < price) pay.captionColor = kRed;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_NO_IDLE_RESEARCH_QUEUE"),
                                                text("TXT_WHETHER_FINISH_A_RESEARCH_NOW"), 1, &pay, nullptr);
    if (dialog == nullptr) return false;
    dialog->setName(kFinishFirstDialogName);
    dialog->delegate = this;
    dialog->BaseWindow::delegate = this;
    // Remembered so that the answer pays for the research offered here and not for one that took
    // its place meanwhile.
    _offeredRiid = first->getRiid();
    dialog->addAtSceneCenter(true, true);
    return false;
}

// --- the dialogs' answers --------------------------------------------------------------------

void AcadmyPropsUI::DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) {
    // This comes before the touch type is tested, so the hand goes away even for events that are
    // otherwise ignored.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    if (type != TouchReleased || dialog == nullptr || myAccount == nullptr) return;
    const bool left = button != nullptr && button->getName() == CommonDialog::kLeftName;
    if (dialog->getName() == kFinishDialogName) {
        // Another button on the finish dialog ends here with nothing sent. On the queue dialog it
        // leaves first null below, which removes the dialog.
        if (!left) return;
        ZQResearchInfoLevel* sel = getNowSelectInfo();
        ZQResearchInfoLevel* next = nextOf(sel);
        // A research that ended while the dialog was open is not finished (nor paid for) again.
        if (next == nullptr || sel->getRiid() != _finishingRiid || !stillRunning(sel, now())) {
            dialog->removeWindowFromParent();
            return;
        }
        // Priced afresh, because the research went on counting down while the dialog was open.
        const int price = finishPrice(sel, next);
        if (gems() < price) {
            showPrompt();
            dialog->removeWindowFromParent();
            return;
        }
        OperationSceneServerLogic::requestFinishResearchInfo(sel->getRiid(), 1, price);
    } else if (dialog->getName() == kFinishFirstDialogName) {
        const ResearchManager* manager = research();
        const ZQResearchInfoLevel* first =
            left && manager != nullptr ? manager->getResearchTimeResearchInfoLevel() : nullptr;
        // The offer named one research; once it has ended the queue is free and nothing is to be paid.
        if (first == nullptr || first->getRiid() != _offeredRiid || !stillRunning(first, now())) {
            dialog->removeWindowFromParent();
            return;
        }
        const int price = UiUtil::getGemsForTime(first->getFinishtime() - now());
        if (gems() < price) {
            showPrompt();
            dialog->removeWindowFromParent();
            return;
        }
        OperationSceneServerLogic::requestFinishResearchInfo(first->getRiid(), 1, price);
        // The finish has been paid for: the dialog no longer stands for anything, whether the
        // start below goes ahead or only opens the purchase of what it lacks.
        ZQResearchInfoLevel* sel = getNowSelectInfo();
        ZQResearchInfoLevel* next = nextOf(sel);
        // The full check runs again because the finish settled the queue and says nothing about
        // resources. It may open a purchase, in which case no start is sent here.
        if (next != nullptr && isCanbeReserach(next)) {
            OperationSceneServerLogic::requestResearchInfo(sel->getRiid(), _chosenCount);
            sel->setAcademyNum(_chosenCount);
        }
    } else {
        // A dialog with another name is left open and untouched.
        return;
    }
    updateDownTipShowData();
    if (_table != nullptr) _table->reloadData();
    dialog->removeWindowFromParent();
}

void AcadmyPropsUI::GemsBuyBtnClick(CommonDialog* dialog) {
    ZQResearchInfoLevel* sel = getNowSelectInfo();
    if (sel == nullptr || myAccount == nullptr) return;
    ZQResearchInfoLevel* next = nextOf(sel);
    // A null next is handled by the check itself. If something is still lacking, the check may
    // open a further purchase and the dialog passed in stays open.
    if (!isCanbeReserach(next)) return;
    OperationSceneServerLogic::requestResearchInfo(sel->getRiid(), _chosenCount);
    sel->setAcademyNum(_chosenCount);
    updateDownTipShowData();
    if (_table != nullptr) _table->reloadData();
    if (dialog != nullptr) dialog->removeWindowFromParent();
    // Left until last, so the stage moves on and its script runs after the panel is refreshed and
    // the dialog removed.
    runStartedStage(sel->getRiid());
}

// --- the tutorial hand -----------------------------------------------------------------------

void AcadmyPropsUI::pointHandAt(BaseButton* button) {
    if (button == nullptr || button->getParent() == nullptr) return;
    const engine::Size size = button->getContentSize();
    // Moves from the anchor to the middle: for a width of 100, an anchor x of 0 adds 50 and one of
    // 1 subtracts 50. The result is in the parent's coordinates, which is why the parent is passed
    // along with it.
    const engine::Vec2 centre = button->getPosition() + engine::Vec2(size.width * (0.5f - button->getAnchorPoint().x),
                                                                     size.height * (0.5f - button->getAnchorPoint().y));
    ArrowsSprite::getInstance()->showArrowsSpritePoint(
        button->getParent(), centre + engine::Vec2(0.f, s(kHandRise) + size.height / 2), 0, false, size, centre);
}

void AcadmyPropsUI::confirmButtonArrow(engine::Ref* /*sender*/) {
    for (BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        auto* dialog = dynamic_cast<CommonDialog*>(window);
        // The delegate test keeps the hand off a finish dialog of the same name that belongs to
        // another window.
        if (dialog != nullptr && dialog->getName() == kFinishDialogName && dialog->delegate == this) {
            pointHandAt(dialog->getLeftButton());
            return;
        }
    }
}
