// UiUtil's shortcut dialogs: from a shortage of energy or of a researched item to its remedy.
#include "UI/UiUtil.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "UI/BaseButton.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"

#include "engine/notification/NotificationCenter.h"

namespace {

// The first argument openShop receives when the player picks the shop button.
constexpr int kEnergy = 1005;
// Both ends are included, so gotoAcademyWindowByIid looks at no more than 87 ids (8608 - 8522 +
// 1).
constexpr int kFirstResearchLevel = 8522;
constexpr int kLastResearchLevel = 8608;
const engine::Color3B kGreen{126, 210, 34};
const engine::Color3B kBlue{90, 170, 197};

// The caption is looked up when the button is built, so it is in the language loaded at that
// moment. Fields not set here keep ButtonType's defaults.
ButtonType button(const char* key, const engine::Color3B& colour) {
    ButtonType type;
    type.caption = ResourceManager::getInstance()->getLocalizedStringWithKey(key);
    type.buttonColor = colour;
    return type;
}

}  // namespace

void UiUtil::gotoGuideChickenDialog() {
    ButtonType receive = button("TXT_BASE_RECEIVE", kGreen);
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_NOT_ENOUGH_CHICKEN_TITLE"),
                                                text("TXT_FREE_CHICKEN_UNCALIM"), 1, &receive, nullptr);
    if (dialog == nullptr) return;
    dialog->addAtSceneCenter(true, true);
    if (BaseButton* only = dialog->getLeftButton()) {
        // The account and its script manager are looked up at the tap, because either may have
        // gone since the dialog opened. The dialog is asked to close first, so it closes even when
        // there is no account to receive for.
        only->addTouchEndedListener([dialog](engine::Ref*, TouchType) {
            dialog->removeWindowFromParent();
            if (myAccount != nullptr && myAccount->getPScriptManager() != nullptr) {
                myAccount->getPScriptManager()->receiveChickenScript();
            }
        });
    }
}

void UiUtil::gotoBuyChickenDialog() {
    ButtonType cancel = button("TXT_BASE_CANCEL", kBlue);
    ButtonType shop = button("TXT_BASE_SHOP", kGreen);
    // The order of the two types matters: cancel comes first and is wired through getLeftButton,
    // shop second through getRightButton.
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogNoTitleNoClose, text("TXT_NOT_ENOUGH_CHICKEN_TITLE"),
                                                text("TXT_NOT_ENOUGH_CHICKEN_CONTENT"), 2, &cancel, &shop);
    if (dialog == nullptr) return;
    dialog->addAtSceneCenter(true, true);
    if (BaseButton* left = dialog->getLeftButton()) {
        left->addTouchEndedListener([dialog](engine::Ref*, TouchType) { dialog->removeWindowFromParent(); });
    }
    if (BaseButton* right = dialog->getRightButton()) {
        right->addTouchEndedListener([dialog](engine::Ref*, TouchType) {
            // openShop is a replaceable function that may be unset, in which case the tap just
            // closes the dialog.
            if (const auto& open = seams().openShop) open(kEnergy, 0, 0, false);
            dialog->removeWindowFromParent();
        });
    }
}

// Works backwards from an item to the research that yields it. An unknown item, a missing manager
// or no matching level ends the call silently.
void UiUtil::gotoAcademyWindowByIid(int iid) {
    if (myAccount == nullptr || myAccount->getItemManager() == nullptr) return;
    if (myAccount->getItemManager()->getItemInfoForIiid(iid) == nullptr) return;
    const ResearchManager* research = myAccount->getPResearchManager();
    if (research == nullptr) return;
    const ZQResearchInfoLevel* chosen = nullptr;
    // Ids rise and the loop stops at the first match, so the lowest level wins when several yield
    // the same item.
    for (int rlid = kFirstResearchLevel; rlid <= kLastResearchLevel && chosen == nullptr; ++rlid) {
        const ZQResearchInfoLevel* record = research->getResearchInfoLevelForRlid(rlid);
        if (record != nullptr && record->getResearchLevel() != nullptr &&
            record->getResearchLevel()->getGet1id() == iid) {
            chosen = record;
        }
    }
    if (chosen == nullptr) return;
    if (myAccount->getIsInBigMap()) engine::NotificationCenter::getInstance()->postNotification("switch_layer");
    // The script takes the record's riid, not the item id or the level id that was scanned.
    if (ScriptManager* script = myAccount->getPScriptManager()) script->researchFinish(chosen->getRiid());
}
