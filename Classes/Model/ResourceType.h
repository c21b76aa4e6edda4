// eResourcesType: the resource type ids of every price, cost, reward and account operation.
#pragma once

/** Ids from 3000 up in the same places are item ids. */
enum eResourcesType {
    RESOURCES_NONE = 0,
    RESOURCES_GEMS = 1001,
    RESOURCES_GCOIN = 1002,
    RESOURCES_FOOD = 1003,
    RESOURCES_HEART = 1004,
    RESOURCES_CHICKEN = 1005,  // energy
    RESOURCES_EXP = 1006,
    RESOURCES_ITEM_FIRST = 3000,
};
