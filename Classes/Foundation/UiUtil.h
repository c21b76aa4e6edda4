// UiUtil: the stateless screen helpers: text, number and list helpers, and the label builders.
#pragma once

#include <string>
#include <vector>

#include "Foundation/UiUtilGame.h"
#include "Foundation/UiUtilPanels.h"
#include "engine/base/Types.h"
#include "engine/text/Label.h"

namespace engine {
class Node;
}

/**
 * The gem price of finishing a timer that has `seconds` left: 1 gem up to a minute, then
 * linear between (60 s, 1), (3600 s, 20), (86400 s, 260) and (604800 s, 1000), the last
 * segment continuing past a week. Zero and negative times cost 1.
 */
int CalcGemsByTime(int seconds);

/**
 * Static helpers only; no instance holds state. Texts come back as new byte strings, lists
 * as new vectors. Missing texts and globals never fail: they fall back as ResourceManager
 * and the keeper do. Node builders return new autoreleased nodes that the caller adds to
 * its tree; a sprite frame missing from the loaded sheets leaves that part of the node out.
 * Main thread only (the text lookups read the keeper, the builders make nodes).
 */
class UiUtil : public UiUtilPanels, public UiUtilGame {  // the panels, shapes, effects and game lookups are UiUtil's too
public:
    // --- texts of keys ---------------------------------------------------------------
    /** The text of key + n in decimal when that variant is known, else the text of key. */
    static std::string getKeyForNumber(const std::string& key, int n);

    // --- numbers and times -----------------------------------------------------------
    static int getGemsForTime(int seconds) { return CalcGemsByTime(seconds); }
    /**
     * Days, hours, minutes and seconds, each "<n><unit text>", the zero ones skipped, at
     * most every unit (type 0), two (type 1) or one (any other type). 0 gives the text of
     * "TXT_BASE_NONE"; a negative time gives the empty text.
     */
    static std::string timeStringFromSecond(int seconds, int showTimeType);
    /** The largest non-zero unit only. */
    static std::string timeStringFromSecondOne(int seconds) { return timeStringFromSecond(seconds, 2); }
    /** The value with 1 decimal (decimals == 1) or 2 (any other), without trailing zeros or point. */
    static std::string getStrRemoveZero(float value, int decimals);
    static std::string IntToSting(int n);
    /** Digits grouped by three from the right with a space; a minus sign stays in front. */
    static std::string getNumberSpace(int n);
    /** From 10000 the count of ten-thousands with "TXT_BASE_10K", from 1000000 of millions with
     *  "TXT_BASE_MILLION"; anything else (negatives included) in plain decimal. */
    static std::string getResValue(int n);
    /** A draw of the engine's 48-bit generator from 0 to n - 1; 0 for n = 0, from n to 0 for a negative n. */
    static int random(int n);

    // --- font sizes ------------------------------------------------------------------
    /** size x screen scale, cut toward zero. */
    static int getSystemSize(int size);
    /** The largest bitmap-font size, not above `size`, at which the text's shown width in the
     *  shadow font is not above `width`; 0 at the latest. */
    static int getWidthFontSize(const std::string& text, int size, float width);
    /** The content size of the text in the system font at `size`, wrapped at `width`. */
    static engine::Size getTTFFontSize(const std::string& text, int size, int width);
    /** The colour of text type 1 to 12; red for any other type. */
    static engine::Color3B getFontColorForType(int type);

    // --- lists -----------------------------------------------------------------------
    /**
     * Cuts at every `separator`: one at the very start is skipped, two in a row give an empty
     * piece, an empty rest after the last is dropped; the empty text gives no piece.
     */
    static std::vector<std::string> strSplit(const std::string& text, char separator);
    /** The int elements of a JSON array text, in order; elements of other kinds are skipped,
     *  and any text that is not a JSON array gives an empty list. */
    static std::vector<int> parseSeparatedByString(const std::string& json);
    static std::vector<int> getJsonForArray(const std::string& json) { return parseSeparatedByString(json); }
    /**
     * The global `key` holds a JSON array text whose string elements are comma-separated
     * integers; gives all of them in order, flat. Empty when the key is missing or any layer
     * has another kind (elements that are not strings are skipped).
     */
    static std::vector<int> getPayRes(const std::string& key);

    // --- texts -----------------------------------------------------------------------
    /**
     * Every occurrence of `pattern` replaced, in one left-to-right pass that resumes after
     * each inserted replacement, so it ends even when the replacement holds the pattern (a
     * player named "<$1>" in a "<$1>" template). Null or empty pattern: the text unchanged;
     * a null replacement counts as empty.
     */
    static std::string stringByReplacingOccurrencesOfString(const std::string& text, const char* pattern,
                                                            const char* replacement);
    /** True when ".png" or ".PNG" occurs in the text (other mixes of case do not count). */
    static bool isPngImageUrl(const std::string& text);
    /** The global as a decimal integer; 0 when missing or not a number. */
    static int getGlobalValue(const std::string& key);
    /** Whether the id is listed in the JSON array of "GLOBAL_GOODS_FIRST_FREE_ID". */
    static bool isFreedGoodsId(int goodsId);

    // --- labels ----------------------------------------------------------------------
    /**
     * A bitmap-font label in `fontFile`, coloured, scaled to size / 34 x screen scale, with
     * dimensions (maxLineWidth, its height setting). A missing font file measures with the
     * engine's fallback font.
     */
    static engine::Label* createWithBMFont(const std::string& text, const std::string& fontFile, float size,
                                           const engine::Color3B& color,
                                           engine::TextHAlignment align = engine::TextHAlignment::LEFT,
                                           int maxLineWidth = 0, const engine::Vec2& imageOffset = engine::Vec2::ZERO);
    /** The same in the current language's shadowed font. */
    static engine::Label* createWithBMFont(const std::string& text, float size, const engine::Color3B& color,
                                           engine::TextHAlignment align = engine::TextHAlignment::LEFT,
                                           int maxLineWidth = 0, const engine::Vec2& imageOffset = engine::Vec2::ZERO);
    /** A system-font label in "Arial-BoldMT" at `size` as given (not screen-scaled), coloured. */
    static engine::Label* createTTF(const std::string& text, float size, const engine::Color3B& color,
                                    const engine::Size& dimensions = engine::Size::ZERO,
                                    engine::TextHAlignment hAlign = engine::TextHAlignment::LEFT,
                                    engine::TextVAlignment vAlign = engine::TextVAlignment::TOP);
    /** createTTF with a black outline and drop shadow of 1.2 scaled. */
    static engine::Label* createWithTTF(const std::string& text, float size, const engine::Color3B& color,
                                        const engine::Size& dimensions = engine::Size::ZERO,
                                        engine::TextHAlignment hAlign = engine::TextHAlignment::LEFT,
                                        engine::TextVAlignment vAlign = engine::TextVAlignment::TOP);
    /**
     * A text longer than 10 bytes holding "<$username>" gets the player's name there and is
     * shown in the system font (centred, top); any other text in the normal bitmap font,
     * centred and wrapped at the dimensions' width.
     */
    static engine::Label* createTTforBMFont(const std::string& text, int size, const engine::Color3B& color,
                                            const engine::Size& dimensions);
    /**
     * A label on a rounded panel "9sprites_rounded_rect_background.png" 24 scaled wider than
     * the shown label and 25 scaled high; the label is shown at the screen scale whatever `size`.
     */
    static engine::Node* createBMFontLabelBg(const std::string& text, const std::string& fontFile, float size,
                                             const engine::Color3B& textColor, const engine::Color3B& bgColor,
                                             bool useBMFont);
    /** The speech bubble of pets and visitors, centred on its node's origin; its label is named "Text". */
    static engine::Node* createPetSayNode(const std::string& text, bool useSystemFont);
    /** The tip bar over town buildings; its label has tag 123. */
    static engine::Node* createGridlines(const std::string& text);

    // --- badges ----------------------------------------------------------------------
    /** The badge frame of a quality 1 to 12 (pairs share one up to 10); empty for any other. */
    static std::string getQualityIcon(int quality);

    /** Level and gauge fill of experience x over ascending thresholds (strictly smaller ones count). */
    struct LevelFill {
        int level = 1;
        float fill = 0.f;  // in [0, 1]; a span of 0 or less gives 1 when x reaches the next threshold, else 0
    };
    static LevelFill levelFill(const std::vector<int>& thresholds, int x);

    /** VIP badge (tag 145 "vipNodeMy", picture "vipNode"); null when the frame is missing. A level
     *  above getVipMax or negative shows level 0. */
    static engine::Node* createVipNode(int vip);
    /** False without a holder or a badge; true, with nothing changed, on a badge lacking its picture. */
    static bool UpdateVipNode(engine::Node* holder, int vip);
    static engine::Node* createLevel(int exp, bool withFill, const engine::Color3B& base, const engine::Color3B& fill);
    static engine::Node* createGuildLevel(int exp);
    /** "levelNode" with the gauge "UpdateLevel" and, with the number, the label "LevelLB". */
    static engine::Node* createLevelNode(int exp, bool withNumber, const engine::Color3B& base,
                                         const engine::Color3B& fill);
    static bool UpdateLevelNode(engine::Node* badge, int exp);
    static engine::Node* createGuildLevelNode(int exp);
    static bool UpdateGuildLevelNode(engine::Node* badge, int exp);
    static engine::Node* createRank(int rank, int previous);
    static engine::Node* createQuality(int quality);
    static void updataQualityNode(engine::Node* badge, int quality);
    static engine::Node* createGoodHelpRank(int n);
    /** False without a holder; true, with nothing changed, without "rankNode" or "rankLB". */
    static bool UpdateGoodHelpRank(engine::Node* holder, int n);
    static engine::Node* createHeadIconNode(int uid, int sex, bool withPanel);
    /** The photo address is not used: the avatar is looked up by id. */
    static bool UpdateHeadIconNode(engine::Node* icon, int uid, int sex, const std::string& photo);
    /** The string elements among the first two of a JSON array text; a text that does not parse logs
     *  "json 出错" and gives none. */
    static std::vector<std::string> parseGuildPhoto(const std::string& text);
    static engine::Node* GuildPhoto(const std::string& text);
    static void updataGuildPhoto(engine::Node* emblem, const std::string& text);

    // --- amount and icon nodes --------------------------------------------------------------
    /** Empty node for an empty icon name; the amount label has tag 10. */
    static engine::Node* createGemsLable(const std::string& icon, int amount, bool withPlus);
    static engine::Node* createImageNum(const std::string& picture, int count);
    /** The number label has tag 123. */
    static engine::Node* createLabelAndImage(int number, const std::string& picture, int iconSize);
    /** A picture or a scene file ("file" or "file,sequence"); the count label (tag 101) only above 0.
     *  Null when the picture or scene cannot be had. */
    static engine::Node* createIconNode(const std::string& icon, int count);

    // --- shortcut dialogs -------------------------------------------------------------------
    static void gotoGuideChickenDialog();
    static void gotoBuyChickenDialog();
    static void gotoAcademyWindowByIid(int iid);
};
