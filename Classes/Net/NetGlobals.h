// NetGlobals: the seam through which the network code reads its GLOBAL_* tunables.
#pragma once

#include <functional>
#include <string>

// The data-table keeper answers the text of a GLOBAL_* key, or the key itself when the table
// or the key is missing. Until the application installs that lookup, the default gives the
// missing-key answer, so every number reads as 0.
namespace NetGlobals {

using Lookup = std::function<std::string(const std::string& key)>;

// Replaces the lookup; an empty function restores the default. Main thread only.
void setLookup(Lookup lookup);
// The value's text.
std::string text(const std::string& key);
// The text read as a decimal number; a text that is not a number gives 0.
float number(const std::string& key);
// The text read as an integer; a text that is not a number gives 0.
int integer(const std::string& key);

}  // namespace NetGlobals
