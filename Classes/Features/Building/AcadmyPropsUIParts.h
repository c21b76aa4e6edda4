// AcadmyPropsUIParts: small helpers the research list window's source files share; not for other windows.
#pragma once

#include <string>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/ResearchManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "engine/base/Types.h"

namespace acadmy_props {

inline float s(float v) { return ScaleFactor::getIphoneIpadValue(v); }
inline std::string text(const std::string& key) { return ResourceManager::getInstance()->getLocalizedStringWithKey(key); }
inline ResearchManager* research() { return myAccount != nullptr ? myAccount->getPResearchManager() : nullptr; }
inline int now() { return TimeManager::getInstance()->getCurrentTime(); }

/** The text of `key` with its "<$1>" replaced by `value`. */
inline std::string textWith(const std::string& key, int value) {
    std::string shown = text(key);
    const std::string mark = "<$1>";
    if (const std::size_t at = shown.find(mark); at != std::string::npos) shown.replace(at, mark.size(), std::to_string(value));
    return shown;
}

constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kPayGreen{126, 210, 34};
constexpr engine::Color3B kBlue{90, 170, 197};
constexpr float kToastSeconds = 3.f;
constexpr int kToastFont = 17;
constexpr float kHandRise = 60.f;

}  // namespace acadmy_props
