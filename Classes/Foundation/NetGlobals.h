// NetGlobals: the seam through which the network code reads its GLOBAL_* tunables.
#pragma once

#include <functional>
#include <string>

// By default the values come from the data-table keeper's global values
// (ScDataManager::getGlobalValueByKey): the text of a GLOBAL_* key, or the key itself when the
// table or the key is missing, which reads as the number 0. Tests may install their own lookup.
namespace NetGlobals {

using Lookup = std::function<std::string(const std::string& key)>;

// Replaces the lookup; an empty function restores the keeper's. Main thread only.
void setLookup(Lookup lookup);
// The value's text.
std::string text(const std::string& key);
// The text read as a decimal number; a text that is not a number gives 0.
float number(const std::string& key);
// The text read as an integer; a text that is not a number gives 0.
int integer(const std::string& key);

}  // namespace NetGlobals
