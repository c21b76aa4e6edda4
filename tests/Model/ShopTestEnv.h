// Fixture for the shop, activity, announcement and guild tests: the model fixture plus the globals they read and a table reload.
#pragma once

#include <string>

#include "ModelTestEnv.h"
#include "engine/base/Ref.h"

namespace model_test {

/** Releases a model object made with new when the test ends. */
template <class T>
class Owned {
public:
    explicit Owned(T* p) : _p(p) {}
    ~Owned() {
        if (_p) _p->release();
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    T* get() const { return _p; }

private:
    T* _p;
};

/**
 * The model fixture with the day length, the work-queue goods (200) and its five prices
 * (10 to 50) among the globals, and the clock at kNow with no server offset.
 */
class ShopEnv : public ModelEnv {
protected:
    static constexpr int kNow = 1000000;
    static constexpr int kDay = 86400;

    void SetUp() override {
        ModelEnv::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{
            "GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600,
            "GLOBAL_TIME_ONE_DAY":86400,"GLOBAL_GOODS_WORK_QUEUE_ID":200,
            "GLOBAL_QUEUE_WORK_PRICE1":10,"GLOBAL_QUEUE_WORK_PRICE2":20,"GLOBAL_QUEUE_WORK_PRICE3":30,
            "GLOBAL_QUEUE_WORK_PRICE4":40,"GLOBAL_QUEUE_WORK_PRICE5":50}})");
        engine::clock::set(kNow);
        reload();
    }

    /** Writes a table under "res/sc/" and loads the whole data set again, so a malformed table reads empty. */
    void table(const std::string& file, const std::string& json) {
        fixtures().json("res/sc/" + file, json);
        reload();
    }

    static void reload() {
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
    }
};

}  // namespace model_test
