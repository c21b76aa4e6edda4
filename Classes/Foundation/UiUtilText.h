// UiUtilText: UiUtil's text, number and list helpers, which need only the data tables and the texts.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

/**
 * The gem price of finishing a timer that has `seconds` left: 1 gem up to a minute, then
 * linear between (60 s, 1), (3600 s, 20), (86400 s, 260) and (604800 s, 1000), the last
 * segment continuing past a week. Zero and negative times cost 1.
 */
int CalcGemsByTime(int seconds);

/**
 * Static helpers only; no instance holds state. Texts come back as new byte strings, lists as
 * new vectors. Missing texts and globals never fail: they fall back as ResourceManager and the
 * keeper do. UiUtil derives from it, so the screens write UiUtil::getGlobalValue and so on; the
 * layers below the UI kit name it UiUtilText. Main thread only (the lookups read the keeper).
 */
class UiUtilText {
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
};
