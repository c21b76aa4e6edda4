// GoodsManager: building the shop lists from the tables, their lookups, the daily-reward periods and the work-queue price.
#include "Model/GoodsManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Foundation/ScDataManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"

namespace {

// Turns the goods tables into shop entries, each tying one goods row to its class row. One list
// holds all the entries and owns them, while the sale list holds the same pointers for rows whose
// state is 0, so a change made through one list shows in the other. Lookups and class lists read
// one of the two, and the daily-reward code works on the sale list with the current time.
constexpr int kRandomGoodsId = 1521;

template <class Pred>
ZQUserGoods* findFirst(const std::vector<ZQUserGoods*>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : *it;
}

int rowSort(const ZQUserGoods* goods) {
    // A missing entry or row gets the smallest int, which puts it last in the descending order of
    // goodsSort.
    return goods && goods->getGoodsInfo() ? goods->getGoodsInfo()->getSort() : INT_MIN;
}

}  // namespace

GoodsManager::GoodsManager() {
    const ScDataManager* data = ScDataManager::getInstance();
    for (const auto& row : data->getGoodsClassAll().goodsClass) _goodsClasses.push_back(new ZQGoodsClass(row));
    for (const auto& row : data->getGoodsInfoAll().goodsInfo) _goodsInfos.push_back(new ZQGoodsInfo(row));

    // Runs after both row lists are filled, because the class lookup searches _goodsClasses. A
    // goods row whose class is unknown stays in _goodsInfos but gets no shop entry.
    for (ZQGoodsInfo* info : _goodsInfos) {
        ZQGoodsClass* goodsClass = getGoodsClassForGcid(info->getGcid());
        if (!goodsClass) continue;
        auto* goods = new ZQUserGoods();
        goods->setGoodsid(info->getGoodsid());
        goods->setGoodsInfo(info);
        goods->setGoodsClass(goodsClass);
        if (info->getState() == 0) _saleGoods.push_back(goods);
        _allGoods.push_back(goods);
    }
}

GoodsManager::~GoodsManager() {
    // Entries go before the rows they point to. The sale list is not released, since its pointers
    // are also in _allGoods and would lose a second reference.
    for (ZQUserGoods* goods : _allGoods) goods->release();
    for (ZQGoodsInfo* info : _goodsInfos) info->release();
    for (ZQGoodsClass* goodsClass : _goodsClasses) goodsClass->release();
}

ZQGoodsClass* GoodsManager::getGoodsClassForGcid(int gcid) const {
    auto it = std::find_if(_goodsClasses.begin(), _goodsClasses.end(),
                           [gcid](const ZQGoodsClass* c) { return c->getGcid() == gcid; });
    return it == _goodsClasses.end() ? nullptr : *it;
}

int GoodsManager::getGoodsClassForIndex(int gcid) const {
    for (std::size_t i = 0; i < _goodsClasses.size(); ++i) {
        if (_goodsClasses[i]->getGcid() == gcid) return static_cast<int>(i);
    }
    // The result is a position in the class list, and 0 stands both for the first class and for no
    // match, so it does not prove that the class exists.
    return 0;
}

ZQUserGoods* GoodsManager::getGoodsInfoForGoodsid(int goodsid) const {
    return findFirst(_saleGoods, [goodsid](const ZQUserGoods* g) { return g->getGoodsid() == goodsid; });
}

ZQUserGoods* GoodsManager::getGoodsInfoProhibitForGoodsid(int goodsid) const {
    return findFirst(_allGoods, [goodsid](const ZQUserGoods* g) { return g->getGoodsid() == goodsid; });
}

ZQUserGoods* GoodsManager::getAllGoodsInfoForProductid(const std::string& productid) const {
    return findFirst(_allGoods, [&productid](const ZQUserGoods* g) {
        return g->getGoodsInfo() && g->getGoodsInfo()->getProductid() == productid;
    });
}

// Nothing is drawn at random: the entry has a fixed id, and the result is null when that id is not
// on sale.
ZQUserGoods* GoodsManager::getUserGoodsForRandom() const { return getGoodsInfoForGoodsid(kRandomGoodsId); }

std::vector<ZQUserGoods*> GoodsManager::entriesOfClass(const std::vector<ZQUserGoods*>& list, int gcid) const {
    std::vector<ZQUserGoods*> out;
    for (ZQUserGoods* goods : list) {
        if (goods->getGoodsClass() && goods->getGoodsClass()->getGcid() == gcid) out.push_back(goods);
    }
    goodsSort(out);
    return out;
}

std::vector<ZQUserGoods*> GoodsManager::getUserGoodsVectorForGcid(int gcid) const {
    return entriesOfClass(_saleGoods, gcid);
}

std::vector<ZQUserGoods*> GoodsManager::getAllUserGoodsVectorForGcid(int gcid) const {
    return entriesOfClass(_allGoods, gcid);
}

std::vector<ZQUserGoods*> GoodsManager::getGoodsAllProductid() const {
    if (_goodsClasses.empty()) return {};
    // The class is chosen by position, the first row of the class table, so reordering that table
    // changes what this returns.
    return entriesOfClass(_allGoods, _goodsClasses.front()->getGcid());
}

void GoodsManager::goodsSort(std::vector<ZQUserGoods*>& goods) {
    // Highest sort value first: 5, 9 and an entry without a row come out as 9, 5, then the entry
    // without a row. Equal values have no fixed order.
    std::sort(goods.begin(), goods.end(),
              [](const ZQUserGoods* a, const ZQUserGoods* b) { return rowSort(a) > rowSort(b); });
}

void GoodsManager::setGoodsForTouch(bool touch) {
    for (ZQUserGoods* goods : _saleGoods) {
        if (goods->getGoodsInfo() && goods->getGoodsInfo()->getPaymode() == kGoodsPaymodeStore) goods->setIsTouch(touch);
    }
}

void GoodsManager::initUserGoodsAllVector() {
    for (ZQUserGoods* goods : _saleGoods) {
        goods->setBuytimes(0);
        goods->setNextreceive(0);
        goods->setCooldown(0);
        goods->setCreattime(0);
        goods->setLasttime(0);
        goods->setEndtime(0);
        goods->setIsTouch(true);
    }
}

void GoodsManager::removeGoodsForGoodId(int goodsid) {
    auto it = std::find_if(_saleGoods.begin(), _saleGoods.end(),
                           [goodsid](const ZQUserGoods* g) { return g->getGoodsid() == goodsid; });
    // Only the sale list lets go of the entry. It stays alive in _allGoods, where
    // getGoodsInfoProhibitForGoodsid still finds it.
    if (it != _saleGoods.end()) _saleGoods.erase(it);
}

int GoodsManager::getEverydayReceiveForType(eGoodsClass gcid) const {
    // The clock is read once so that all entries are judged against the same moment.
    const int now = TimeManager::getInstance()->getCurrentTime();
    return static_cast<int>(std::count_if(_saleGoods.begin(), _saleGoods.end(), [gcid, now](const ZQUserGoods* g) {
        return g->getGoodsClass() && g->getGoodsClass()->getGcid() == gcid && g->isEverydayReceiveAt(now);
    }));
}

void GoodsManager::initQueueGoods() {
    if (!myAccount) return;
    const int queueGoodsId = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GOODS_WORK_QUEUE_ID");
    auto it = std::find_if(_goodsInfos.begin(), _goodsInfos.end(),
                           [queueGoodsId](const ZQGoodsInfo* info) { return info->getGoodsid() == queueGoodsId; });
    // The price is written into the shared goods row, so entries linked to that row show it. It is
    // a value taken at this call and stays until it is set again.
    if (it != _goodsInfos.end()) (*it)->setPrice(myAccount->buyWorkerGems());
}

void GoodsManager::setGoodsInfoEndTime(int goodsid) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    const int64_t day = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_TIME_ONE_DAY");
    for (ZQUserGoods* goods : _saleGoods) {
        if (goods->getGoodsid() != goodsid || !goods->getGoodsInfo()) continue;
        // A period still running is left alone, so a repeated call does not prolong it. Both
        // comparisons are strict: an end time equal to now does not start a new period yet.
        if (goods->getNextreceive() < now && goods->isGoodsGetMode(GOODS_GET_EVERY_DAY) && goods->getEndtime() < now) {
            // Day counts come from a table: keep the end inside the int range instead of wrapping.
            const int64_t end = now + static_cast<int64_t>(goods->getGoodsInfo()->getGet2day()) * day;
            goods->setEndtime(static_cast<int>(std::clamp<int64_t>(end, INT_MIN, INT_MAX)));
        }
    }
}
