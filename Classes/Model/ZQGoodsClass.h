// ZQGoodsClass: one shop tab, copied from a row of the goods-class table.
#pragma once

#include <string>
#include <utility>

#include "Foundation/GameData.h"
#include "engine/base/Ref.h"

// Fields in slot order: (type, accessor name, member).
#define ZQ_GOODS_CLASS_FIELDS(X) \
    X(int, Gcid, gcid)           \
    X(std::string, Name, name)   \
    X(int, Sort, sort)

class ZQGoodsClass : public engine::Ref {
public:
    ZQGoodsClass() = default;
    /** Copies every key of the row; keys the row lacked hold the table's start value (-1, ""). */
    explicit ZQGoodsClass(const GameData::s_goodsClass::GoodsClass& row)
        : _gcid(row.gcid), _name(row.name), _sort(row.sort) {}
    ~ZQGoodsClass() override = default;

#define ZQ_GOODS_CLASS_ACCESSORS(Type, Name, member)             \
    virtual Type get##Name() const { return _##member; }          \
    virtual void set##Name(Type value) { _##member = std::move(value); }
    ZQ_GOODS_CLASS_FIELDS(ZQ_GOODS_CLASS_ACCESSORS)
#undef ZQ_GOODS_CLASS_ACCESSORS

private:
    int _gcid = 0;
    std::string _name;
    int _sort = 0;
};
