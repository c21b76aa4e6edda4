// ShopLayer: creating the shop, its tabs, goods list and bars, the clock refresh, the observers and the claim of background store orders.
#include "Features/Shop/ShopLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/UniqueID_Data.h"
#include "Features/Shop/ShopViewCell.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/GameFunctionManager.h"
#include "Model/GoodsManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/LabelProgressLayer.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"

namespace {

// Layout, in reference units (scaled where used).
constexpr float kCardHeight = 197.f;
constexpr float kCellGap = 36.f;
// Added to twice the card height and one gap, this gives a column of 309 by 430 reference units (2
// * 197 + 36).
constexpr float kCellWidth = 297.f + 12.f;
constexpr float kListX = 10.f;
constexpr float kListY = 62.f;
constexpr float kListInset = 20.f;
constexpr float kTabsX = 10.f;
constexpr float kTabsDrop = 112.f;
const engine::Size kWideBar{174, 34};
const engine::Size kNarrowBar{149, 34};
constexpr float kBarsX = 24.f;
constexpr float kBarsY = 18.f;
constexpr float kBarGap = 12.f;
const engine::Color3B kBarColor{90, 170, 197};
const engine::Color3B kEnergyFill{244, 210, 150};

// Goods class ids, matched against getGcid when a mode restricts the shop to a single tab. They
// are a different number range from the modes 1008 and 1005.
constexpr int kStoreClass = 1501;
constexpr int kEnergyClass = 1502;
constexpr int kFirstChapter = 103;
constexpr int kTutorialStage = 101;
constexpr int kEnterStep = 1010010;

// The order is a contract: the values index both the specs table in createBars and _bars, and
// callers of getBar rely on food, coins, hearts, energy, gems. A new bar needs a matching row in
// specs.
enum Bar { kFood, kCoins, kHearts, kEnergy, kGems, kBarCount };

// Indexed by the source argument of createShopLayer, so entries must keep their places. Slot 0 is
// empty because source 0 is not reported.
const char* const kSources[] = {"",          "fromChickenTab", "fromGemsTab",  "fromHammerTab", "fromBuilding",
                                "fromBuildingGem", "fromBuildingHeart", "fromVip", "fromAcademy", "fromPocket"};

// Null while there is no account, so callers test the manager instead of testing myAccount as
// well.
GoodsManager* goodsManager() { return myAccount ? myAccount->getPGoodsManager() : nullptr; }

// Two ints of eleven characters, the slash and the terminator need 24 bytes, so 32 holds any pair;
// ratio(3, 10) gives "3/10".
std::string ratio(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", a, b);
    return text;
}

ZQUserGameFunction* gameFunction(const char* key) {
    GameFunctionManager* functions = myAccount ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

/** Mode 0 shows only the real-money goods until the shop is open and the first chapter is no longer new. */
int shownMode(int mode) {
    // A mode other than 0 was asked for explicitly and is kept. The checks below can only narrow
    // the full shop.
    if (mode != 0) return mode;
    const ZQUserGameFunction* shop = gameFunction("FUNCTION_SHOP");
    if (shop == nullptr || !shop->isOpen()) return ShopLayer::kRealMoneyMode;
    // A chapter record that cannot be found does not narrow the shop; only one found and still
    // flagged new does.
    const ZQUserChapter* chapter = myAccount ? myAccount->getChapterByCpid(kFirstChapter) : nullptr;
    if (chapter != nullptr && chapter->getNew() == 1) return ShopLayer::kRealMoneyMode;
    return mode;
}

// Decides per goods what a tab lists, on top of the class filter in initData. A goods without its
// info row is dropped in every mode, so code that reads _goods can count on the row being there at
// the time of listing.
bool listsGoods(int mode, const ZQUserGoods* goods) {
    const ZQGoodsInfo* row = goods != nullptr ? goods->getGoodsInfo() : nullptr;
    if (row == nullptr) return false;
    // The mode number doubles as the value compared: 1008 is matched against the pay mode here,
    // while 1005 is matched against the first gained id on the next line.
    if (mode == ShopLayer::kRealMoneyMode) return row->getPaymode() == ShopLayer::kRealMoneyMode;
    if (mode == ShopLayer::kEnergyMode) return row->getGet1id() == ShopLayer::kEnergyMode;
    return true;
}

}  // namespace

// Compares today's purchase count with the value configured for the player's VIP level and this
// function. With a value of 5, four purchases give false and five give true. If the function, the
// account or the setting is missing the answer is false, so missing configuration does not block a
// purchase.
bool ShopLayer::energyAtLimit() {
    const ZQUserGameFunction* function = gameFunction("FUNCTION_SHOP_BUY_CHICKEN");
    if (function == nullptr || !myAccount || myAccount->getPVipSettingManager() == nullptr) return false;
    const ZQVipSetting* setting =
        myAccount->getPVipSettingManager()->getVipSettingForGfid(myAccount->getVip(), function->getGfid());
    return setting != nullptr && myAccount->getUserCount()->getDailybuychicken() >= setting->getValue();
}

// Two-step creation: the constructor only sets defaults and initShop does the work that can fail.
// On failure the reference held here is released; on success it is handed to the autorelease pool,
// so the caller must add the window to the scene or retain it.
ShopLayer* ShopLayer::createShopLayer(int mode, int goodsClassId, int source, bool ownDelegate) {
    auto* window = new (std::nothrow) ShopLayer();
    if (window == nullptr) return nullptr;
    if (!window->initShop(mode, goodsClassId, source, ownDelegate)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool ShopLayer::initShop(int mode, int goodsClassId, int source, bool ownDelegate) {
    // Source 6 gives "fromBuildingHeart"; 0, negative numbers and anything from 10 up give an
    // empty name, and then no event is logged.
    const std::string sourceName = source > 0 && source < static_cast<int>(std::size(kSources)) ? kSources[source] : "";
    if (!sourceName.empty()) {
        PluginFlurryManager::getInstance()->logEvent("EnterShop",
                                                     std::map<std::string, std::string>{{"shopSource", sourceName}});
    }
    const std::string title = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_MYSTERIOUS_SHOP");
    // The window must be laid out before anything else, because initData measures content and adds
    // its children there.
    if (!initWindow(DataDef::bigNormalWindow, title.c_str(), true) || content == nullptr) return false;
    setName(kName);
    _openMode = mode;
    _goodsClassId = goodsClassId;
    _source = source;
    _ownDelegate = ownDelegate;
    // The requested mode stays in _openMode for getMode, while _mode holds the result of the
    // fallback and drives the filtering. Both, and _goodsClassId, must be set before initData
    // reads them.
    _mode = shownMode(mode);
    // With this flag the window listens to its own window events, which is how its windowMoveOver
    // and windowClose can be reached without an outside delegate.
    if (ownDelegate) delegate = this;
    initData();
    return true;
}

// Builds the contents in dependency order: tab classes, tab bar, goods of the selected tab, list,
// bars. The clock and the observers start last, so their handlers find the members already filled.
void ShopLayer::initData() {
    const engine::Size c = content->getContentSize();
    _tabClasses.clear();
    std::vector<std::string> titles;
    if (GoodsManager* manager = goodsManager()) {
        // Zero means no class filter. Mode 1005 keeps class 1502 and any other non-zero mode keeps
        // class 1501.
        const int only = _mode == 0 ? 0 : _mode == kEnergyMode ? kEnergyClass : kStoreClass;
        for (const ZQGoodsClass* goodsClass : manager->getGoodsClassAllVector()) {
            if (goodsClass == nullptr || (only != 0 && goodsClass->getGcid() != only)) continue;
            // The preselected tab is a position among the tabs kept so far, not a class id: if two
            // classes were added before the match, _tabIndex becomes 2. Without a match it stays
            // at its default of 0, the first tab.
            if (_mode == 0 && _goodsClassId > 0 && goodsClass->getGcid() == _goodsClassId) {
                _tabIndex = static_cast<int>(_tabClasses.size());
            }
            // _tabClasses and titles grow together, so a tab's index leads straight to its class
            // id even when classes were skipped.
            _tabClasses.push_back(goodsClass->getGcid());
            titles.push_back(ResourceManager::getInstance()->getLocalizedStringWithKey(goodsClass->getName()));
        }
    }
    _tabs = TableUi::createTabelUi(TableTypeButton, titles, 0);
    if (_tabs != nullptr) {
        _tabs->setPosition(s(kTabsX), c.height - s(kTabsDrop));
        _tabs->setTableUiDelegate(this);
        _tabs->setDefaultSelectIndex(_tabIndex);
        content->addChild(_tabs);
    }
    // Has to run before the list is created and reloaded, since the data source methods answer
    // from _goods and _cellCount.
    setGoodsData(_tabIndex);

    // The height is computed once and shared by the list's view size and tableCellSizeForIndex, so
    // one column fills the list from top to bottom and scrolling is purely horizontal.
    _cellHeight = 2 * s(kCardHeight) + s(kCellGap);
    _list = TableViewPet::create(this, engine::Size(c.width - s(kListInset), _cellHeight),
                                 ScrollViewPet::kDirectionHorizontal);
    if (_list != nullptr) {
        _list->setPosition(s(kListX), s(kListY));
        _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _list->setTableDelegate(this);
        content->addChild(_list);
        _list->reloadData();
    }
    createBars();
    updateTableUi();
    // Once a second is enough because the deadlines checked by needsRefresh are compared with
    // now() as whole numbers. The destructor unschedules it.
    schedule(ENGINE_SEL_SCHEDULE(ShopLayer::tick), 1.0f);
    addObservers();
}

// Rebuilds _goods and _cellCount for one tab; an index out of range or a missing manager leaves
// both empty. The list is not told, so a caller with a live list must call reloadData afterwards,
// as tableIndex does.
void ShopLayer::setGoodsData(int index) {
    _goods.clear();
    GoodsManager* manager = goodsManager();
    if (manager != nullptr && index >= 0 && index < static_cast<int>(_tabClasses.size())) {
        for (ZQUserGoods* goods : manager->getUserGoodsVectorForGcid(_tabClasses[static_cast<size_t>(index)])) {
            if (!listsGoods(_mode, goods)) continue;
            // The flag sits on the goods record, which outlives this list, so it is cleared here
            // to keep a card from coming back with its info side still marked as shown.
            goods->setIsShowInfo(false);
            _goods.push_back(goods);
        }
    }
    // Rounds up so that an odd last goods gets its own column: 7 goods give 4 columns, 8 give 4
    // and none gives 0.
    _cellCount = static_cast<int>((_goods.size() + 1) / 2);
}

void ShopLayer::createBars() {
    if (!myAccount) return;
    struct Spec {
        int resource;
        int value;
        engine::Size size;
    };
    // Rows follow the Bar enum. The first number is the resource id used to look up the icon.
    const Spec specs[kBarCount] = {{1003, myAccount->getFood(), kWideBar},
                                   {1002, myAccount->getGcoin(), kWideBar},
                                   {1004, myAccount->getHeart(), kNarrowBar},
                                   {1005, myAccount->getChicken(), kNarrowBar},
                                   {1001, myAccount->getGems(), kNarrowBar}};
    float x = s(kBarsX);
    _bars.assign(kBarCount, nullptr);
    // Bars are laid out left to right by their left edges and placed by their centres. In
    // reference units the first edge is at 24 and its centre at 111; the second edge is at 24 +
    // 174 + 12 = 210.
    for (int i = 0; i < kBarCount; ++i) {
        const engine::Size size = s(specs[i].size);
        const bool energy = i == kEnergy;
        const std::string text = energy ? ratio(specs[i].value, myAccount->getMaxChicken())
                                        : UiUtil::getNumberSpace(specs[i].value);
        LabelProgressLayer* bar =
            LabelProgressLayer::createLabelWithTitle(text, UiUtil::getResourceIconForId(specs[i].resource), kBarColor, size);
        if (bar != nullptr) {
            bar->setPosition(x + size.width / 2, s(kBarsY) + size.height / 2);
            if (energy) bar->setPrgressColor(kEnergyFill);
            // Energy alone has a maximum here; the other four pass 0 and show a plain spaced
            // number.
            bar->setMaxCount(energy ? myAccount->getMaxChicken() : 0);
            bar->setCurrentCount(specs[i].value);
            bar->resetProgress();
            bar->setBodyText(text);
            content->addChild(bar);
        }
        // A bar that could not be created is stored as null and still takes its width, so the
        // later bars keep their index and place. Users of getBar therefore check for null.
        _bars[static_cast<size_t>(i)] = bar;
        x += size.width + s(kBarGap);
    }
}

LabelProgressLayer* ShopLayer::getBar(int index) const {
    return index >= 0 && index < static_cast<int>(_bars.size()) ? _bars[static_cast<size_t>(index)] : nullptr;
}

void ShopLayer::updateTableUi() {
    GoodsManager* manager = goodsManager();
    if (_tabs == nullptr || manager == nullptr) return;
    // Each tab counts its own class, whichever classes the mode shows.
    for (size_t i = 0; i < _tabClasses.size(); ++i) {
        _tabs->setRightNum(static_cast<int>(i), manager->getEverydayReceiveForType(static_cast<eGoodsClass>(_tabClasses[i])));
    }
}

// An index outside the tabs is ignored. The bar is changed first because tableIndex reads the
// selection back from it rather than taking a parameter.
void ShopLayer::setTableIndex(int index) {
    if (_tabs == nullptr || index < 0 || index >= static_cast<int>(_tabClasses.size())) return;
    _tabs->setDefaultSelectIndex(index);
    tableIndex(_tabs);
}

// --- the list -----------------------------------------------------------------------------

engine::Size ShopLayer::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(s(kCellWidth), _cellHeight);
}

ssize_t ShopLayer::numberOfCellsInTableView(TableViewPet* /*table*/) { return _cellCount; }

// Column i holds goods 2i on top and 2i + 1 below. With 7 goods, column 3 shows goods 6 and an
// empty lower half, passed as null. A recycled cell is refilled, and a new one is made only when
// none can be dequeued.
engine::TableViewCell* ShopLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    const auto upper = static_cast<size_t>(index) * 2;
    ZQUserGoods* up = upper < _goods.size() ? _goods[upper] : nullptr;
    ZQUserGoods* down = upper + 1 < _goods.size() ? _goods[upper + 1] : nullptr;
    if (auto* cell = dynamic_cast<ShopViewCell*>(table != nullptr ? table->dequeueCell() : nullptr)) {
        cell->updateViewCell(up, down);
        return cell;
    }
    // The card callback does nothing because touches are settled in tableCellTouched.
    return ShopViewCell::createShopViewCell(up, down, [](ShopItemButton*, int, bool) {});
}

ShopItemButton* ShopLayer::getShopItemForGoodsId(int goodsid) const {
    if (_list == nullptr) return nullptr;
    for (int i = 0; i < _cellCount; ++i) {
        auto* cell = dynamic_cast<ShopViewCell*>(_list->cellAtIndex(i));
        // Columns without a cell at the moment are skipped, so a goods that is listed but scrolled
        // out of reach can yield null.
        if (cell == nullptr) continue;
        for (ShopItemButton* card : {cell->getItemButtonUp(), cell->getItemButtonDown()}) {
            const ZQUserGoods* goods = card != nullptr ? card->getGoodsData() : nullptr;
            if (goods != nullptr && goods->getGoodsid() == goodsid) return card;
        }
    }
    return nullptr;
}

// --- the clock ----------------------------------------------------------------------------

void ShopLayer::tick(float dt) { updateCell(dt); }

// Energy goods are decided by the daily limit alone, before force or any time is looked at. For
// the others one deadline strictly later than now is enough: at 1000, an end time of 1060 asks for
// a refresh and one of 1000 does not.
bool ShopLayer::needsRefresh(const ZQUserGoods* goods, bool force) const {
    if (goods == nullptr) return false;
    if (goods->getGoodsid() == ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GOODS_CHICKEN_ID")) {
        return energyAtLimit();
    }
    const int at = now();
    return force || goods->getEndtime() > at || goods->getNextreceive() > at || goods->getCooldown() > at;
}

void ShopLayer::updateCell(float /*dt*/, bool force) {
    if (_list == nullptr) return;
    for (int i = 0; i < _cellCount; ++i) {
        auto* cell = dynamic_cast<ShopViewCell*>(_list->cellAtIndex(i));
        if (cell == nullptr) continue;
        // Must pair goods with columns exactly as tableCellAtIndex does, or a refresh would put
        // another goods on the card.
        const auto upper = static_cast<size_t>(i) * 2;
        ZQUserGoods* up = upper < _goods.size() ? _goods[upper] : nullptr;
        ZQUserGoods* down = upper + 1 < _goods.size() ? _goods[upper + 1] : nullptr;
        // A card in the middle of its action is passed over, so its contents are not swapped while
        // it moves. The two halves are judged separately.
        if (needsRefresh(up, force) && !cell->getItemButtonUp()->getIsAction()) cell->updateViewCellUp(up);
        if (needsRefresh(down, force) && !cell->getItemButtonDown()->getIsAction()) cell->updateViewCellDown(down);
    }
}

// --- observers ----------------------------------------------------------------------------

struct ShopLayer::Observed {
    const char* name;
    engine::SEL_CallFuncO selector;
};

// The single table of names and handlers. addObservers and removeObservers both walk it, so a name
// added here is registered and removed without further changes.
const ShopLayer::Observed* ShopLayer::observed(size_t& count) {
    static const Observed table[] = {
        {"account_gems", ENGINE_SEL_CALLFUNC_O(ShopLayer::onAccountGems)},
        {"account_food", ENGINE_SEL_CALLFUNC_O(ShopLayer::onAccountFood)},
        {"account_energy", ENGINE_SEL_CALLFUNC_O(ShopLayer::onAccountEnergy)},
        {"account_heart", ENGINE_SEL_CALLFUNC_O(ShopLayer::onAccountHeart)},
        {"account_gcoin", ENGINE_SEL_CALLFUNC_O(ShopLayer::onAccountGcoin)},
        {"Gems_And_Hearts_Arrow", ENGINE_SEL_CALLFUNC_O(ShopLayer::onGemsAndHeartsArrow)},
        {"GUIDE_SHOP_CLASSIFY", ENGINE_SEL_CALLFUNC_O(ShopLayer::onGuideClassify)},
        {"GUIDE_SHOP_GOODS", ENGINE_SEL_CALLFUNC_O(ShopLayer::onGuideGoods)},
        {"GUIDE_CONFIRM_BUTTON", ENGINE_SEL_CALLFUNC_O(ShopLayer::onGuideConfirm)},
        {"GUIDE_WINDOW_CLOSE_BUTTON", ENGINE_SEL_CALLFUNC_O(ShopLayer::onGuideClose)},
        {"GUIDE_SHOP_CLOSE_BUTTON", ENGINE_SEL_CALLFUNC_O(ShopLayer::onGuideClose)}};
    count = std::size(table);
    return table;
}

void ShopLayer::addObservers() {
    size_t count = 0;
    const Observed* table = observed(count);
    auto* centre = engine::NotificationCenter::getInstance();
    for (size_t i = 0; i < count; ++i) centre->addObserver(this, table[i].selector, table[i].name, nullptr);
}

void ShopLayer::removeObservers() {
    // Only the shop's own names: the window base keeps observing its removal notice.
    auto* centre = engine::NotificationCenter::peekInstance();
    if (centre == nullptr) return;
    size_t count = 0;
    const Observed* table = observed(count);
    for (size_t i = 0; i < count; ++i) centre->removeObserver(this, table[i].name);
}

// The account handlers read the current value from the account and ignore the notification's
// object. The bar may be null if its creation failed.
void ShopLayer::onAccountGems(engine::Ref*) {
    if (getBar(kGems) != nullptr && myAccount) getBar(kGems)->resetCurrentCount(myAccount->getGems());
}
void ShopLayer::onAccountFood(engine::Ref*) {
    if (getBar(kFood) != nullptr && myAccount) getBar(kFood)->resetCurrentCount(myAccount->getFood());
}
void ShopLayer::onAccountHeart(engine::Ref*) {
    if (getBar(kHearts) != nullptr && myAccount) getBar(kHearts)->resetCurrentCount(myAccount->getHeart());
}
void ShopLayer::onAccountGcoin(engine::Ref*) {
    if (getBar(kCoins) != nullptr && myAccount) getBar(kCoins)->resetCurrentCount(myAccount->getGcoin());
}
// Unlike the other bars, the maximum may have changed too, so both counts are set before the
// progress is reset and the "current/maximum" text is written again.
void ShopLayer::onAccountEnergy(engine::Ref*) {
    LabelProgressLayer* bar = getBar(kEnergy);
    if (bar == nullptr || !myAccount) return;
    bar->setMaxCount(myAccount->getMaxChicken());
    bar->setCurrentCount(myAccount->getChicken());
    bar->resetProgress();
    bar->setBodyText(ratio(myAccount->getChicken(), myAccount->getMaxChicken()));
}

// --- life ---------------------------------------------------------------------------------

void ShopLayer::onEnter() {
    BaseWindow::onEnter();
    // The entry script runs only at tutorial stage 101, after the base class has finished
    // entering.
    if (myAccount && myAccount->getNewuser() == kTutorialStage && myAccount->getPNoviceScriptManager() != nullptr) {
        myAccount->getPNoviceScriptManager()->runScript(kEnterStep);
    }
}

void ShopLayer::onExit() {
    // Notifications stop as soon as the window leaves the scene, without waiting for its
    // destruction. The destructor repeats the call for a window that never entered the scene,
    // since observers are added during creation.
    removeObservers();
    BaseWindow::onExit();
}

ShopLayer::~ShopLayer() {
    unscheduleAllCallbacks();
    // An open confirmation must not click through to a shop that is gone.
    if (CommonDialog* confirm = getConfirmDialog()) confirm->delegate = nullptr;
    if (_gemsAndHearts) ArrowsSprite::getInstance()->dismissArrowsSprite();
    removeObservers();
    UniqueID_Data* state = UniqueID_Data::getInstance();
    // Taken by value on purpose: the next line empties the stored list, and a reference would
    // leave the loop with nothing to claim. Clearing before the requests also means that an id
    // added while they go out stays stored for later.
    const std::vector<std::string> pending = state->getPendingPurchaseId();
    state->clearPendingPurchaseId();
    for (const std::string& poid : pending) {
        // C atoi without its undefined overflow.
        const long value = std::strtol(poid.c_str(), nullptr, 10);
        // The value is clamped to the int range: "123abc" becomes 123 and "99999999999" becomes
        // INT_MAX. Where long is 32 bits wide, strtol itself already stops at that limit.
        OperationSceneServerLogic::requestIapPoid(value > INT_MAX   ? INT_MAX
                                                  : value < INT_MIN ? INT_MIN
                                                                    : static_cast<int>(value));
    }
}
