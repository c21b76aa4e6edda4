// WorldMapCommon: the shared helpers of the world map and the quest list.
#include "Features/WorldMap/WorldMapCommon.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/TableViewPet.h"
#include "UI/ResAction.h"
#include "UI/TableViewPet.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace worldmap {

// Gives the world map and the quest list their shared lookups and drawing helpers, all free
// functions that keep no state of their own. The sought pet or item is read from the account on
// each call, and the quest helpers build on those two lookups, so a changed search shows at the
// next call. The reward and guide helpers work on nodes the caller passes in and mostly return
// quietly when one is null. The scale falls back to 1 when the stored one is zero or negative.
float screenScale() {
    const float scale = ScaleFactor::getInstance()->scale;
    return scale > 0.f ? scale : 1.f;
}

engine::Label* bmLabel(const std::string& shown, float size, const engine::Color3B& color) {
    return UiUtil::createWithBMFont(shown, ResourceManager::getInstance()->getBMFontFileName(), size, color);
}

ZQPetInfo* soughtPet() {
    // A piid of 0 means no pet is sought. The account is tested first because the later tests read
    // through it.
    if (myAccount == nullptr || myAccount->getBigMapPetPiid() == 0 || myAccount->getPetsManager() == nullptr) return nullptr;
    ZQPetBreedInfo* form = myAccount->getPetsManager()->getMapDistributionForPetBreedInfo(myAccount->getBigMapPetPiid());
    return form != nullptr ? form->getPetInfo() : nullptr;
}

ZQItemInfo* soughtItem() {
    if (myAccount == nullptr || myAccount->getBigMapItemIiid() == 0 || myAccount->getItemManager() == nullptr) return nullptr;
    return myAccount->getItemManager()->getItemInfoForIiid(myAccount->getBigMapItemIiid());
}

std::vector<int> soughtQuests() {
    // The item wins when both are sought; the two lists are not merged.
    if (const ZQItemInfo* item = soughtItem()) return item->getFoundqiid();
    if (const ZQPetInfo* pet = soughtPet()) return pet->getFoundqiid();
    return {};
}

bool isSoughtQuest(int qiid) {
    const auto listed = [qiid](const std::vector<int>& list) {
        for (int q : list) {
            if (q == qiid) return true;
        }
        return false;
    };
    const ZQPetInfo* pet = soughtPet();
    const ZQItemInfo* item = soughtItem();
    // Either list is enough here, so with both sought a quest of the pet's list counts although
    // soughtQuests() returns just the item's.
    return (pet != nullptr && listed(pet->getFoundqiid())) || (item != nullptr && listed(item->getFoundqiid()));
}

int tkidOf(const ZQUserTask* task) {
    return task != nullptr && task->getTaskInfo() != nullptr ? task->getTaskInfo()->getTkid() : 0;
}

std::map<int, int> taskRewards(const ZQTaskInfo* task) {
    std::map<int, int> out;
    if (task == nullptr) return out;
    for (const auto& [id, amount] : {std::pair{task->getGet1id(), task->getGet1value()},
                                     std::pair{task->getGet2id(), task->getGet2value()},
                                     std::pair{task->getGet3id(), task->getGet3value()}}) {
        // emplace does not overwrite: slots (5, 10), (5, 3), (7, 0) give {5: 10}, as the second 5
        // is refused and the 7 has no amount.
        if (amount > 0) out.emplace(id, amount);
    }
    return out;
}

void placeRewards(engine::Node* parent, const ZQTaskInfo* task, float right, float y) {
    if (parent == nullptr || task == nullptr) return;
    float x = right;
    // Walks the three slots directly and not through taskRewards(), so two slots with the same id
    // are both drawn.
    for (const auto& [id, amount] : {std::pair{task->getGet1id(), task->getGet1value()},
                                     std::pair{task->getGet2id(), task->getGet2value()},
                                     std::pair{task->getGet3id(), task->getGet3value()}}) {
        if (amount <= 0) continue;
        engine::Node* node = UiUtil::createGemsLable(UiUtil::getResourceIconName(id), amount, false);
        // A skipped reward leaves x alone, so no hole appears in the row.
        if (node == nullptr) continue;
        // With the anchor at the right edge, x is where the node ends. At scale 1, right = 300 and
        // widths 60 and 50 put the first node's edge at 300 and the second's at 300 - 60 - 15 =
        // 225.
        node->setAnchorPoint(engine::Vec2(1, 0.5f));
        node->setPosition(x, y);
        parent->addChild(node);
        x -= node->getContentSize().width + s(15);
    }
}

void flyRewards(const std::map<int, int>& rewards, engine::Node* button) {
    if (rewards.empty() || button == nullptr) return;
    const engine::Size size = button->getContentSize();
    ResAction::createAction(rewards, button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height)));
}

TableViewPet* addTaskTable(engine::Node* tab, TableViewPetDataSource* source, TableViewPetDelegate* delegate, float height) {
    TableViewPet* table = TableViewPet::create(source, engine::Size(s(742), s(height)), ScrollViewPet::kDirectionVertical);
    if (table == nullptr) return nullptr;
    table->setPosition(s(8), s(12));
    table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    table->setTableDelegate(delegate);
    // Source, size, fill order and delegate are all in place before the load. The source and the
    // delegate are handed over as plain pointers, so the caller keeps them alive as long as the
    // table.
    table->reloadData();
    tab->addChild(table, 2, 258);
    return table;
}

void pointAtTaskButton(engine::Node* button) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (button == nullptr || scene == nullptr) return;
    const engine::Size size = button->getContentSize();
    // World coordinates, because the hand hangs on the scene and not on the button's parent. At
    // scale 1 a 100 by 40 button centred at (400, 300) puts the hand at (290, 220).
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    ArrowsSprite::getInstance()->showArrowsSpritePoint(
        scene, centre + engine::Vec2(-size.width / 2 - s(60), -size.height / 2 - s(60)), 2, false, size, centre);
}

bool mapShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Node* map = scene != nullptr ? scene->getChildByTag(100000) : nullptr;
    // A map that is still in the scene but hidden counts as not shown.
    return map != nullptr && map->isVisible();
}

}  // namespace worldmap
