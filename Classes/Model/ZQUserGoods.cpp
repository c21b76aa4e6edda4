// ZQUserGoods: the reward and daily-reward queries of one goods entry.
#include "Model/ZQUserGoods.h"

#include "Foundation/ResourceManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQGoodsInfo.h"

bool ZQUserGoods::isGoodsHaveGetType(eGoodsType type) const {
    const ZQGoodsInfo* info = _goodsInfo;
    return info && (info->getGet1type() == type || info->getGet2type() == type || info->getGet3type() == type);
}

bool ZQUserGoods::isGoodsHaveGetId(eResourcesType id) const {
    const ZQGoodsInfo* info = _goodsInfo;
    return info && (info->getGet1id() == id || info->getGet2id() == id || info->getGet3id() == id);
}

// The first reward is not consulted, so a mode counts only when the second or third reward carries
// it.
bool ZQUserGoods::isGoodsGetMode(goodsGetMode mode) const {
    return _goodsInfo && (_goodsInfo->getGet2mode() == mode || _goodsInfo->getGet3mode() == mode);
}

// The second reward wins when both share the mode. The fallback means a non-zero id does not prove
// that the mode exists; isGoodsGetMode tells that. With modes 2 and 3 on the second and third
// rewards, asking for 3 gives the third id and asking for 1 gives the first.
int ZQUserGoods::getGoodsGetModeToId(goodsGetMode mode) const {
    if (!_goodsInfo) return 0;
    if (_goodsInfo->getGet2mode() == mode) return _goodsInfo->getGet2id();
    if (_goodsInfo->getGet3mode() == mode) return _goodsInfo->getGet3id();
    return _goodsInfo->getGet1id();
}

// The order of tests must match getGoodsGetModeToId, or an id would be paired with another
// reward's amount.
int ZQUserGoods::getGoodsGetModeToValue(goodsGetMode mode) const {
    if (!_goodsInfo) return 0;
    if (_goodsInfo->getGet2mode() == mode) return _goodsInfo->getGet2value();
    if (_goodsInfo->getGet3mode() == mode) return _goodsInfo->getGet3value();
    return _goodsInfo->getGet1value();
}

bool ZQUserGoods::isEverydayReceive() const {
    return isEverydayReceiveAt(TimeManager::getInstance()->getCurrentTime());
}

// With _nextreceive 100 and _endtime 200, times 100 to 199 pass and 200 fails. The mode test also
// covers a missing goods row.
bool ZQUserGoods::isEverydayReceiveAt(int now) const {
    return now >= _nextreceive && isGoodsGetMode(GOODS_GET_EVERY_DAY) && now < _endtime;
}

std::string ZQUserGoods::getRecommendName(int kind) {
    const char* key = nullptr;
    switch (kind) {
        case 1: key = "TXT_BASE_HOT"; break;
        case 2: key = "TXT_BASE_NEW_GOODS"; break;
        case 3: key = "TXT_BASE_SALE"; break;
        // Returning here keeps a null key from reaching the lookup below.
        default: return {};
    }
    return ResourceManager::getInstance()->getLocalizedStringWithKey(key);
}

engine::Color3B ZQUserGoods::getRecommendColor(int kind) {
    switch (kind) {
        case 1: return {173, 51, 51};
        case 2: return {170, 249, 255};
        case 3: return {242, 146, 40};
        default: return {0, 0, 0};
    }
}
