// UiUtil's text, number and list helpers, and the gem price of a remaining time.
#include "Foundation/UiUtilText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <rapidjson/document.h>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "engine/base/Random.h"
#include "engine/text/Label.h"

namespace {

// One fixed point of the price curve. CalcGemsByTime takes two neighbours as a segment and divides
// by the differences of both fields, so seconds and gems must rise strictly from entry to entry.
struct GemPoint {
    int seconds;
    int gems;
};
constexpr std::array<GemPoint, 4> kGemPoints{{{60, 1}, {3600, 20}, {86400, 260}, {604800, 1000}}};

constexpr std::array<engine::Color3B, 12> kFontColors{{
    {255, 255, 255},  // 1
    {51, 51, 51},     // 2
    {102, 102, 102},  // 3
    {153, 153, 153},  // 4
    {173, 51, 51},    // 5
    {255, 255, 191},  // 6
    {170, 249, 255},  // 7
    {61, 146, 173},   // 8
    {242, 146, 40},   // 9
    {255, 0, 0},      // 10
    {255, 208, 68},   // 11
    {255, 75, 255},   // 12
}};

/** A decimal integer from the start of `s` (blanks and one sign allowed), clamped to int; 0 without digits. */
int readInt(const std::string& s) {
    // On overflow strtoll stops at the limits of long long, so even a run of thirty digits ends in
    // the clamps below.
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

int CalcGemsByTime(int seconds) {
    if (seconds <= kGemPoints.front().seconds) return kGemPoints.front().gems;
    // Stops at the segment whose end is not below the time, or at the last one, which therefore
    // also prices longer times: 1209600 s still uses the points of 86400 and 604800.
    std::size_t end = 1;
    while (end + 1 < kGemPoints.size() && kGemPoints[end].seconds < seconds) ++end;
    const GemPoint& from = kGemPoints[end - 1];
    const GemPoint& to = kGemPoints[end];
    // Whole seconds per gem, cut by the integer division. For 1800 s: 3540 / 19 = 186, then 1740 /
    // 186 + 1 = 10.35, which the return cuts to 10 gems. The second segment gives exactly 345, the
    // third 700.
    const int step = (to.seconds - from.seconds) / (to.gems - from.gems);
    const float price = static_cast<float>(seconds - from.seconds) / static_cast<float>(step) +
                        static_cast<float>(from.gems);
    return static_cast<int>(price);
}

std::string UiUtilText::getKeyForNumber(const std::string& key, int n) {
    const ResourceManager* texts = ResourceManager::getInstance();
    const std::string variant = key + std::to_string(n);
    std::string result = texts->getLocalizedStringWithKey(variant);
    // An answer equal to the requested key is taken to mean that the variant is unknown. "KEY"
    // with 3 asks for "KEY3" first and then for "KEY".
    if (result == variant) result = texts->getLocalizedStringWithKey(key);
    return result;
}

std::string UiUtilText::timeStringFromSecond(int seconds, int showTimeType) {
    const int parts[4] = {seconds / 86400, (seconds % 86400) / 3600, (seconds % 3600) / 60, seconds % 60};
    // A negative time has at least one part below zero, so it passes this test and the loop then
    // writes nothing.
    if (parts[0] == 0 && parts[1] == 0 && parts[2] == 0 && parts[3] == 0) return text("TXT_BASE_NONE");
    static constexpr const char* kUnits[4] = {"TXT_BASE_TIME_DAY1", "TXT_BASE_TIME_HOUR1",
                                              "TXT_BASE_TIME_MINUTES1", "TXT_BASE_TIME_SECONDS1"};
    // 255 is simply more than the four units there are. Skipped zero units do not use up the
    // limit: 3605 s with type 1 gives the hour and the 5 seconds.
    const int limit = showTimeType == 0 ? 255 : showTimeType == 1 ? 2 : 1;
    std::string out;
    int written = 0;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] <= 0 || written >= limit) continue;
        if (out.size() > 1) out += ' ';
        out += std::to_string(parts[i]) + text(kUnits[i]);
        ++written;
    }
    return out;
}

std::string UiUtilText::getStrRemoveZero(float value, int decimals) {
    // The nudge lifts values that float stores just under a rounding border: 1.005 is held as
    // 1.0049999..., which "%.2f" would print as 1.00, and with the nudge becomes 1.01.
    const float nudged = static_cast<float>(static_cast<double>(value) + 0.00001);
    char buf[64];
    std::snprintf(buf, sizeof buf, decimals == 1 ? "%.1f" : "%.2f", static_cast<double>(nudged));
    // Reading the rounded text back lets "%g" drop the zeros: 2.50 comes out as 2.5 and 3.00 as 3.
    const float rounded = std::strtof(buf, nullptr);
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(rounded));
    return buf;
}

std::string UiUtilText::IntToSting(int n) { return std::to_string(n); }

std::string UiUtilText::getNumberSpace(int n) {
    const std::string digits = std::to_string(n);
    const std::size_t sign = (n < 0) ? 1 : 0;
    std::string out = digits.substr(0, sign);
    const std::size_t count = digits.size() - sign;
    for (std::size_t i = 0; i < count; ++i) {
        // A space goes before a digit when the digits left, itself included, are a multiple of
        // three. -1234567 has count 7, so i = 1 and i = 4 get one: "-1 234 567".
        if (i > 0 && (count - i) % 3 == 0) out += ' ';
        out += digits[sign + i];
    }
    return out;
}

std::string UiUtilText::getResValue(int n) {
    // Integer division cuts: 19999 shows 1 and 999999 shows 99 ten-thousands. The larger limit is
    // tested first, since the second test would catch the millions too.
    if (n >= 1000000) return std::to_string(n / 1000000) + text("TXT_BASE_MILLION");
    if (n >= 10000) return std::to_string(n / 10000) + text("TXT_BASE_10K");
    return std::to_string(n);
}

int UiUtilText::random(int n) {
    if (n <= 32767) {
        // Fifteen bits keep n * r within 31 bits for a positive n, so a 32-bit long suffices. With
        // n = 10, r = 16384 gives 163840 / 32767 = 5.
        const long r = engine::rand48::lrand48() & 0x7fff;
        int result = static_cast<int>(static_cast<long>(n) * r / 32767);
        // For a positive n only r = 32767 yields n itself, and a finer draw then replaces it.
        // Without the test n > 0, n = 0 would loop forever, as its result always equals n.
        while (result == n && n > 0) {
            const int64_t wide = engine::rand48::lrand48();
            result = static_cast<int>(static_cast<int64_t>(n) * wide / 2147483647);
        }
        return result;
    }
    // r1 picks the place in the range and r2 adds at most one more. Separate statements fix the
    // order in which the two draws are taken.
    const float k = static_cast<float>(n) / 2147483648.0f;
    float r1 = static_cast<float>(engine::rand48::lrand48());
    const float r2 = static_cast<float>(engine::rand48::lrand48());
    int result = static_cast<int>(k * r1 + k * r2 / 2147483648.0f);
    // Float rounding can land on n itself (or just above); only r1 is drawn again.
    while (result >= n) {
        r1 = static_cast<float>(engine::rand48::lrand48());
        result = static_cast<int>(k * r1 + k * r2 / 2147483648.0f);
    }
    return result;
}

int UiUtilText::getSystemSize(int size) {
    return static_cast<int>(static_cast<float>(size) * ScaleFactor::getInstance()->scale);
}

int UiUtilText::getWidthFontSize(const std::string& textIn, int size, float width) {
    engine::Label* label =
        engine::Label::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), textIn);
    // One label is rescaled step by step. If even size 1 is too wide, or the start is 0 or below,
    // the loop ends without a fit.
    while (size > 0) {
        ScaleFactor::setBMFontScaleNumber(label, static_cast<float>(size));
        if (label->getContentSize().width * label->getScaleX() <= width) break;
        --size;
    }
    return size > 0 ? size : 0;
}

engine::Size UiUtilText::getTTFFontSize(const std::string& textIn, int size, int width) {
    engine::Label* label = engine::Label::createWithSystemFont(textIn, "Arial-BoldMT", static_cast<float>(size),
                                                               engine::Size(static_cast<float>(width), 0.f));
    return label->getContentSize();
}

engine::Color3B UiUtilText::getFontColorForType(int type) {
    // Checked before the cast to an unsigned index, where type 0 would wrap to a huge number.
    if (type < 1 || type > static_cast<int>(kFontColors.size())) return engine::Color3B(255, 0, 0);
    return kFontColors[static_cast<std::size_t>(type - 1)];
}

std::vector<std::string> UiUtilText::strSplit(const std::string& textIn, char separator) {
    std::vector<std::string> pieces;
    if (textIn.empty()) return pieces;
    // ",1,,2," gives "1", "" and "2": the leading separator is jumped here, and the closing one
    // leaves start at the end of the text, so nothing is added after the loop.
    std::size_t start = textIn[0] == separator ? 1 : 0;
    for (;;) {
        const std::size_t at = textIn.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(textIn.substr(start, at - start));
        start = at + 1;
    }
    if (start < textIn.size()) pieces.push_back(textIn.substr(start));
    return pieces;
}

namespace {

bool isJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

/**
 * The shape nearly every list text has, read straight from the text: "[", integers of at most
 * nine digits (no leading zero, fraction or exponent) between commas, "]", JSON's spaces
 * anywhere between. False at anything else, which the full reader then takes.
 */
bool readPlainIntArray(std::string_view text, std::vector<int>& out) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto skipSpace = [&] {
        while (p != end && isJsonSpace(*p)) ++p;
    };
    skipSpace();
    if (p == end || *p != '[') return false;
    ++p;
    skipSpace();
    if (p != end && *p == ']') {
        ++p;
    } else {
        out.reserve(static_cast<std::size_t>(std::count(p, end, ',')) + 1);
        for (;;) {
            const bool minus = p != end && *p == '-';
            if (minus) ++p;
            const char* const digits = p;
            // Nine digits reach 999999999 at most, so value cannot overflow int; a tenth digit
            // fails the check after the scan and leaves the text to the full reader.
            const char* const stop = p + std::min<std::ptrdiff_t>(end - p, 9);
            int value = 0;
            while (p != stop && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
            const std::ptrdiff_t count = p - digits;
            if (count == 0 || (count > 1 && *digits == '0')) return false;
            if (p != end && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E')) return false;
            out.push_back(minus ? -value : value);
            skipSpace();
            if (p == end) return false;
            if (*p == ']') {
                ++p;
                break;
            }
            if (*p != ',') return false;
            ++p;
            skipSpace();
        }
    }
    skipSpace();
    return p == end;
}

}  // namespace

std::vector<int> UiUtilText::parseSeparatedByString(const std::string& json) {
    std::vector<int> out;
    if (readPlainIntArray(json, out)) return out;
    // A failed quick read may have left numbers behind: "[1, 2.5]" has stored the 1 before it
    // meets the point, and the full reader would store it again.
    out.clear();
    // Lists are parsed per record by the thousand: start both pools on the stack instead of a
    // fresh 64 KiB heap chunk each; longer texts still grow onto the heap.
    using Pool = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;
    // The order of buffers, pools and doc matters: each is used by the one declared after it, and
    // destruction runs in reverse.
    alignas(std::max_align_t) char valueBuffer[2048];
    alignas(std::max_align_t) char stackBuffer[2048];
    Pool valuePool(valueBuffer, sizeof valueBuffer);
    Pool stackPool(stackBuffer, sizeof stackBuffer);
    rapidjson::GenericDocument<rapidjson::UTF8<>, Pool, Pool> doc(&valuePool, 512, &stackPool);
    // Iterative: the text comes from outside, and hostile nesting must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const rapidjson::Value& element : doc.GetArray()) {
        // IsInt also rejects whole numbers outside int, so 3000000000 is skipped like 2.5.
        if (element.IsInt()) out.push_back(element.GetInt());
    }
    return out;
}

std::vector<int> UiUtilText::getPayRes(const std::string& key) {
    std::vector<int> out;
    const rapidjson::Value& globals = ScDataManager::getInstance()->getGlobalSc();
    if (!globals.IsObject()) return out;
    const auto member = globals.FindMember(rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size())));
    if (member == globals.MemberEnd() || !member->value.IsString()) return out;
    rapidjson::Document doc;
    // The global is a string that holds JSON of its own, so it takes a second parse:
    // ["101,5","102,10"] gives 101, 5, 102, 10.
    doc.Parse<rapidjson::kParseIterativeFlag>(member->value.GetString(), member->value.GetStringLength());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const rapidjson::Value& element : doc.GetArray()) {
        if (!element.IsString()) continue;
        std::vector<std::string> pieces;
        StringHelper::split(pieces, std::string(element.GetString(), element.GetStringLength()), ",");
        // A piece without digits adds 0 instead of being dropped, so the pieces after it keep
        // their places.
        for (const std::string& piece : pieces) out.push_back(readInt(piece));
    }
    return out;
}

std::string UiUtilText::stringByReplacingOccurrencesOfString(const std::string& textIn, const char* pattern,
                                                         const char* replacement) {
    return StringHelper::replaceAll(textIn, pattern ? pattern : "", replacement ? replacement : "");
}

bool UiUtilText::isPngImageUrl(const std::string& textIn) {
    return textIn.find(".png") != std::string::npos || textIn.find(".PNG") != std::string::npos;
}

int UiUtilText::getGlobalValue(const std::string& key) {
    return readInt(ScDataManager::getInstance()->getGlobalValueByKey(key));
}

bool UiUtilText::isFreedGoodsId(int goodsId) {
    for (int id : getJsonForArray(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_GOODS_FIRST_FREE_ID"))) {
        if (id == goodsId) return true;
    }
    return false;
}
