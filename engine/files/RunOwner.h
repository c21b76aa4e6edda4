// RunOwner: tags the temporary files and folders of a run so that a later run can tell a live owner from a killed one.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/**
 * "<pid>-<start>": this process's id and its start time as the kernel counts it, so that a
 * recycled process id does not read as the same run. Written into the names of staging
 * folders and part files.
 */
const std::string& runOwnerTag();

/**
 * True when `field` starts with the tag of a run that is still going (this one or another
 * process that has the same id and start time). A field that holds no tag is nobody's.
 */
bool ownerIsLive(std::string_view field);

} // namespace engine
