// WorldMapCommon: the shared helpers of the world map and the quest list.
#include "Features/WorldMap/WorldMapCommon.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ClewFont.h"

namespace worldmap {

std::string text(const std::string& key) { return ResourceManager::getInstance()->getLocalizedStringWithKey(key); }

float s(float v) { return ScaleFactor::getIphoneIpadValue(v); }

float screenScale() {
    const float scale = ScaleFactor::getInstance()->scale;
    return scale > 0.f ? scale : 1.f;
}

void toast(const std::string& key, const engine::Color3B& color) {
    ClewFont::getInstance()->addClewFont(text(key), color, 3.f, 17);
}

void toastText(const std::string& shown, const engine::Color3B& color) {
    ClewFont::getInstance()->addClewFont(shown, color, 3.f, 17);
}

engine::Label* bmLabel(const std::string& shown, float size, const engine::Color3B& color) {
    return UiUtil::createWithBMFont(shown, ResourceManager::getInstance()->getBMFontFileName(), size, color);
}

ZQPetInfo* soughtPet() {
    if (myAccount == nullptr || myAccount->getBigMapPetPiid() == 0 || myAccount->getPetsManager() == nullptr) return nullptr;
    ZQPetBreedInfo* form = myAccount->getPetsManager()->getMapDistributionForPetBreedInfo(myAccount->getBigMapPetPiid());
    return form != nullptr ? form->getPetInfo() : nullptr;
}

ZQItemInfo* soughtItem() {
    if (myAccount == nullptr || myAccount->getBigMapItemIiid() == 0 || myAccount->getItemManager() == nullptr) return nullptr;
    return myAccount->getItemManager()->getItemInfoForIiid(myAccount->getBigMapItemIiid());
}

std::vector<int> soughtQuests() {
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
    return (pet != nullptr && listed(pet->getFoundqiid())) || (item != nullptr && listed(item->getFoundqiid()));
}

}  // namespace worldmap
