// ZQGoodsInfo: one goods row of the shop table, with its price and up to three rewards.
#pragma once

#include <string>
#include <utility>

#include "Foundation/GameData.h"
#include "engine/base/Ref.h"

// Fields in slot order: (type, accessor name, member); each member has the table key's name.
#define ZQ_GOODS_INFO_FIELDS(X)                \
    X(int, Goodsid, goodsid)                   \
    X(int, State, state)                       \
    X(std::string, Name, name)                 \
    X(int, Gcid, gcid)                         \
    X(int, Sort, sort)                         \
    X(int, Paymode, paymode)                   \
    X(int, Price, price)                       \
    X(int, Oldprice, oldprice)                 \
    X(std::string, Productid, productid)       \
    X(std::string, Oldproductid, oldproductid) \
    X(int, Recommend, recommend)               \
    X(int, Get1type, get1type)                 \
    X(int, Get1id, get1id)                     \
    X(int, Get1value, get1value)               \
    X(int, Get2mode, get2mode)                 \
    X(int, Get2type, get2type)                 \
    X(int, Get2day, get2day)                   \
    X(int, Get2id, get2id)                     \
    X(int, Get2value, get2value)               \
    X(int, Get3mode, get3mode)                 \
    X(int, Get3type, get3type)                 \
    X(int, Get3id, get3id)                     \
    X(int, Get3value, get3value)               \
    X(int, Cooldown, cooldown)                 \
    X(std::string, Icon, icon)                 \
    X(std::string, Intro, intro)

/** `paymode` of a store (real-money) purchase. */
constexpr int kGoodsPaymodeStore = 1008;

class ZQGoodsInfo : public engine::Ref {
public:
    ZQGoodsInfo() = default;
    /** Copies every key of the row; keys the row lacked hold the table's start value (-1, ""). */
    explicit ZQGoodsInfo(const GameData::s_goodsInfo::GoodsInfo& row) {
#define ZQ_GOODS_INFO_COPY(Type, Name, member) _##member = row.member;
        ZQ_GOODS_INFO_FIELDS(ZQ_GOODS_INFO_COPY)
#undef ZQ_GOODS_INFO_COPY
    }
    ~ZQGoodsInfo() override = default;

#define ZQ_GOODS_INFO_ACCESSORS(Type, Name, member)              \
    virtual Type get##Name() const { return _##member; }          \
    virtual void set##Name(Type value) { _##member = std::move(value); }
    ZQ_GOODS_INFO_FIELDS(ZQ_GOODS_INFO_ACCESSORS)
#undef ZQ_GOODS_INFO_ACCESSORS

private:
#define ZQ_GOODS_INFO_MEMBER(Type, Name, member) Type _##member{};
    ZQ_GOODS_INFO_FIELDS(ZQ_GOODS_INFO_MEMBER)
#undef ZQ_GOODS_INFO_MEMBER
};
