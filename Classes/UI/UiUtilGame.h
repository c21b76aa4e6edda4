// UiUtilGame: UiUtil's game lookups: resource, item, trait and guild names and icons, skill descriptions, research items, the friend limit.
#pragma once

#include <string>
#include <vector>

/**
 * Static, stateless answers from the catalogue tables and the player's own account (myAccount).
 * Unknown ids give the empty text, an empty list or false; nothing throws. Main thread only.
 * UiUtil derives from it, so callers write UiUtil::getResourceName and so on.
 */
class UiUtilGame {
public:
    /** Localized name of resource 1001 to 1006; empty for any other id. */
    static std::string getResourceNameForId(int id);
    /** The resource name, else the localized name of the item with that id, else empty. */
    static std::string getResourceName(int id);
    /** Icon picture of resource 1001 to 1006; empty for any other id. */
    static std::string getResourceIconForId(int id);
    /** The resource icon, else the item's icon (not localized), else empty. */
    static std::string getResourceIconName(int id);
    /** The resource icon of `id`; when that is empty and `type` is 3000 to 3999, the item's icon. */
    static std::string getIconImageStr(int type, int id);
    /** Localized element name of trait 0 to 3; empty otherwise. */
    static std::string getTraitToName(int trait);
    /** Element icon of trait 0 to 3 (trait 3 shows the soil picture); empty otherwise. */
    static std::string geticonElement(int trait);
    /** One more than the index of the last guild-level threshold not above `exp`; 1 when all are above. */
    static int getGuildLevel(int exp);
    /** The threshold at which `level` starts; 0 for a level below 1 or beyond the table. */
    static int getExpGuildLevel(int level);
    /** The raw "icon" text of the badge (of the first badge for 0); empty when there is none. */
    static std::string getGuildPhotoByInt(int id);
    /**
     * The badge's picture names: of the first two elements of its "icon" JSON array, those that
     * are texts, in order. No badge, no array or bad JSON (logged "json 出错") give an empty list.
     */
    static std::vector<std::string> getGuildPhoto(int id);
    /** The form's skill description with "<$2>" to "<$5>" filled from its effect values; empty for an unknown form. */
    static std::string getSkillInfo(int piid);
    /** getSkillInfo, a line feed and the cooldown line; empty for an unknown form. */
    static std::string getPetSkillInfo(int piid);
    /** The same for an owned pet, its cooldown reduced by its equipped masteries; empty for an unknown pet. */
    static std::string getMyPetSkillInfo(int upid);
    /**
     * True when one of the player's research records at level ids 8522 to 8608 gives the item as
     * its level's first reward; false for an item the item manager does not know.
     */
    static bool unlockReserchItem(int iid);
    /** True when the player may add another friend; at the limit shows the red "TXT_ADD_FRIEND_MY_MAX" toast and gives false. */
    static bool isFriendsNumMax();
};
