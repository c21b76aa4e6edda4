// ActivityRewards: an activity goal's reward list (its goalsgets text), the icon of each entry and the tooltip over it.
#pragma once

#include <optional>
#include <string>
#include <vector>


class BaseButton;
class PromptBox;

namespace activity_rewards {

constexpr int kResource = 1000;
constexpr int kItem = 3000;
constexpr int kPet = 4000;

/** One entry: reward type, id, amount and the extra field (a pet card's quality number). */
struct Entry {
    int type = 0;
    int id = 0;
    int amount = 0;
    int extra = 0;
};

/** The entries in list order, each empty when it is not four decimal fields; empty when the text is no JSON array. */
using List = std::vector<std::optional<Entry>>;
std::optional<List> parse(const std::string& goalsgets);

/**
 * The icon of one entry, or null (an unknown type, a pet without species, an item without a
 * catalogue row). Resources and items are slots with their amount; pets the species card,
 * whose click opens the species pager at that species. Scaled to fit 80 x 80, pressed without
 * delay, never swallowing. Tagged `agid`, its button index the entry index.
 */
BaseButton* createIcon(const Entry& entry, int agid, int index);

/** A resource's name and amount, an item's name and intro; false for pets and unknown rows. */
bool tooltipText(const Entry& entry, std::string& title, std::string& body);

/** The bubble over an icon's top left, turned to end there at the screen's right edge; retained, or null. */
PromptBox* showTooltip(const BaseButton* icon, const std::string& title, const std::string& body);

/** Takes a retained bubble off the scene and releases it. */
void removeTooltip(PromptBox*& tooltip);

}  // namespace activity_rewards
