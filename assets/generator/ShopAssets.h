// The demo data set's shop: the store goods bought with real money, an energy goods bought with gems, and the store's verification address.
#pragma once

#include "GeneratorOutput.h"
#include "TableEdits.h"

#include <string>
#include <vector>

namespace generator {

/** The store goods of class 1501: 100 gems (resource 1001) for real money (pay mode 1008). */
constexpr int kStoreGoods = 1511;
constexpr const char* kStoreProduct = "demo.gems.100";
constexpr int kStoreGems = 100;
/** The energy goods of class 1502: 10 energy (resource 1005) for 30 gems (pay mode 1001). */
constexpr int kEnergyGoods = 1521;
constexpr int kEnergyPrice = 30;
constexpr int kEnergyAmount = 10;
/** The path of the demo server's HTTP port that verifies a store receipt; the query carries the five fields. */
constexpr const char* kVerifyPath = "/store/verify";

/** The interface sheet's frames of the shop window, its cards and its purchase confirmation. */
std::vector<Frame> shopFrames();
/** Adds the goods class 1502, both goods, the verification address (on `httpPort`) and their words. */
void addShopAssets(Files& tables, std::string& texts, int httpPort);

}  // namespace generator
