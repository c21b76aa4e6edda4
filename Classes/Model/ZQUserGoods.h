// ZQUserGoods: the player's state of one goods entry (purchases, cool-down, daily-reward period) and its reward queries.
#pragma once

#include <string>

#include "Model/ResourceType.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class ZQGoodsClass;
class ZQGoodsInfo;

/** Kinds of reward in the goods rows' `get1type` to `get3type`. */
enum eGoodsType {
    GOODS_TYPE_RESOURCE = 1000,
    GOODS_TYPE_ITEM = 3000,
};

/** Shop classes the game names; other ids come from the table. */
enum eGoodsClass {
    GOODS_CLASS_GEMS_GIFT = 1501,
    GOODS_CLASS_HEART_GIFT = 1502,
};

/** When the second or third reward of a goods row is given. */
enum goodsGetMode {
    GOODS_GET_FIRST_PURCHASE = 1,
    GOODS_GET_EVERY_PURCHASE = 2,
    GOODS_GET_EVERY_DAY = 3,  // once a day until the entry's end time
};

/**
 * Links to its class and goods rows without owning them (the goods manager owns all three).
 * Every query reads the linked goods row; without one (a record not made by the manager) the
 * reward queries answer false or 0.
 */
class ZQUserGoods : public engine::Ref {
public:
    ZQUserGoods() = default;
    ~ZQUserGoods() override = default;

    virtual int getId() const { return _id; }
    virtual void setId(int v) { _id = v; }
    virtual int getUid() const { return _uid; }
    virtual void setUid(int v) { _uid = v; }
    virtual int getGoodsid() const { return _goodsid; }
    virtual void setGoodsid(int v) { _goodsid = v; }
    virtual int getBuytimes() const { return _buytimes; }
    virtual void setBuytimes(int v) { _buytimes = v; }
    virtual int getNextreceive() const { return _nextreceive; }
    virtual void setNextreceive(int v) { _nextreceive = v; }
    virtual int getCooldown() const { return _cooldown; }
    virtual void setCooldown(int v) { _cooldown = v; }
    virtual int getCreattime() const { return _creattime; }
    virtual void setCreattime(int v) { _creattime = v; }
    virtual int getLasttime() const { return _lasttime; }
    virtual void setLasttime(int v) { _lasttime = v; }
    virtual int getEndtime() const { return _endtime; }
    virtual void setEndtime(int v) { _endtime = v; }
    virtual ZQGoodsClass* getGoodsClass() const { return _goodsClass; }
    virtual void setGoodsClass(ZQGoodsClass* v) { _goodsClass = v; }
    virtual ZQGoodsInfo* getGoodsInfo() const { return _goodsInfo; }
    virtual void setGoodsInfo(ZQGoodsInfo* v) { _goodsInfo = v; }
    virtual bool getIsShowInfo() const { return _isShowInfo; }
    virtual void setIsShowInfo(bool v) { _isShowInfo = v; }
    virtual bool getIsTouch() const { return _isTouch; }
    virtual void setIsTouch(bool v) { _isTouch = v; }

    /** Whether any of the three rewards has that type. */
    bool isGoodsHaveGetType(eGoodsType type) const;
    /** Whether any of the three rewards has that resource (or item) id. */
    bool isGoodsHaveGetId(eResourcesType id) const;
    /** Whether the second or third reward has that mode. */
    bool isGoodsGetMode(goodsGetMode mode) const;
    /** The id of the reward of that mode (second, then third); the first reward's id when neither has it. */
    int getGoodsGetModeToId(goodsGetMode mode) const;
    /** The amount of the reward of that mode, chosen as getGoodsGetModeToId chooses. */
    int getGoodsGetModeToValue(goodsGetMode mode) const;
    /** Whether the daily reward can be collected at the server's now: nextreceive <= now < endtime. */
    bool isEverydayReceive() const;
    /** The same test at a given server time. */
    bool isEverydayReceiveAt(int now) const;

    /** The localized label of a recommendation kind (1 hot, 2 new, 3 sale); "" for any other kind. */
    static std::string getRecommendName(int kind);
    /** The label colour of a recommendation kind; black for any other kind. */
    static engine::Color3B getRecommendColor(int kind);

private:
    int _id = 0;
    int _uid = 0;
    int _goodsid = 0;
    int _buytimes = 0;
    int _nextreceive = 0;
    int _cooldown = 0;
    int _creattime = 0;
    int _lasttime = 0;
    int _endtime = 0;
    ZQGoodsClass* _goodsClass = nullptr;
    ZQGoodsInfo* _goodsInfo = nullptr;
    bool _isShowInfo = false;
    bool _isTouch = true;
};
