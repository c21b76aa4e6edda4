// BattleTexts: reading the number lists out of the JSON texts.
#include "Scene/FightScene/BattleTexts.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"

namespace BattleTexts {
namespace {

// Turns JSON arrays of comma-separated number strings into integer lists. elements() parses the
// document and hands each string to numbersOf(), which cuts it at the commas and has wholeNumber()
// accept or refuse each piece; one refused piece drops the whole string. flatNumbers() joins what
// is left end to end, the form rewardTier() reads in threes, while loseOffers() keeps the strings
// apart.
std::optional<int> wholeNumber(const std::string& piece) {
    if (piece.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(piece.c_str(), &end, 10);
    // strtoll skips leading spaces and accepts a sign, so " 5" and "-5" pass, while "5 " and "5x"
    // fail because end stops before the terminator. errno is cleared first because strtoll sets it
    // on overflow but does not reset it on success.
    if (errno != 0 || end == piece.c_str() || *end != '\0' || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

/** The pieces of one "a,b,c" text, or nothing when one is not a whole number. */
std::optional<std::vector<int>> numbersOf(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::optional<int> n = wholeNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!n) return std::nullopt;
        out.push_back(*n);
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

/** The numbers of every string element of a JSON array; null when the text is no array. */
std::optional<std::vector<std::vector<int>>> elements(const std::string& text, bool logFailure) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        if (logFailure) engine::log("%s", kJsonErrorLog);
        return std::nullopt;
    }
    if (!doc.IsArray()) return std::nullopt;
    std::vector<std::vector<int>> out;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsString()) continue;
        if (auto n = numbersOf(std::string(e.GetString(), e.GetStringLength()))) out.push_back(std::move(*n));
    }
    return out;
}

}  // namespace

std::vector<int> flatNumbers(const std::string& text) {
    std::vector<int> flat;
    if (auto list = elements(text, true)) {
        for (const auto& e : *list) flat.insert(flat.end(), e.begin(), e.end());
    }
    return flat;
}

std::vector<LoseOffer> loseOffers(const std::string& text) {
    std::vector<LoseOffer> out;
    if (auto list = elements(text, false)) {
        for (const auto& e : *list) {
            if (e.size() == 3) out.push_back(LoseOffer{e[0], e[1], e[2]});
        }
    }
    return out;
}

std::vector<int> rewardTier(const std::vector<int>& flat, int gain) {
    std::vector<int> result;
    for (size_t i = 0; i + 2 < flat.size(); i += 3) {
        // There is no early exit: a later match overwrites an earlier one, so the tiers must be
        // listed by rising threshold. With 1,7,10,5,7,20 a gain of 3 gives {7, 10} and a gain of 6
        // gives {7, 20}.
        if (flat[i] <= gain) result = {flat[i + 1], flat[i + 2]};
    }
    return result;
}

}  // namespace BattleTexts
