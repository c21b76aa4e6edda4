// SkillEffect: one effect of a pet skill as the skill table gives it.
#pragma once

#include <string>
#include <vector>

/** One effect of a skill, carried for the battle. */
struct SkillEffect {
    std::string unkey;
    int type = 0;
    int target = 0;
    int mode1 = 0;
    std::vector<int> value1;
    int mode2 = 0;
    std::vector<int> value2;
};
