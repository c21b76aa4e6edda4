// The data-table codec on in-memory texts: document errors, the six field kinds, defaults, holders and copies.
#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "support/tables/TableFixtures.h"

namespace {

using namespace GameData;

const msg_dispatcher_t& dispatcher() { return ScDataManager::getMsgDispatcher(); }

/** The error text dispatch throws for `text`, or "" when it decodes. */
std::string errorOf(std::string_view text) {
    try {
        dispatcher().dispatch(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

/** Decodes a language table whose only row is `row` (a JSON object text). */
s_language::Language languageRow(const std::string& row) {
    auto holder = dispatcher().dispatch(R"({"s_language":{"language":[)" + row + "]}}");
    const auto* table = holder.as<s_language>();
    if (table == nullptr || table->language.size() != 1) throw std::logic_error("not one language row");
    return table->language.front();
}

struct ErrorCase {
    const char* what;
    std::string text;
    std::string error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class DispatchError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DispatchError, NamesTheFault) { EXPECT_EQ(errorOf(GetParam().text), GetParam().error) << GetParam().what; }

const std::string kLong(300, 'q');

INSTANTIATE_TEST_SUITE_P(
    Documents, DispatchError,
    ::testing::Values(
        ErrorCase{"a lone word", "hello", "json format not right"},
        ErrorCase{"a truncated object", R"({"s_language":{"language":[)", "json format not right"},
        ErrorCase{"nothing", "", "json format not right"},
        ErrorCase{"a trailing comma", R"({"s_base":null,})", "json format not right"},
        ErrorCase{"a comment", "// x\n{\"s_base\":null}", "json format not right"},
        ErrorCase{"a second root value", R"({"s_base":null} {})", "json format not right"},
        ErrorCase{"a raw NUL after a complete document", std::string("{\"s_base\":null}\0x", 17),
                  "json format not right"},
        ErrorCase{"a raw NUL as the last byte", std::string("{\"s_base\":null}\0", 16), "json format not right"},
        ErrorCase{"a raw NUL between tokens", std::string("{\"s_base\":\0null}", 16), "json format not right"},
        ErrorCase{"a syntax error after a field error", R"({"s_language":{"language":[{"rmid":"x"}]},})",
                  "json format not right"},
        ErrorCase{"a syntax error after an unknown schema", R"({"s_unknown":{}} x)", "json format not right"},
        ErrorCase{"a syntax error after deep nesting", R"({"s_base":{"x":)" + std::string(100, '[') +
                                                           std::string(100, ']') + "}} x",
                  "json format not right"},
        ErrorCase{"root an array", "[1]", "json must has one field"},
        ErrorCase{"root a string", R"("s_base")", "json must has one field"},
        ErrorCase{"root a number", "5", "json must has one field"},
        ErrorCase{"root the empty object", "{}", "json must has one field"},
        ErrorCase{"an unknown schema", R"({"s_unknown":{}})", "msg not supported<s_unknown>"},
        ErrorCase{"names compare case-sensitively", R"({"S_language":{}})", "msg not supported<S_language>"},
        ErrorCase{"a long unknown name is cut to 255 characters", "{\"" + kLong + "\":{}}",
                  ("msg not supported<" + kLong).substr(0, 255)},
        ErrorCase{"schema value a number", R"({"s_language":5})", "s_language::s_language[Object] field needed"},
        ErrorCase{"schema value an array", R"({"s_base":[]})", "s_base::s_base[Object] field needed"},
        ErrorCase{"row array an object", R"({"s_language":{"language":{}}})", "s_language::language[Array] field needed"},
        ErrorCase{"row array element a number", R"({"s_language":{"language":[{},1]}})",
                  "s_language::language[Object] field needed"},
        ErrorCase{"row a string", R"({"s_base":{"base":"x"}})", "s_base::base[Object] field needed"},
        ErrorCase{"row an array", R"({"s_base":{"base":[]}})", "s_base::base[Object] field needed"},
        // The first wrong kind in schema order, wherever it stands in the text.
        ErrorCase{"an earlier row beats an earlier field",
                  R"({"s_language":{"language":[{"icon":1},{"sort":"x"}]}})", "Language::icon[string] field needed"},
        ErrorCase{"a nested row's fault beats a later field",
                  R"({"s_fingerprint":{"version":"v","files":[{"file":1,"sha":2}]}})",
                  "MFiles::sha[string] field needed"},
        ErrorCase{"a list element beats a later field", R"({"s_fingerprint":{"sha":5,"files":[{},7]}})",
                  "s_fingerprint::files[Object] field needed"},
        ErrorCase{"a fault inside a row field beats a later field",
                  R"({"s_petsFeed":{"petsFeed":[{"pfid":"x","rules":{"exp":[1,"a"],"food":{}}}]}})",
                  "Rules::food[Array] field needed"},
        ErrorCase{"a row's fault beats a later wrong element", R"({"s_fingerprint":{"files":[{"sha":1},7]}})",
                  "MFiles::sha[string] field needed"},
        ErrorCase{"deep nesting in a wrong-kind value",
                  R"({"s_language":{"language":[{"rmid":)" + std::string(100000, '[') + std::string(100000, ']') +
                      "}]}}",
                  "Language::rmid[int32_t] field needed"}));

struct IntCase {
    const char* json;
    bool accepted;
    int32_t value;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.json; }

class IntField : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntField, AcceptsOnlySigned32BitIntegers) {
    const std::string row = std::string(R"({"rmid":)") + GetParam().json + "}";
    if (GetParam().accepted) {
        EXPECT_EQ(languageRow(row).rmid, GetParam().value);
    } else {
        EXPECT_EQ(errorOf(R"({"s_language":{"language":[)" + row + "]}}"), "Language::rmid[int32_t] field needed");
    }
}

INSTANTIATE_TEST_SUITE_P(Values, IntField,
                         ::testing::Values(IntCase{"3", true, 3}, IntCase{"0", true, 0},
                                           IntCase{"-2147483648", true, INT32_MIN},
                                           IntCase{"2147483647", true, INT32_MAX}, IntCase{"null", true, -1},
                                           IntCase{R"("3")", false, 0}, IntCase{"3.0", false, 0},
                                           IntCase{"1e2", false, 0}, IntCase{"true", false, 0},
                                           IntCase{"-0", true, 0}, IntCase{"2147483648", false, 0},
                                           IntCase{"-2147483649", false, 0}, IntCase{"4294967296", false, 0},
                                           IntCase{"-9223372036854775808", false, 0},
                                           IntCase{"18446744073709551615", false, 0},
                                           IntCase{"[]", false, 0}, IntCase{"{}", false, 0}));

TEST(TableCodec, TextAndArrayKindsFollowTheirElementRules) {
    EXPECT_EQ(languageRow(R"({"language":["a",null,"b"]})").language, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(languageRow(R"({"lgkey":"a\u0000b"})").lgkey, std::string("a\0b", 3));

    auto holder = dispatcher().dispatch(R"({"s_userLevel":{"userLevel":[0,null,300]}})");
    const auto* curve = holder.as<s_userLevel>();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->userLevel, (std::vector<int32_t>{0, 0, 300}));

    const std::string prefix = R"({"s_language":{"language":[)";
    EXPECT_EQ(errorOf(prefix + R"({"language":["a",5]}]}})"), "Language::language[string] field needed");
    EXPECT_EQ(errorOf(prefix + R"({"language":"en"}]}})"), "Language::language[Array] field needed");
    EXPECT_EQ(errorOf(prefix + R"({"lgkey":5}]}})"), "Language::lgkey[string] field needed");
    EXPECT_EQ(errorOf(R"({"s_userLevel":{"userLevel":[1,"2"]}})"), "s_userLevel::userLevel[int32_t] field needed");
    EXPECT_EQ(errorOf(R"({"s_userLevel":{"userLevel":[1.5]}})"), "s_userLevel::userLevel[int32_t] field needed");
    EXPECT_EQ(errorOf(R"({"s_userLevel":{"userLevel":[4294967296]}})"),
              "s_userLevel::userLevel[int32_t] field needed");
    EXPECT_EQ(errorOf(R"({"s_userLevel":{"userLevel":[[1]]}})"), "s_userLevel::userLevel[int32_t] field needed");
    EXPECT_EQ(errorOf(prefix + R"({"language":[{}]}]}})"), "Language::language[string] field needed");
}

TEST(TableCodec, AbsentAndNullKeepDefaults) {
    auto holder = dispatcher().dispatch(R"({"s_language":null})");
    const auto* table = holder.as<s_language>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->language.empty());

    auto rows = dispatcher().dispatch(R"({"s_language":{"language":[{"rmid":1},null,{"rmid":3}]}})");
    const auto* three = rows.as<s_language>();
    ASSERT_NE(three, nullptr);
    const auto& list = three->language;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].rmid, 1);
    engine::test::tables::expectDefaults(list[1], "language[1]");
    EXPECT_EQ(list[2].rmid, 3);

    const auto row = languageRow(R"({"lgkey":"en","sort":null,"icon":null})");
    EXPECT_EQ(row.rmid, -1);
    EXPECT_EQ(row.sort, -1);
    EXPECT_EQ(row.lgkey, "en");
    EXPECT_EQ(row.icon, "");

    auto based = dispatcher().dispatch(R"({"s_base":{"base":null}})");
    const auto* base = based.as<s_base>();
    ASSERT_NE(base, nullptr);
    engine::test::tables::expectDefaults(*base, "s_base");
}

TEST(TableCodec, ExtraMembersAndDuplicatesFollowTheFirst) {
    // Only the first root member counts, and the schema ignores keys it does not name.
    auto holder = dispatcher().dispatch(
        R"({"s_language":{"language":[{"lgkey":"en","colour":"red"}],"extra":5},"s_base":{"base":{"port":1}}})");
    const auto* table = holder.as<s_language>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->language.at(0).lgkey, "en");
    EXPECT_EQ(holder.as<s_base>(), nullptr);

    // The first occurrence of a key counts, even when a later one has the wrong kind.
    const auto row = languageRow(R"({"lgkey":"a","rmid":2,"lgkey":"b","rmid":"x"})");
    EXPECT_EQ(row.lgkey, "a");
    EXPECT_EQ(row.rmid, 2);
    EXPECT_EQ(errorOf(R"({"s_language":{"language":[{"rmid":"x","rmid":2}]}})"), "Language::rmid[int32_t] field needed");

    // Lists and rows too: a later occurrence is skipped whole, and does not add to the first.
    const auto lists = languageRow(R"({"language":["a"],"language":["b",5],"lgkey":"en","lgkey":{"x":1}})");
    EXPECT_EQ(lists.language, std::vector<std::string>{"a"});
    EXPECT_EQ(lists.lgkey, "en");
    auto twice = dispatcher().dispatch(R"({"s_language":{"language":[{"rmid":1}],"language":[{"rmid":2},{}]}})");
    const auto* once = twice.as<s_language>();
    ASSERT_NE(once, nullptr);
    ASSERT_EQ(once->language.size(), 1u);
    EXPECT_EQ(once->language[0].rmid, 1);
}

TEST(TableCodec, FirstWrongKeyInSchemaOrderIsNamed) {
    // File order is the reverse of the schema's: sort, language, show, rmid, lgkey, icon.
    const std::string prefix = R"({"s_language":{"language":[)";
    EXPECT_EQ(errorOf(prefix + R"({"icon":1,"lgkey":2,"rmid":"r","show":"s"}]}})"),
              "Language::show[int32_t] field needed");
    EXPECT_EQ(errorOf(prefix + R"({"icon":1,"lgkey":2}]}})"), "Language::lgkey[string] field needed");
}

TEST(TableCodec, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_EQ(errorOf(deep), "json must has one field");
    EXPECT_EQ(errorOf(R"({"s_base":{"x":)" + deep + "}}"), "");

    // Rows before and after deep nesting are each decoded once, whatever the depth.
    for (const int depth : {60, 70, 200000}) {
        const std::string nested = std::string(depth, '[') + std::string(depth, ']');
        auto holder = dispatcher().dispatch(R"({"s_language":{"language":[{"lgkey":"a"},{"x":)" + nested +
                                            R"(,"rmid":2},{"lgkey":"b"}]}})");
        const auto* table = holder.as<s_language>();
        ASSERT_NE(table, nullptr) << depth;
        ASSERT_EQ(table->language.size(), 3u) << depth;
        EXPECT_EQ(table->language[0].lgkey, "a") << depth;
        EXPECT_EQ(table->language[1].rmid, 2) << depth;
        EXPECT_EQ(table->language[2].lgkey, "b") << depth;
    }
}

TEST(TableCodec, ByteOrderMarkIsSkipped) {
    auto holder = dispatcher().dispatch("\xEF\xBB\xBF{\"s_language\":{\"language\":[{\"lgkey\":\"en\"}]}}");
    const auto* table = holder.as<s_language>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->language.at(0).lgkey, "en");
}

/** Expects `text` to decode, or to fail, exactly as the same text behind a byte-order mark does. */
void expectSameAsFullReader(const std::string& text, const std::string& what) {
    // The plain reader leaves a text that opens with a byte-order mark to the full reader.
    const std::string marked = "\xEF\xBB\xBF" + text;
    const std::string error = errorOf(text);
    ASSERT_EQ(error, errorOf(marked)) << what;
    if (!error.empty()) return;
    auto plain = dispatcher().dispatch(text);
    auto full = dispatcher().dispatch(marked);
    const auto* a = plain.as<s_language>();
    const auto* b = full.as<s_language>();
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a != nullptr) engine::test::tables::expectSameRow(*a, *b, what);
}

TEST(TableCodec, PlainTextsReadAsTheFullReaderReadsThem) {
    const auto rows = [](const std::string& inside) { return R"({"s_language":{"language":[)" + inside + "]}}"; };
    const std::string nested31 = std::string(31, '[') + std::string(31, ']');
    const std::string nested33 = std::string(33, '[') + std::string(33, ']');
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"spaces around every token", " {\t\"s_language\" :\r\n{ \"language\" : [ { \"rmid\" : 1 , \"lgkey\" : \"en\" } ] } } \n"},
        {"integers at the edges", rows(R"({"rmid":0,"sort":-0,"show":999999999},{"rmid":-999999999})")},
        {"ten digits", rows(R"({"rmid":1000000000,"sort":-2147483648,"show":2147483647})")},
        {"out of range", rows(R"({"rmid":2147483648})")},
        {"a fraction", rows(R"({"rmid":1.5})")},
        {"an exponent", rows(R"({"rmid":1e2})")},
        {"a leading zero", rows(R"({"rmid":01})")},
        {"a lone minus", rows(R"({"rmid":-})")},
        {"literals", rows(R"({"rmid":true,"sort":null},{"lgkey":false})")},
        {"a broken literal", rows(R"({"rmid":nul})")},
        {"empty containers", R"({"s_language":{"language":[{},{"x":{},"y":[]}],"z":{}}})"},
        {"no rows", R"({"s_language":{}})"},
        {"texts with UTF-8 and escapes", rows(R"({"lgkey":"caf\u00e9","icon":"a\nb","language":["","\u00c3\u20AC","x"]})")},
        {"every short escape and a NUL", rows(R"({"lgkey":"\"\\\/\b\f\n\r\t\u0000!"})")},
        {"a surrogate pair", rows(R"({"lgkey":"\ud83d\ude00","icon":"\udc00"})")},
        {"a broken surrogate pair", rows(R"({"lgkey":"\ud83dx"})")},
        {"a broken escape", rows(R"({"lgkey":"\x"})")},
        {"a broken hex escape", rows(R"({"lgkey":"\u12G4"})")},
        {"raw UTF-8", rows("{\"lgkey\":\"caf\xC3\xA9\"}")},
        {"a raw control byte", rows("{\"lgkey\":\"a\x01\"}")},
        {"an escaped key", R"({"s_langu\u0061ge":{"language":[{"lgk\u0065y":"en"}]}})"},
        {"nesting below the plain depth", rows(R"({"x":)" + nested31 + R"(,"rmid":4})")},
        {"nesting above the plain depth", rows(R"({"x":)" + nested33 + R"(,"rmid":4})")},
        {"a missing colon", rows(R"({"rmid" 1})")},
        {"a missing comma", rows(R"({"rmid":1 "sort":2})")},
        {"a key that is not a text", rows(R"({rmid:1})")},
        {"a closing bracket of the wrong kind", rows(R"({"rmid":1])")},
        {"something after the root", R"({"s_language":null} x)"},
    };
    for (const auto& c : cases) expectSameAsFullReader(c.text, c.what);

    // Every cut of a rich text ends the same way, wherever the cut falls.
    const std::string whole =
        rows(R"({"rmid":12,"sort":-3,"lgkey":"en","language":["a","b"],"show":true},null,{"icon":"i","x":[1,{}]})");
    for (std::size_t n = 0; n <= whole.size(); ++n) expectSameAsFullReader(whole.substr(0, n), "cut at " + std::to_string(n));
}

// Texts are scanned sixteen bytes, then a word, at a time: a quote, an escape or a control byte
// must end the plain run wherever it falls in either, and bytes above 0x7F must not.
TEST(TableCodec, TextsEndAndEscapeAtEveryOffsetOfAWord) {
    for (std::size_t n = 0; n <= 33; ++n) {
        const std::string run(n, 'a');
        EXPECT_EQ(languageRow(R"({"lgkey":")" + run + R"("})").lgkey, run) << n;
        EXPECT_EQ(languageRow(R"({"lgkey":")" + run + R"(\"b"})").lgkey, run + "\"b") << n;
        EXPECT_EQ(languageRow(R"({"lgkey":")" + run + R"(\\"})").lgkey, run + "\\") << n;
        const std::string utf8 = run + "\xC3\xA9\xE2\x82\xAC" + run;
        EXPECT_EQ(languageRow(R"({"lgkey":")" + utf8 + R"("})").lgkey, utf8) << n;
        EXPECT_EQ(errorOf(R"({"s_language":{"language":[{"lgkey":")" + run + "\x1f" + R"("}]}})"), "json format not right")
            << n;
    }
}

// Keys are compared by two overlapping loads: a key that differs from one of the index's in any
// single place, of every length class, is not that key.
TEST(TableCodec, KeyIndexFindsOnlyExactKeys) {
    static constexpr std::array<std::string_view, 9> kKeys{
        {"a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghijklmnop", "abcdefghijklmnopq", "zz"}};
    static constexpr detail::KeyIndex index(kKeys);
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const std::string key(kKeys[k]);
        EXPECT_EQ(index.find(key), static_cast<int>(k)) << key;
        for (std::size_t i = 0; i < key.size(); ++i) {
            std::string changed = key;
            changed[i] = 'Y';
            EXPECT_EQ(index.find(changed), -1) << changed;
        }
        EXPECT_EQ(index.find(key + "a"), -1) << key;
        // A guess, right, wrong or past the last field, never changes the answer.
        for (std::size_t guess = 0; guess <= kKeys.size() + 1; ++guess) {
            EXPECT_EQ(index.find(key, guess), static_cast<int>(k)) << key << " guessing " << guess;
            EXPECT_EQ(index.find(key + "a", guess), -1) << key << " guessing " << guess;
        }
    }
    EXPECT_EQ(index.find(""), -1);
    EXPECT_EQ(index.find("", 0), -1);
    // The guesses walk every key once, in name order whatever the schema's order, and end past the last field.
    static constexpr std::array<std::string_view, 5> kUnsorted{{"port", "chid", "lsip", "zz", "a"}};
    static constexpr detail::KeyIndex unsorted(kUnsorted);
    std::vector<std::string_view> walked;
    for (std::size_t i = unsorted.first(); i < kUnsorted.size() && walked.size() <= kUnsorted.size(); i = unsorted.after(i)) {
        walked.push_back(kUnsorted[i]);
    }
    EXPECT_EQ(walked, (std::vector<std::string_view>{"a", "chid", "lsip", "port", "zz"}));
}

// Row lists are sized from their first row: rows of very different lengths, and a list
// followed by a longer one, must still give every row and keep no great spare room.
TEST(TableCodec, RowListsOfUnevenRowsHoldEveryRowAndLittleSpareRoom) {
    const auto languageRows = [](const std::string& first, int more, const std::string& filler) {
        std::string text = R"({"s_language":{"language":[)" + first;
        for (int i = 1; i <= more; ++i) text += R"(,{"rmid":)" + std::to_string(i) + filler + "}";
        return text + "]}}";
    };
    const std::string longTexts = R"(,"language":[")" + std::string(400, 'x') + R"(","y"],"lgkey":"long")";
    const struct {
        const char* what;
        std::string text;
        std::size_t rows;
        const char* lastKey;
    } cases[] = {
        {"a tiny first row", languageRows(R"({"rmid":0})", 300, longTexts), 301, "long"},
        {"a long first row", languageRows(R"({"rmid":0)" + longTexts + "}", 300, ""), 301, ""},
        {"an empty first row", languageRows(R"({})", 50, ""), 51, ""},
        {"a null first row", languageRows("null", 50, ""), 51, ""},
        {"rows of one length", languageRows(R"({"rmid":0})", 99, ""), 100, ""},
    };
    for (const auto& c : cases) {
        auto holder = dispatcher().dispatch(c.text);
        const auto* table = holder.as<s_language>();
        ASSERT_NE(table, nullptr) << c.what;
        ASSERT_EQ(table->language.size(), c.rows) << c.what;
        for (std::size_t i = 1; i < c.rows; ++i) ASSERT_EQ(table->language[i].rmid, static_cast<int32_t>(i)) << c.what;
        EXPECT_LE(table->language.capacity(), 2 * c.rows) << c.what;
        EXPECT_EQ(table->language.back().lgkey, c.lastKey) << c.what;
    }

    // The first of two lists sees the second one's bytes as still to come.
    std::string text = R"({"s_chapter":{"kingdom":[{"cpid":1},{"cpid":2}],"island":[)";
    for (int i = 0; i < 500; ++i) {
        text += std::string(i == 0 ? "" : ",") + R"({"cpid":)" + std::to_string(i) + R"(,"name":")" +
                std::string(40, 'n') + "\"}";
    }
    text += "]}}";
    auto holder = dispatcher().dispatch(text);
    const auto* chapter = holder.as<s_chapter>();
    ASSERT_NE(chapter, nullptr);
    ASSERT_EQ(chapter->kingdom.size(), 2u);
    EXPECT_EQ(chapter->kingdom[1].cpid, 2);
    EXPECT_LE(chapter->kingdom.capacity(), 4u);
    ASSERT_EQ(chapter->island.size(), 500u);
    EXPECT_EQ(chapter->island[499].cpid, 499);
    EXPECT_EQ(chapter->island[499].name, std::string(40, 'n'));
    EXPECT_LE(chapter->island.capacity(), 1000u);
}

TEST(TableCodec, ADecodeLeftMidRowLeavesNothingForTheNext) {
    // Each first text stops the plain reader (a fraction, an escaped surrogate, a syntax
    // error) or the decode itself deep inside a row's list; the decoder's working lists
    // pass to the next decode of the thread, which must start from the root again.
    const struct {
        const char* what;
        const char* text;
        const char* error;
    } cases[] = {
        {"a fraction", R"({"s_petsLove":{"petsLove":[{"target":[1,1.5]}]}})", "PetsLove::target[int32_t] field needed"},
        {"a surrogate", R"({"s_language":{"language":[{"language":["\ud83d\ude00"]}]}})", ""},
        {"a cut text", R"({"s_petsLove":{"petsLove":[{"rate":[1,)", "json format not right"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.text), c.error) << c.what;
        auto holder = dispatcher().dispatch(R"({"s_petsLove":{"petsLove":[{"pbid":1,"rate":[2]}]},"more":{"pbid":7}})");
        const auto* table = holder.as<s_petsLove>();
        ASSERT_NE(table, nullptr) << c.what;
        ASSERT_EQ(table->petsLove.size(), 1u) << c.what;
        EXPECT_EQ(table->petsLove[0].pbid, 1) << c.what;
        EXPECT_EQ(table->petsLove[0].rate, (std::vector<int32_t>{2})) << c.what;
    }
}

TEST(TableCodec, HolderOwnsOneReferenceAndCopiesAreIndependent) {
    s_language copy;
    {
        auto holder = dispatcher().dispatch(R"({"s_language":{"language":[{"lgkey":"en","language":["en-GB"]}]}})");
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->getReferenceCount(), 1u);
        {
            auto shared = holder;
            EXPECT_EQ(holder->getReferenceCount(), 2u);
        }
        EXPECT_EQ(holder->getReferenceCount(), 1u);
        const auto* decoded = holder.as<s_language>();
        ASSERT_NE(decoded, nullptr);
        copy = *decoded;
    }
    // The copy outlives the decoded object and has a count of its own.
    EXPECT_EQ(copy.getReferenceCount(), 1u);
    ASSERT_EQ(copy.language.size(), 1u);
    EXPECT_EQ(copy.language[0].language, std::vector<std::string>{"en-GB"});
    EXPECT_EQ(copy.language[0].getReferenceCount(), 1u);

    MyAutoReleaseObj<msg_t> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.as<s_language>(), nullptr);
}

}  // namespace
