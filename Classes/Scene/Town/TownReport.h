// TownReport: the town scene described in the game's terms for the host's "scene" command.
#pragma once

namespace TownReport {

/**
 * Installs the engine's scene reporter. For the town scene it writes, each line starting
 * "scene: ": "town buildings <n> pets <m>"; one "building bdid <b> id <buildingid> type <btid>
 * level <l> at <x> <y>" (its catalogue row's id and level; " stock <n>" added for a factory:
 * what a collect takes now)
 * per building (the screen point of its footprint's centre, a point a tap there selects); the
 * display's bars shown as "bar <name> <value>" (food, gcoin, heart, energy, gems, workqueue); one
 * "menu button <type> at <x> <y>" per button of the building row shown; the open windows as
 * "window <class> name "<name>" tag <t>" with "window button tag <t> at <x> <y>" for each of their shown
 * buttons. Any scene also gets, when shown, the intro cartoon as "cartoon page <p> waiting|playing",
 * a choice panel's cards as "choice card <i> id <people or species id> at <x> <y>" (" selected"
 * added for a chosen one) and "choice ok at <x> <y>", and, for an account in the tutorial,
 * "tutorial stage <s> step <current step id, 0 for none>". Main thread.
 */
void install();

}  // namespace TownReport
