// DataDef: the UI kit's shared enums: window size presets, button body shapes and dialog kinds.
#pragma once

namespace DataDef {

/** The size preset of a window: the row of "res/conf/windowSizeConf.sc" it is laid out from. The
 *  enums here have int underneath, so a value outside the list is a defined value to refuse. */
enum WindowsType : int {
    bigNormalWindow = 0,
    middleNormalWindow = 1,
    smallNormalWindow = 2,
    normalDialog = 3,
    maxHeightDialog = 4,
};

/** The three-slice body of a shaped button. */
enum ButtonShape : int {
    ButtonShapeRevTrape = 0,  // "button_style_revtrape_*.png"
    ButtonShapeParalle = 1,   // "button_style_paralle_*.png"
    ButtonShapeTrape = 2,     // "button_style_trape_*.png"
};

/** The kind of a message dialog. */
enum DialogType : int {
    DialogNoTitleNoClose = 0,    // title text as a label, no close button
    DialogTitleAndClose = 1,     // title bar and close button
    DialogTitleNoClose = 2,      // title bar, no close button
    DialogNoTitleWithClose = 3,  // title text as a label, close button
};

} // namespace DataDef
