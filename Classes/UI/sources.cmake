# The UI kit.

# Labels, grey sprite, materials, title bars, three-slice bars, the scene-file factory and the tutorial hand.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/LabelEx.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/GreySprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/MaterialUtil.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/TitleNode.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/JigsawSprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/SceneFileFactory.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ArrowsSprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/TouchShield.cpp)

# Buttons, resource buttons, toasts, windows, the window stack and the message dialog.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/BaseButton.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ButtonNormal.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ButtonWithRes.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ClewFont.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/UiShorthands.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/BaseWindow.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/WindowManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/CommonDialog.cpp)

# Countdown label, reward pop-ups, story dialogue box, tutorial speech box and choice card.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/TimerLabel.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ResAction.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/SayDialog.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/DialogBox.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ChooseHeroButton.cpp)

# The kit's scroll view, the recycling table views and the map camera.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/ScrollClip.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ScrollViewBase.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ScrollViewPet.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/TableViewPet.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/PetTableView.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ScrollViewMap.cpp)

# Popup bubbles, progress bars, tab bars and tabbed windows, drop-down and pull-down menus.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/MenuBg.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ProgressSprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/TimeProgress.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/TableUi.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/BaseTableWindow.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/MenuList.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/PulldownMenu.cpp)

# The text-entry dialog, the count chooser, the wait overlay and spinner, the resource bar.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/InputDialog.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/PetSellWindown.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/LoadingSprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/LoadTouchDevour.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/LabelProgressLayer.cpp)

# The badge counters, avatar pictures and the player head marker.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/AirBubblesManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/HeadSprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/HeadButton.cpp)

# Card backgrounds, the research card, slot buttons and the pet card.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/BaseColorBG.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ColorButtonSmall.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/PetButton.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ItemButton.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/TameButton.cpp)

# UiUtil's screen helpers that build nodes or read the account: labels and the edit-box tip,
# panels, shapes and shader effects, game lookups, badges, amount and icon nodes, shortcut dialogs.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/UiUtilLabels.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ShowEitdBox.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/UiUtilPanels.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/UiUtilGame.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/UiUtilBadges.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/UiUtilAmounts.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/UiUtilShortcuts.cpp)

# The tooltip bubble, the item button and the pet card that the battle and many windows share.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/PromptBox.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/PropsButton.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/MyPetsButton.cpp)
