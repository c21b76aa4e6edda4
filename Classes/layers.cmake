# The layers of Classes/, lowest first. A source may include the headers of its own layer and of
# the layers below it, never of one above: cmake/Layers.cmake fails the configure step and the
# build on any other include. A file is in the layer of the longest prefix its path starts with.
pi_layer(foundation Foundation/)
# The wire form: the messages, the reader of a received one and the interface of its receivers.
pi_layer(messages Message/ Net/CMessage Net/MsgManagerListener)
# The model, with the island's walk grid that a building's change updates.
pi_layer(model Model/ Scene/Town/PathInfo Scene/Town/FootprintWalk)
pi_layer(bridges App/Bridges/)
pi_layer(kit UI/)
# The connections, the protocol logic and the store purchases that it finishes.
pi_layer(net Net/)
# The battle, with the adventure's singleton that it reads and resumes.
pi_layer(battle Scene/FightScene/ Features/WorldMap/EventInfoManager)
# The island that the town, the visit and the world map show: map, buildings, walking figures.
pi_layer(island Scene/Town/)
# One layer: a feature's windows open the windows of the others.
pi_layer(features Features/)
# The town scene and its heads-up display.
pi_layer(town Scene/Town/OperationScene Scene/Town/OperationLayer Scene/Town/OperationInfoLayer
         Scene/Town/BuildSellDelete Scene/Town/Hud/)
pi_layer(guide Guide/)
# The host's description of whatever scene runs.
pi_layer(report Scene/Town/TownReport)
# The application object, the logo and loading scenes, the login, the settings.
pi_layer(app App/)


# The seams: a lower layer makes something happen above it only by calling an entry of this one
# table, which the application fills at start-up (App/SeamsInstall.cpp). Each entry, and why.
pi_seam_table(Model/Seams.h)
pi_seam(restartAtLogo "every fatal situation (a network error dialog, a banned account) restarts the game at the logo scene, which is the application's")
pi_seam(requestRemoveNewAir "a badge's tap acknowledges its new mark to the server")
pi_seam(openShop "the kit's shortcut dialog for missing energy and the island's gem and heart mines open the shop")
pi_seam(refreshShop "a store purchase's start and end refresh the open shop's goods, and the shop is a feature window")
pi_seam(openHeartTree "the island's heart tree building opens its window")
pi_seam(openGemTree "the island's gem tree building opens its window")
pi_seam(openGuestBook "a visited island's guest book opens the guest book window")
pi_seam(openInviteWindow "the free-gems window opens the application's invitation window")
pi_seam(makeSettingsWindow "the town's settings button opens the application's settings window")
pi_seam(makeTutorialTownLayer "the loading starts the tutorial's town, whose layer is the tutorial's")
pi_seam(makeTownScene "the way home from a visit builds the town, which sits above the visit")
pi_seam(warmUpTown "the way home steps the town it has built while its picture still shows")
pi_seam(makeTutorialBattle "a tutorial adventure's battle is the tutorial's scripted battle")
pi_seam(openSpeciesPager "a tamed pet's card on the victory panel opens the species pager, which is the profile's")
pi_seam(makeBuyResources "the victory panel sells the resources a taming lacks with the shop's dialog")
pi_seam(resetTownOpenWindow "leaving or completing an adventure tells the town, which sits above, to open nothing when it shows")
pi_seam(openPetsAfterDefeat "the lost battle's panel offers the pet care window")
pi_seam(openMysteriousTree "the lost battle's panel offers the shop's mysterious tree")
pi_seam(returnToArena "an arena battle ends in the arena window, which starts the battle from above")
pi_seam(newAdventure "a completed adventure's result starts the next one in the world map's window")
pi_seam(resumeAdventure "a battle's end resumes the adventure in its window, which is the world map's")
pi_seam(adventurePercent "a won battle records the walked percent of the adventure's window, which is the world map's")
pi_seam(adventureShown "a user-event list repeats the running adventure only while its window is open, and the window is the world map's")
pi_seam(openAdventure "a user-event list from the server starts its adventure and opens the adventure window")
pi_seam(islandOnScreen "the task list toasts collectable tasks only over the town or a visited island")
pi_seam(toast "the task list announces a collectable task with the UI kit's toast")
pi_seam(removeHandShields "a tutorial step's cue frees the screen from the tutorial hand's shield and mask")
pi_seam(dismissHand "a tutorial step takes the tutorial hand away")
pi_seam(requestChangeBattleItem "the tutorial script sets the battle item through the protocol logic")
pi_seam(requestFinishResearch "a research that is due is finished through the protocol logic")
pi_seam(addStandingListener "an account's user events listen to the game connection from their making, and the account sits below the network layer")
pi_seam(removeStandingListener "an account's user events stop listening to the game connection when the world map reads the lists or the account goes")
