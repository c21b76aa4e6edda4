// TownReport: the town scene described in the game's terms for the host's "scene" command.
#pragma once

namespace TownReport {

/**
 * Installs the engine's scene reporter. For the town scene it writes, each line starting
 * "scene: ": "town buildings <n> pets <m>"; one "building bdid <b> id <buildingid> type <btid>
 * level <l> at <x> <y>" (its catalogue row's id and level; " stock <n>" added for a factory:
 * what a collect takes now)
 * per building (the screen point of its footprint's centre, a point a tap there selects); the
 * display's bars shown as "bar <name> <value> at <x> <y>" (food, gcoin, heart, energy, gems,
 * workqueue; the point is where a tap opens the bar's window); one
 * "menu button <type> at <x> <y>" per button of the building row shown; the open windows as
 * "window <class> name "<name>" tag <t>" with "window button tag <t> at <x> <y>" for each of their shown
 * buttons (" name <name>" added for a named one, which also gets "window button name <name> at <x> <y>"),
 * "window close at <x> <y>" for its close button and "countdown <class> <seconds>" for each shown
 * countdown in it (the seconds it has left); an open shop's shown cards as "goods <goodsid>
 * at <x> <y>"; the fusion window's "fusion main at <x> <y>",
 * "fusion slot <i> at <x> <y>" and "fusion button at <x> <y>"; the pets a window's cards show as "window pet <upid> at <x> <y>" (a pet chooser's and the love
 * house's lists), the love house's partner forms as "window form <piid> at <x> <y>" and its partner
 * list's rows as "partner row pet <upid> at <x> <y>" or "partner row friend <name> at <x> <y>"; the
 * hatching layer's egg as "hatch egg at <x> <y>" and "hatch card" once the new pet's card shows.
 * Beyond the town it adds: "hud button map|task|friends|chat at <x> <y>" for the display's shown map,
 * task, friends and chat buttons; while the world map shows, "map island <tag> at <x> <y>" and "map cloud <tag>
 * at <x> <y>" per shown island and cloud (a cloud's point is the middle of its outline, where a tap
 * opens its chapter) and "map gift <cpid> at <x> <y>" for a cloud's gift box (" opened" added once
 * tapped); "caption <key> at <x> <y> text "<text>"" for each shown captioned button in an open
 * window or the map's home tip, once per text key whose text the caption is (" grey" added for a
 * greyed one); "adventure percent <p>" for an open adventure window, with " tame on|off at <x> <y>" for its tame switch; in a
 * battle "battle speed at <x> <y> label "<label>"" and "battle auto at <x> <y> label "<label>"
 * on|off", and "battle result button at <x> <y>" for the result panel's button; "task <tkid>
 * button at <x> <y>" per row of the task window's list (" grey" added for a greyed one); "kingdom
 * row <index> at <x> <y>" per shown row of the kingdom list. Any scene also gets, when shown, the intro cartoon as "cartoon page <p> waiting|playing",
 * a choice panel's cards as "choice card <i> id <people or species id> at <x> <y>" (" selected"
 * added for a chosen one) and "choice ok at <x> <y>", the tutorial hand's guarded point as "hand at <x> <y>"
 * (where a tap does what the step asks; a drag hint guards none), the open story dialogue as "dialogue <id> at
 * <x> <y>" (a tap there moves it on), and, for an account in the tutorial or the after-tutorial guide
 * (stage below 116), "tutorial stage <s> step <current step id, 0 for none>". The social side adds, when shown: the
 * friends tab's rows as "friend row <uid> at <x> <y>" and the player menu's entries as "player menu
 * <index> <text key> at <x> <y>"; in a visited town "visit owner <uid> name "<name>"", "building bdid
 * <b> at <x> <y>" per building, "water bdid <b> at <x> <y>" per field's watering can (" grey" added
 * when it may not be used), "hud button feed|home|chat at <x> <y>" and its open windows as in the
 * town; the help-feed window's cards as "window pet <upid> at <x> <y>" (" chosen" added) and its
 * "feed button at <x> <y>"; the chat window's "chat box at <x> <y>" (the input box's middle;
 * " editing" added while it edits), "chat send at <x> <y>" and one "chat row <i> name
 * "<name>" text "<text>"" per line; a display's chat ticker as "chat ticker name "<name>" text
 * "<text>"". Main thread.
 */
void install();

}  // namespace TownReport
