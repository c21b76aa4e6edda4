// Start-up table schemas: login server and channel, window presets, control sizes, languages, fingerprints.
#pragma once

#include "Foundation/JsonMsg.h"

namespace GameData {

// "res/conf/base.sc"
#define GD_s_base_Mbase(F) \
    F(Text, lsip, "lsip")  \
    F(Int, port, "port")   \
    F(Int, chid, "chid")
// A Row is one nested object decoded in place, not a list: an array under "base" is a wrong kind
// and fails the table. A missing or null "base" is no error and leaves the member at its defaults.
#define GD_s_base(F) F(Row<Mbase>, base, "base")

class s_base : public msg_t {
public:
    // Must be declared before the outer GAMEDATA_ROW, whose field list names this type.
    class Mbase : public msg_t {
    public:
        // The decoder marks the keys it has met in a 64-bit mask, one bit per field, so a row's
        // field list must not grow past 64 entries.
        GAMEDATA_ROW(Mbase, "Mbase", GD_s_base_Mbase)
    };
    GAMEDATA_ROW(s_base, "s_base", GD_s_base)
};

// "res/conf/windowSizeConf.sc": sizes and positions are "w,h" texts, colours "r,g,b,a".
#define GD_s_windowSizeConf_WindowConf(F)                  \
    F(Text, closeButtonPosition, "closeButtonPosition")    \
    F(Text, titleBGShadowName, "titleBGShadowName")        \
    F(Text, contentBGMeterial, "contentBGMeterial")        \
    F(Text, spriteBGSize, "spriteBGSize")                  \
    F(Text, color, "color")                                \
    F(Text, spriteBGFrameName, "spriteBGFrameName")        \
    F(Text, titlePosY, "titlePosY")                        \
    F(Text, contentBGSize, "contentBGSize")                \
    F(Text, titleBGFrameName, "titleBGFrameName")          \
    F(Text, closeButtonSize, "closeButtonSize")            \
    F(Text, titleMeterialName, "titleMeterialName")        \
    F(Text, titleSize, "titleSize")
// The presets share one row type and differ just in their key. A preset absent from the table
// raises no error, so its user gets a WindowConf at its defaults.
#define GD_s_windowSizeConf(F)                                 \
    F(Row<WindowConf>, smallNormalWindow, "smallNormalWindow") \
    F(Row<WindowConf>, bigNormalWindow, "bigNormalWindow")     \
    F(Row<WindowConf>, normalDialog, "normalDialog")           \
    F(Row<WindowConf>, maxHeightDialog, "maxHeightDialog")     \
    F(Row<WindowConf>, bigTabNormalWindow, "bigTabNormalWindow") \
    F(Row<WindowConf>, middleNormalWindow, "middleNormalWindow")

class s_windowSizeConf : public msg_t {
public:
    // Every field is Text, titlePosY too: "12" in quotes decodes, a bare 12 fails the whole table.
    class WindowConf : public msg_t {
    public:
        GAMEDATA_ROW(WindowConf, "WindowConf", GD_s_windowSizeConf_WindowConf)
    };
    GAMEDATA_ROW(s_windowSizeConf, "s_windowSizeConf", GD_s_windowSizeConf)
};

// "res/conf/controlConf.sc"
#define GD_s_controlConf_BtnSize(F)                  \
    F(Text, BUTTON_SIZE_166X64, "BUTTON_SIZE_166X64") \
    F(Text, BUTTON_SIZE_138X47, "BUTTON_SIZE_138X47")
// Keys are matched by name, so this order need not be numeric. It serves as a guess at the next
// key and decides which of several wrong kinds is reported.
#define GD_s_controlConf_FontColor(F)            \
    F(Text, FONT_COLOR_ONE, "FONT_COLOR_ONE")     \
    F(Text, FONT_COLOR_NINE, "FONT_COLOR_NINE")   \
    F(Text, FONT_COLOR_SEVEN, "FONT_COLOR_SEVEN") \
    F(Text, FONT_COLOR_THREE, "FONT_COLOR_THREE") \
    F(Text, FONT_COLOR_EIGHT, "FONT_COLOR_EIGHT") \
    F(Text, FONT_COLOR_SIX, "FONT_COLOR_SIX")     \
    F(Text, FONT_COLOR_TWO, "FONT_COLOR_TWO")     \
    F(Text, FONT_COLOR_FIVE, "FONT_COLOR_FIVE")   \
    F(Text, FONT_COLOR_FOUR, "FONT_COLOR_FOUR")
// Values must be JSON integers within int32_t: 20 is taken, 20.0 and "20" are wrong kinds. The
// number in a key does not bind its value.
#define GD_s_controlConf_FontSize(F)     \
    F(Int, FONT_SIZE_20, "FONT_SIZE_20") \
    F(Int, FONT_SIZE_30, "FONT_SIZE_30") \
    F(Int, FONT_SIZE_17, "FONT_SIZE_17") \
    F(Int, FONT_SIZE_16, "FONT_SIZE_16") \
    F(Int, FONT_SIZE_15, "FONT_SIZE_15") \
    F(Int, FONT_SIZE_14, "FONT_SIZE_14") \
    F(Int, FONT_SIZE_24, "FONT_SIZE_24") \
    F(Int, FONT_SIZE_19, "FONT_SIZE_19") \
    F(Int, FONT_SIZE_18, "FONT_SIZE_18")
#define GD_s_controlConf(F)                  \
    F(Row<BtnSize>, btnSize, "btnSize")      \
    F(Row<FontColor>, fontColor, "fontColor") \
    F(Row<FontSize>, fontSize, "fontSize")

class s_controlConf : public msg_t {
public:
    class BtnSize : public msg_t {
    public:
        GAMEDATA_ROW(BtnSize, "BtnSize", GD_s_controlConf_BtnSize)
    };
    class FontColor : public msg_t {
    public:
        GAMEDATA_ROW(FontColor, "FontColor", GD_s_controlConf_FontColor)
    };
    class FontSize : public msg_t {
    public:
        GAMEDATA_ROW(FontSize, "FontSize", GD_s_controlConf_FontSize)
    };
    GAMEDATA_ROW(s_controlConf, "s_controlConf", GD_s_controlConf)
};

// "res/sc/language.sc"
#define GD_s_language_Language(F)      \
    F(Int, sort, "sort")               \
    F(TextArray, language, "language") \
    F(Int, show, "show")               \
    F(Int, rmid, "rmid")               \
    F(Text, lgkey, "lgkey")            \
    F(Text, icon, "icon")
// The key "language" occurs at two levels, here for the rows and inside each row for a list of
// texts. They do not clash, because each level looks keys up in its own field list.
#define GD_s_language(F) F(RowArray<Language>, language, "language")

class s_language : public msg_t {
public:
    // With show 0 and lgkey "en", isListed("en") is true and isListed("de") is false; any non-zero
    // show lists the row.
    class Language : public msg_t {
    public:
        GAMEDATA_ROW(Language, "Language", GD_s_language_Language)

        /** Whether the settings window offers this language: show 0 hides it unless it is the current one. */
        bool isListed(std::string_view currentLgkey) const { return show != 0 || lgkey == currentLgkey; }
    };
    GAMEDATA_ROW(s_language, "s_language", GD_s_language)
};

// Fingerprint files of downloaded sets: lowercase hexadecimal SHA-1 digests.
#define GD_s_fingerprint_MFiles(F) \
    F(Text, sha, "sha")            \
    F(Text, file, "file")
// When the plain reader decodes the text, the first row's length sizes "files": a 99-byte row plus
// its comma, with 8000 bytes left, asks room for 2 + 9000 / 100 = 92 rows.
#define GD_s_fingerprint(F)                \
    F(RowArray<MFiles>, files, "files")    \
    F(Text, sha, "sha")                    \
    F(Int, version, "version")

// One wrong kind in any row makes decoding throw once the text is read, so no partly filled table
// is handed over. Unlisted keys are skipped, and a repeated key keeps its first value.
class s_fingerprint : public msg_t {
public:
    class MFiles : public msg_t {
    public:
        GAMEDATA_ROW(MFiles, "MFiles", GD_s_fingerprint_MFiles)
    };
    GAMEDATA_ROW(s_fingerprint, "s_fingerprint", GD_s_fingerprint)
};

}  // namespace GameData
