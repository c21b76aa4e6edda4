// Archives: walkers and extraction round trips, hostile names, corrupt data, passwords, CLI-made archives.
#include "support/harness/Slurp.h"
#include "SpitFile.h"
#include "engine/archive/ArchiveReader.h"
#include "engine/archive/SafeExtract.h"

#include "engine/files/FileUtils.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using Entry = FixtureTree::ArchiveEntry;
using Tree = std::map<std::string, std::string>;  // relative path → bytes, folders as "dir/" → "<dir>"


// Takes a snapshot of everything below `dir`, so that two states of a folder can be compared with
// ==. Tests take one before an extraction that must fail and expect the same one afterwards.
Tree treeOf(const std::string& dir) {
    Tree out;
    std::error_code ec;
    // With the error code form, a missing folder ends the walk at once and gives an empty tree
    // instead of throwing.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), dir).string();
        // Links are asked for first because is_directory() looks through them and would report a
        // link to a folder as a folder.
        if (it->is_symlink()) {
            out[rel] = "<link>";
        } else if (it->is_directory()) {
            out[rel + "/"] = "<dir>";
        } else {
            out[rel] = slurp(it->path().string());
        }
    }
    return out;
}

// Lowercase hex SHA-1 through OpenSSL's one-shot call, apart from the extraction's own.
std::string sha1Of(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // A failure returns a text that cannot equal a hex digest, so the comparison fails instead of
    // passing unnoticed.
    if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha1(), nullptr) != 1) return "digest failed";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        // High half of the byte first: 0xa9 becomes "a" and then "9".
        out.push_back("0123456789abcdef"[md[i] >> 4]);
        out.push_back("0123456789abcdef"[md[i] & 15]);
    }
    return out;
}

// Gives the same bytes for the same size and seed, so the entries, the expected tree and the
// digests can each make their own copy. Such bytes hardly compress, which keeps the archives about
// as large as the data.
std::string noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// The entries cover a folder entry, a file that hardly compresses, one that compresses well, an
// empty file, and a file whose folders have no entries of their own. The list is built once and
// stays for the whole run, so pointers to its elements remain valid.
const std::vector<Entry>& sampleEntries() {
    static const std::vector<Entry> entries = {
        {"top.txt", "hello archive\n", false, ""},
        {"dir/", "", true, ""},
        {"dir/noise.bin", noise(70000, 7), false, ""},
        {"dir/text.txt", std::string(50000, 'a') + "end", false, ""},
        {"dir/empty.txt", "", false, ""},
        {"deep/a/b/c.txt", "no folder entries above me", false, ""},
    };
    return entries;
}

// The tree that extracting sampleEntries() must give: its six entries plus the folders deep/,
// deep/a/ and deep/a/b/, which the extraction has to make by itself, nine in all. Change both
// functions together.
Tree sampleTree() {
    return {
        {"top.txt", "hello archive\n"},    {"dir/", "<dir>"},
        {"dir/noise.bin", noise(70000, 7)}, {"dir/text.txt", std::string(50000, 'a') + "end"},
        {"dir/empty.txt", ""},              {"deep/", "<dir>"},
        {"deep/a/", "<dir>"},               {"deep/a/b/", "<dir>"},
        {"deep/a/b/c.txt", "no folder entries above me"},
    };
}

class ArchiveTest : public EngineEnv {
protected:
    ArchiveTest() { withView(false); }
    // Builds the path without making the folder. Its parent `res` holds nothing else in most
    // tests, so counting what is in `res` shows whether a staging folder was left behind.
    std::string dest() { return fixtures().writablePath() + "res/pets"; }
};

// --- round trips ---------------------------------------------------------------------------

struct Kind {
    const char* label;
    // Writes the given entries as an archive through the fixture and returns its path, so the same
    // checks run over each format and cipher.
    std::function<std::string(FixtureTree&, const std::vector<Entry>&)> make;
    // Handed to the extraction unchanged; nullopt in the rows whose archive is not encrypted.
    std::optional<std::string> password;
};

const Kind kKinds[] = {
    {"Zip", [](FixtureTree& t, const std::vector<Entry>& e) { return t.zip("a.zip", e); }, std::nullopt},
    {"ZipTraditionalPassword",
     [](FixtureTree& t, const std::vector<Entry>& e) { return t.zip("a.zip", e, "s3cret"); }, "s3cret"},
    {"ZipAesPassword",
     [](FixtureTree& t, const std::vector<Entry>& e) {
         // The same entries and password as in the row above, with AES-256 named as the cipher.
         return t.zip("a.zip", e, "s3cret", Where::Packaged, FixtureTree::ZipCipher::Aes256); },
     "s3cret"},
    {"SevenZipLzma",
     [](FixtureTree& t, const std::vector<Entry>& e) { return t.sevenZip("a.7z", e, FixtureTree::SevenZipMethod::LZMA); },
     std::nullopt},
    {"SevenZipLzma2",
     [](FixtureTree& t, const std::vector<Entry>& e) { return t.sevenZip("a.7z", e, FixtureTree::SevenZipMethod::LZMA2); },
     std::nullopt},
};

class ArchiveKindTest : public ArchiveTest, public ::testing::WithParamInterface<Kind> {};

// Extracts into a folder that already has files, so the result must be the archive's tree merged
// with what was there: top.txt gets its new bytes and mine.txt stays.
TEST_P(ArchiveKindTest, ExtractsByteExactWithModes) {
    const std::string archive = GetParam().make(fixtures(), sampleEntries());
    // An older file of the same name is replaced, an unrelated one kept.
    spit(dest() + "/top.txt", "old");
    spit(dest() + "/mine.txt", "mine");
    ExtractOptions options;
    options.password = GetParam().password;

    const ExtractResult r = extractAll(archive, dest(), options);
    ASSERT_TRUE(r.ok) << r.error << " at " << r.entry;
    // Counts the archive's six entries, folder entry included, but not the three folders made on
    // the way to c.txt.
    EXPECT_EQ(r.entries, sampleEntries().size());
    // The sizes of top.txt, noise.bin, text.txt and c.txt; the empty file adds nothing.
    EXPECT_EQ(r.bytes, 14u + 70000u + 50003u + 26u);
    Tree expected = sampleTree();
    expected["mine.txt"] = "mine";
    EXPECT_EQ(treeOf(dest()), expected);
    EXPECT_EQ(fs::status(dest() + "/dir").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(dest() + "/dir/noise.bin").permissions(), fs::perms(0644));
    // The staging folder is gone.
    EXPECT_EQ(treeOf(fixtures().writablePath() + "res").count("pets/"), 1u);
    // `res` holds pets/ itself plus its ten items, eleven in all; anything left over beside pets/
    // would raise the count.
    EXPECT_EQ(treeOf(fixtures().writablePath() + "res").size(), expected.size() + 1);
}

TEST_P(ArchiveKindTest, ReportsEveryWrittenFileWithItsSizeAndDigestOnlyWhenAsked) {
    const std::string archive = GetParam().make(fixtures(), sampleEntries());
    ExtractOptions options;
    options.password = GetParam().password;
    const ExtractResult plain = extractAll(archive, dest(), options);
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_TRUE(plain.files.empty());

    // The second run starts without a destination, so what is digested below was written by that
    // run.
    fs::remove_all(dest());
    options.digests = true;
    const ExtractResult r = extractAll(archive, dest(), options);
    ASSERT_TRUE(r.ok) << r.error << " at " << r.entry;
    // What lies on disk afterwards, digested independently; folders are not files.
    std::map<std::string, std::pair<uint64_t, std::string>> onDisk, reported;
    // Both sides are brought to the same form, relative name to size and digest, so one comparison
    // catches a missing, an extra and a wrongly digested file. Folder keys end in a slash and are
    // left out.
    for (const auto& [rel, bytes] : treeOf(dest())) {
        if (rel.back() != '/') onDisk[rel] = {bytes.size(), sha1Of(bytes)};
    }
    for (const auto& [rel, file] : r.files) reported[rel] = {file.bytes, file.sha1};
    EXPECT_EQ(reported, onDisk);
    EXPECT_EQ(reported.at("dir/empty.txt").second, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The caller's own empty staging folder is written in place: the folder is the same one
// afterwards (not replaced by a second staging folder) and nothing is made beside it. One
// that holds files already takes the staged way and keeps what the archive does not replace.
TEST_P(ArchiveKindTest, PrivateDestinationIsWrittenInPlaceWhenEmpty) {
    const std::string archive = GetParam().make(fixtures(), sampleEntries());
    fs::create_directories(dest());
    // The inode number identifies the folder itself: a folder renamed into its place would have
    // the same path but another number.
    struct stat before {};
    ASSERT_EQ(::stat(dest().c_str(), &before), 0);
    ExtractOptions options;
    options.password = GetParam().password;
    options.privateDestination = true;
    options.digests = true;

    ExtractResult r = extractAll(archive, dest(), options);
    ASSERT_TRUE(r.ok) << r.error << " at " << r.entry;
    EXPECT_EQ(treeOf(dest()), sampleTree());
    // Five of the six entries are files; the entry for dir/ is not reported.
    EXPECT_EQ(r.files.size(), 5u);
    EXPECT_EQ(r.files.at("dir/noise.bin").sha1, sha1Of(noise(70000, 7)));
    struct stat after {};
    ASSERT_EQ(::stat(dest().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // A folder that has no entry in the archive gets the same mode as one that has.
    EXPECT_EQ(fs::status(dest() + "/deep/a").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(dest() + "/dir/text.txt").permissions(), fs::perms(0644));
    // pets/ plus its nine items; a second staging folder beside it would be counted here.
    EXPECT_EQ(treeOf(fixtures().writablePath() + "res").size(), sampleTree().size() + 1);

    // The destination now holds files, so the same options no longer lead to writing in place.
    // mine.txt must survive and top.txt must be replaced.
    spit(dest() + "/mine.txt", "mine");
    spit(dest() + "/top.txt", "old");
    r = extractAll(archive, dest(), options);
    ASSERT_TRUE(r.ok) << r.error;
    Tree expected = sampleTree();
    expected["mine.txt"] = "mine";
    EXPECT_EQ(treeOf(dest()), expected);
    EXPECT_EQ(treeOf(fixtures().writablePath() + "res").size(), expected.size() + 1);
}

TEST_P(ArchiveKindTest, WalkerReadsEveryEntryAndRewinds) {
    const std::string archive = GetParam().make(fixtures(), sampleEntries());
    // A null pointer stands for no password in the rows that have none.
    const char* password = GetParam().password ? GetParam().password->c_str() : nullptr;
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(archive));
    // 7z writers may store entries in another order: match them by name.
    std::map<std::string, const Entry*> wanted;
    // The trailing slash is cut from folder names here and from the reader's names below, so
    // "dir/" and "dir" both match the key "dir" whichever form the format reports.
    for (const Entry& e : sampleEntries()) wanted[e.isDir ? e.name.substr(0, e.name.size() - 1) : e.name] = &e;
    // The second pass starts after the walk has reached the end of the list, so it shows that
    // goToFirstEntry() goes back to the beginning.
    for (int pass = 0; pass < 2; ++pass) {
        size_t seen = 0;
        for (auto s = reader.goToFirstEntry(); s == ArchiveReader::OK; s = reader.goToNextEntry(), ++seen) {
            ArchiveReader::EntryInfo info;
            ASSERT_TRUE(reader.getCurrentEntryInfo(info));
            const std::string key = info.isDirectory && info.name.back() == '/' ? info.name.substr(0, info.name.size() - 1) : info.name;
            ASSERT_EQ(wanted.count(key), 1u) << info.name;
            const Entry& want = *wanted[key];
            EXPECT_EQ(info.isDirectory, want.isDir) << info.name;
            // A folder has no data to read; the loop's own increment still moves on to the next
            // entry and counts this one.
            if (want.isDir) continue;
            EXPECT_EQ(info.uncompressedSize, want.bytes.size()) << info.name;
            ASSERT_TRUE(reader.openCurrentEntry(password)) << info.name;
            std::string got;
            char buf[777];  // an odd size, to cross the walker's own buffering
            // Reads until 0 at the end of the entry or a negative value on failure. A failure part
            // way leaves `got` short, and the comparison below reports it.
            for (long long n; (n = reader.readCurrentEntry(buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
            EXPECT_EQ(got, want.bytes) << info.name;
            reader.closeCurrentEntry();
        }
        EXPECT_EQ(seen, sampleEntries().size());
    }
}

// The label becomes part of the test's name, so the labels must be unique and consist of
// characters GoogleTest accepts there, such as letters and digits.
std::string kindName(const ::testing::TestParamInfo<Kind>& row) { return row.param.label; }

INSTANTIATE_TEST_SUITE_P(Kinds, ArchiveKindTest, ::testing::ValuesIn(kKinds), kindName);

TEST_F(ArchiveTest, WalkerStatesAndFormats) {
    const std::string sevenZip = fixtures().sevenZip("a.7z", {{"x.txt", "x", false, ""}});
    ZipReader zipOnly;
    EXPECT_FALSE(zipOnly.open(sevenZip));
    // After a failed open there is no list to walk, so the first step reports an error and not an
    // empty archive.
    EXPECT_EQ(zipOnly.goToFirstEntry(), ArchiveReader::ERROR);
    EXPECT_FALSE(zipOnly.open(fixtures().file("not.zip", "plain text, no archive")));
    EXPECT_FALSE(zipOnly.open(fixtures().root() + "missing.zip"));

    ArchiveReader reader;
    ASSERT_TRUE(reader.open(sevenZip));
    char buf[8];
    ArchiveReader::EntryInfo info;
    // open() does not select an entry: until goToFirstEntry() is called, moving on and asking for
    // the entry's details both fail.
    EXPECT_EQ(reader.goToNextEntry(), ArchiveReader::ERROR);  // before the first
    EXPECT_FALSE(reader.getCurrentEntryInfo(info));
    ASSERT_EQ(reader.goToFirstEntry(), ArchiveReader::OK);
    EXPECT_EQ(reader.readCurrentEntry(buf, sizeof buf), -1);  // not opened
    ASSERT_TRUE(reader.openCurrentEntry());
    // The three results to tell apart are -1 when the entry is not open, the number of bytes read
    // (here 1), and 0 at the end of its data.
    EXPECT_EQ(reader.readCurrentEntry(buf, sizeof buf), 1);
    EXPECT_EQ(reader.readCurrentEntry(buf, sizeof buf), 0);
    EXPECT_EQ(reader.goToNextEntry(), ArchiveReader::END_OF_LIST);

    // One character over the limit. The walker still reaches the entry, but asking for its details
    // fails instead of giving a shortened name.
    const std::string longName(ArchiveReader::kMaxNameLength + 1, 'n');
    ASSERT_TRUE(reader.open(fixtures().zip("long.zip", {{longName, "x", false, ""}})));
    ASSERT_EQ(reader.goToFirstEntry(), ArchiveReader::OK);
    EXPECT_FALSE(reader.getCurrentEntryInfo(info));
}

TEST_F(ArchiveTest, EncryptedEntryNeedsTheRightPassword) {
    // The encrypted entry is not the first one, so a late password must find its way back.
    const std::string archive = fixtures().zip("pw.zip", {{"a.txt", "first", false, ""}, {"b.txt", "second", false, ""}}, "right");
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive));
    ASSERT_EQ(reader.goToFirstEntry(), ArchiveReader::OK);
    ASSERT_EQ(reader.goToNextEntry(), ArchiveReader::OK);
    ArchiveReader::EntryInfo info;
    ASSERT_TRUE(reader.getCurrentEntryInfo(info));
    EXPECT_TRUE(info.encrypted);
    // The order matters: no password, then a wrong one, then the right one, all on the same entry.
    // Each failed try must leave the walker at b.txt so that the next can start afresh.
    EXPECT_FALSE(reader.openCurrentEntry(nullptr));
    EXPECT_FALSE(reader.openCurrentEntry("wrong"));
    ASSERT_TRUE(reader.openCurrentEntry("right"));
    char buf[16];
    EXPECT_EQ(std::string(buf, static_cast<size_t>(reader.readCurrentEntry(buf, sizeof buf))), "second");
    // Opening and reading must not have moved the walker: it is still at the second entry, and the
    // next step finds the end of the list.
    ASSERT_TRUE(reader.getCurrentEntryInfo(info));
    EXPECT_EQ(info.name, "b.txt");
    EXPECT_EQ(reader.goToNextEntry(), ArchiveReader::END_OF_LIST);

    // A missing and a wrong password must fail alike: at the first entry, with a single log line
    // and without even creating the destination.
    for (const std::optional<std::string>& pw : {std::optional<std::string>(), std::optional<std::string>("wrong")}) {
        // The count adds up over the whole test, so it starts again for each row.
        logs().clear();
        ExtractOptions options;
        options.password = pw;
        const ExtractResult r = extractAll(archive, dest(), options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.entry, "a.txt");
        EXPECT_EQ(logs().count("archive:"), 1);
        EXPECT_FALSE(fs::exists(dest()));
    }
}

// --- hostile archives ----------------------------------------------------------------------

struct Hostile {
    const char* label;
    std::vector<Entry> entries;  // a harmless entry first: it must not be left behind either
    std::string refused;         // as the reader reports it
    // Chooses the archive format. Some names are tried in both, because the readers may report the
    // same name differently, as the backslash rows show.
    bool sevenZip = false;
};

// `refused` is the entry at which the extraction must stop. In the symbolic link rows that is the
// link itself, not the file stored behind it, so the link is turned down before anything could be
// written through it.
const Hostile kHostile[] = {
    {"DotDot", {{"ok.txt", "ok", false, ""}, {"../evil", "evil", false, ""}}, "../evil"},
    {"DotDotSevenZip", {{"ok.txt", "ok", false, ""}, {"../evil", "evil", false, ""}}, "../evil", true},
    {"Absolute", {{"ok.txt", "ok", false, ""}, {"/abs", "evil", false, ""}}, "/abs"},
    {"ClimbsOutLater", {{"ok.txt", "ok", false, ""}, {"a/../../b", "evil", false, ""}}, "a/../../b"},
    // libarchive's zip reader reports backslashes as slashes; the ".." is refused either way.
    {"Backslash", {{"ok.txt", "ok", false, ""}, {"..\\c", "evil", false, ""}}, "../c"},
    {"BackslashSevenZip", {{"ok.txt", "ok", false, ""}, {"..\\c", "evil", false, ""}}, "..\\c", true},
    {"DrivePrefix", {{"ok.txt", "ok", false, ""}, {"C:evil", "evil", false, ""}}, "C:evil"},
    {"Dot", {{"ok.txt", "ok", false, ""}, {"./", "", true, ""}}, "./"},
    {"SymbolicLink", {{"ok.txt", "ok", false, ""}, {"link", "", false, "../../.."}, {"link/evil", "evil", false, ""}}, "link"},
    {"SymbolicLinkSevenZip",
     {{"ok.txt", "ok", false, ""}, {"link", "", false, "/tmp"}, {"link/evil", "evil", false, ""}}, "link", true},
};

class HostileArchiveTest : public ArchiveTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileArchiveTest, ExtractsNothingAndNamesTheEntry) {
    const Hostile& row = GetParam();
    const std::string archive = row.sevenZip ? fixtures().sevenZip("h.7z", row.entries) : fixtures().zip("h.zip", row.entries);
    spit(dest() + "/keep.txt", "old");
    // Taken of the whole fixture root after the archive was made, so a file that lands anywhere
    // below the root shows up, not just one in the destination. keep.txt must also keep its old
    // content.
    const Tree before = treeOf(fixtures().root());

    const ExtractResult r = extractAll(archive, dest());
    EXPECT_FALSE(r.ok);
    // 7z keeps no trailing slash on folder names.
    EXPECT_EQ(r.entry, row.sevenZip && row.refused.back() == '/' ? row.refused.substr(0, row.refused.size() - 1) : row.refused);
    EXPECT_EQ(logs().count("archive:"), 1);
    EXPECT_EQ(treeOf(fixtures().root()), before);
    // One row's link leads to /tmp, which lies beyond the snapshot above and therefore needs a
    // check of its own.
    EXPECT_FALSE(fs::exists("/tmp/evil"));
}

// Written in place, the harmless entry before the refused one must be taken out again: the
// caller's empty folder is left empty, and the same folder.
TEST_P(HostileArchiveTest, LeavesAnEmptyPrivateDestinationEmpty) {
    const Hostile& row = GetParam();
    const std::string archive = row.sevenZip ? fixtures().sevenZip("h.7z", row.entries) : fixtures().zip("h.zip", row.entries);
    fs::create_directories(dest());
    struct stat before {};
    ASSERT_EQ(::stat(dest().c_str(), &before), 0);
    // The snapshot holds the empty destination, so equality below means that ok.txt was taken out
    // again and the folder itself is still there.
    const Tree tree = treeOf(fixtures().root());
    ExtractOptions options;
    options.privateDestination = true;

    const ExtractResult r = extractAll(archive, dest(), options);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(logs().count("archive:"), 1);
    EXPECT_EQ(treeOf(fixtures().root()), tree);
    struct stat after {};
    ASSERT_EQ(::stat(dest().c_str(), &after), 0);
    // An equal inode number shows that the folder was emptied and not deleted and made anew.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists("/tmp/evil"));
}

std::string hostileName(const ::testing::TestParamInfo<Hostile>& row) { return row.param.label; }

INSTANTIATE_TEST_SUITE_P(Names, HostileArchiveTest, ::testing::ValuesIn(kHostile), hostileName);

struct NameRow {
    // A std::string and not a plain C string, because one of the names contains a zero character:
    // with its length of 3 given, "a\0b" keeps all its characters.
    std::string name;
    const char* expected;  // relative to the destination; null when refused
};

TEST_F(ArchiveTest, SafeEntryPathNormalisesOrRefuses) {
    // Empty and "." parts are dropped, so "./a//b/" becomes "a/b". A ".." part refuses the whole
    // name even where it would stay inside, as in "a/../b", and a name with nothing left, such as
    // ".", is refused as well.
    const NameRow rows[] = {
        {"a.txt", "a.txt"},   {"./a//b/", "a/b"}, {"a/./b", "a/b"},   {"dir/", "dir"},
        {"", nullptr},        {".", nullptr},     {"..", nullptr},    {"../x", nullptr},
        {"a/..", nullptr},    {"a/../b", nullptr}, {"/x", nullptr},   {"a\\b", nullptr},
        {"C:x", nullptr},     {"c:/x", nullptr},  {std::string("a\0b", 3), nullptr},
    };
    fs::create_directories(dest());
    for (const NameRow& row : rows) {
        // A marker to show that a refused name leaves the output string unchanged.
        std::string out = "untouched";
        const bool ok = safeEntryPath(dest(), row.name, out);
        EXPECT_EQ(ok, row.expected != nullptr) << row.name;
        EXPECT_EQ(out, row.expected ? dest() + "/" + row.expected : "untouched") << row.name;
        // The lexical form alone: the same answer and the same relative name.
        std::string rel;
        EXPECT_EQ(cleanEntryName(row.name, rel), row.expected != nullptr) << row.name;
        if (row.expected) {
            EXPECT_EQ(rel, row.expected) << row.name;
        }
    }

    // Links on disk count: one leading elsewhere in the sandbox is outside the destination.
    fs::create_directories(fixtures().writablePath() + "elsewhere");
    fs::create_directory_symlink(fixtures().writablePath() + "elsewhere", dest() + "/l");
    std::string out;
    // The lexical form of "l/x" is fine, but `l` is a link that leads out of the destination.
    // Staying within the writable folder is not enough.
    EXPECT_FALSE(safeEntryPath(dest(), "l/x", out));
    std::string rel;
    EXPECT_TRUE(cleanEntryName("l/x", rel));  // looks at no file
    // The same sandbox with no link on the way, which shows that the writable folder itself may
    // serve as a destination.
    EXPECT_TRUE(safeEntryPath(fixtures().writablePath(), "res/x", out));
    EXPECT_EQ(out, fixtures().writablePath() + "res/x");
    EXPECT_FALSE(safeEntryPath(fixtures().root() + "outside", "x", out));
    // Being part of the sandbox does not make its top folder a valid destination.
    EXPECT_FALSE(safeEntryPath(fixtures().sandboxRoot(), "x", out));
}

// The batch form gives the single check's answers and log lines, for every kind of
// destination (plain, a link inside the sandbox, outside it, the sandbox itself) and names
// through links, files and missing folders, asked twice so the second asks what was remembered.
TEST_F(ArchiveTest, EntryPathsAnswerAsSafeEntryPathDoes) {
    const std::string outside = fixtures().root() + "outside";
    const std::string elsewhere = fixtures().writablePath() + "elsewhere";
    fs::create_directories(outside);
    fs::create_directories(elsewhere);
    fs::create_directories(dest() + "/sub/deep");
    spit(dest() + "/file.txt", "f");
    fs::create_directory_symlink(elsewhere, dest() + "/l");
    fs::create_directory_symlink(outside, dest() + "/out");
    fs::create_directory_symlink(outside, dest() + "/sub/ln");
    // A link whose target is never created: it must be judged as a link even though nothing exists
    // at its end.
    fs::create_symlink(outside + "/target", dest() + "/sub/deep/last");
    const std::string alias = fixtures().writablePath() + "alias";
    fs::create_directory_symlink(dest(), alias);

    const std::vector<std::string> names = {
        "a.txt", "./sub//deep/x", "sub/deep/y", "sub/x", "dir/", "missing/x/y", "l/x", "out", "out/x",
        "sub/ln/x", "sub/deep/last", "file.txt", "file.txt/x", "", "..", "sub/../x", "/x", "a\\b", "C:x",
    };
    // With a trailing slash, through a link, outside and at the sandbox's own top folder: the
    // destination itself decides some answers, so every name is tried against each of them.
    const std::vector<std::string> destinations = {dest(), dest() + "/", dest() + "/sub", alias, outside,
                                                   fixtures().sandboxRoot(), fixtures().writablePath()};
    for (const std::string& where : destinations) {
        EntryPaths batch(where);
        // The second pass asks the same object the same names again, so it can be answered from
        // what the first pass left in it.
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& name : names) {
                std::string single = "untouched";
                std::string batched = "untouched";
                logs().clear();
                // The single check is the reference here. The test states no expected answers of
                // its own, just that result, output string and number of log lines agree.
                const bool expected = safeEntryPath(where, name, single);
                const int expectedLogs = logs().count("archive:");
                logs().clear();
                EXPECT_EQ(batch.check(name, batched), expected) << where << " " << name;
                EXPECT_EQ(batched, single) << where << " " << name;
                EXPECT_EQ(logs().count("archive:"), expectedLogs) << where << " " << name;
            }
        }
    }
}

// A remembered folder vouches only for itself: a link put below it or at a name seen missing
// while the batch lasts is still refused, and a real folder made meanwhile is used.
TEST_F(ArchiveTest, EntryPathsLookAgainBelowWhatTheyRemember) {
    const std::string outside = fixtures().root() + "outside";
    fs::create_directories(outside);
    fs::create_directories(dest() + "/sub");
    EntryPaths batch(dest());
    std::string out;
    // Makes the batch look at `sub`, an existing folder, and at `made`, which does not exist yet.
    // Both names are accepted, and both places are changed below.
    ASSERT_TRUE(batch.check("sub/a", out));
    ASSERT_TRUE(batch.check("made/x", out));
    EXPECT_EQ(out, dest() + "/made/x");

    // The disk now differs from what the batch has seen: one link inside the known folder and one
    // at the name that was missing.
    fs::create_directory_symlink(outside, dest() + "/sub/b");
    fs::create_directory_symlink(outside, dest() + "/made");
    // Tries each new link both as the last part of a name and as a folder on the way.
    for (const char* name : {"sub/b", "sub/b/x", "made/x", "made"}) {
        out = "untouched";
        EXPECT_FALSE(batch.check(name, out)) << name;
        EXPECT_EQ(out, "untouched") << name;
    }
    // Removes the link and not its target. With a real folder in its place the refusal must not
    // stick.
    fs::remove(dest() + "/made");
    fs::create_directories(dest() + "/made/real");
    EXPECT_TRUE(batch.check("made/real/x", out));
    EXPECT_EQ(out, dest() + "/made/real/x");
}

TEST_F(ArchiveTest, DestinationOutsideTheSandboxIsRefused) {
    const std::string archive = fixtures().zip("a.zip", sampleEntries());
    const Tree before = treeOf(fixtures().root());
    // Three ways to miss the sandbox: a path beside it, one that climbs out through "..", and one
    // that is not absolute.
    for (const std::string& where : {fixtures().root() + "outside", fixtures().writablePath() + "../../x",
                                     std::string("relative/dir")}) {
        logs().clear();
        const ExtractResult r = extractAll(archive, where);
        EXPECT_FALSE(r.ok) << where;
        EXPECT_EQ(logs().count("archive:"), 1) << where;
    }
    EXPECT_EQ(treeOf(fixtures().root()), before);
}

TEST_F(ArchiveTest, DestinationLinkedInsideTheSandboxIsUsedAndKept) {
    const std::string real = fixtures().writablePath() + "real";
    const std::string alias = fixtures().writablePath() + "alias";
    fs::create_directories(real);
    fs::create_directory_symlink(real, alias);

    // The destination may itself be a link that stays in the sandbox. A failed extraction must
    // leave that link in place and not put a folder there or delete it.
    EXPECT_FALSE(extractAll(fixtures().zip("bad.zip", {{"../evil", "x", false, ""}}), alias).ok);
    EXPECT_TRUE(fs::is_symlink(alias));

    ASSERT_TRUE(extractAll(fixtures().zip("good.zip", {{"x.txt", "x", false, ""}}), alias).ok);
    // Read through the real folder, which proves that the files went to the link's target.
    EXPECT_EQ(slurp(real + "/x.txt"), "x");
}

// What one extraction found on disk is not trusted by the next: a link planted since, at
// any depth and leading anywhere, is refused and nothing reaches its target.
TEST_F(ArchiveTest, LinkPlantedAfterAnExtractionIsRefusedByTheNext) {
    const std::string archive =
        fixtures().zip("a.zip", {{"top.txt", "t", false, ""}, {"dir/sub/b.txt", "b", false, ""}});
    const std::string outside = fixtures().root() + "outside";
    const std::string elsewhere = fixtures().writablePath() + "elsewhere";
    fs::create_directories(outside);
    fs::create_directories(elsewhere);
    // Four cases: the link replaces the upper or the lower folder, and it leads outside the
    // sandbox or to another folder inside it.
    for (const std::string& planted : {std::string("dir"), std::string("dir/sub")}) {
        for (const std::string& to : {outside, elsewhere}) {
            fs::remove_all(dest());
            ASSERT_TRUE(extractAll(archive, dest()).ok);
            // The first extraction made real folders here; one of them is now exchanged for a link
            // of the same name.
            fs::remove_all(dest() + "/" + planted);
            fs::create_directory_symlink(to, dest() + "/" + planted);
            const Tree before = treeOf(fixtures().root());
            logs().clear();
            const ExtractResult r = extractAll(archive, dest());
            EXPECT_FALSE(r.ok) << planted << " -> " << to;
            // The entry named is the one whose path leads through the link; top.txt, which does
            // not, is not blamed.
            EXPECT_EQ(r.entry, "dir/sub/b.txt") << planted << " -> " << to;
            EXPECT_EQ(logs().count("archive:"), 1) << planted << " -> " << to;
            EXPECT_EQ(treeOf(fixtures().root()), before) << planted << " -> " << to;
            std::string out;
            // The single check refuses a new name below the planted link too, so the refusal does
            // not depend on the archive.
            EXPECT_FALSE(safeEntryPath(dest(), "dir/sub/c.txt", out)) << planted << " -> " << to;
        }
    }
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// --- damaged input ---------------------------------------------------------------------------

// Flips bytes in the middle of the first entry's data, leaving the directory readable.
std::string corrupted(const std::string& path, size_t at) {
    std::string bytes = slurp(path);
    // XOR with a value other than zero changes every byte it touches: `at` = 20000 alters bytes
    // 20000 to 20015. The range is cut at the end of the file, so an offset beyond it changes
    // nothing.
    for (size_t i = at; i < at + 16 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    // The damaged copy goes beside the original, which stays as it was.
    const std::string out = path + ".bad";
    spit(out, bytes);
    return out;
}

TEST_F(ArchiveTest, ReportedNamesAreCleanAndALaterEntryOfANameReplacesItsDigest) {
    const std::string archive = fixtures().zip("d.zip", {{"./dir//a.txt", "first", false, ""},
                                                         {"dir/b.txt", "bee", false, ""},
                                                         {"dir/a.txt", "second", false, ""}});
    ExtractOptions options;
    options.digests = true;
    const ExtractResult r = extractAll(archive, dest(), options);
    ASSERT_TRUE(r.ok) << r.error;
    // Three entries but two files, because "./dir//a.txt" and "dir/a.txt" have the same clean
    // form. Size and digest must be those of the later one, which is also what lies on disk.
    ASSERT_EQ(r.files.size(), 2u);
    // The report's keys are the entry names' clean forms.
    std::string rel;
    ASSERT_TRUE(cleanEntryName("./dir//a.txt", rel));
    EXPECT_EQ(r.files.count(rel), 1u);
    EXPECT_EQ(slurp(dest() + "/dir/a.txt"), "second");
    EXPECT_EQ(r.files.at("dir/a.txt").sha1, sha1Of("second"));
    EXPECT_EQ(r.files.at("dir/a.txt").bytes, 6u);
    EXPECT_EQ(r.files.at("dir/b.txt").sha1, sha1Of("bee"));

    // A failed extraction reports nothing.
    const std::string hostile = fixtures().zip("h.zip", {{"ok.txt", "x", false, ""}, {"../out.txt", "y", false, ""}});
    const ExtractResult bad = extractAll(hostile, dest(), options);
    EXPECT_FALSE(bad.ok);
    // ok.txt comes before the refused entry and may have been digested already, yet it must not
    // show up in the report.
    EXPECT_TRUE(bad.files.empty());
}

TEST_F(ArchiveTest, CorruptDataFailsAndLeavesTheDestinationAsItWas) {
    // The 40000 bytes of noise hardly compress, so offset 20000 falls within the data of big.bin
    // in both formats. keep.txt stands first and is intact: its new content must still not reach
    // the destination when the later entry fails.
    const std::vector<Entry> entries = {{"keep.txt", "new", false, ""}, {"big.bin", noise(40000, 3), false, ""}};
    const std::string zip = corrupted(fixtures().zip("c.zip", entries), 20000);
    const std::string sevenZip = corrupted(fixtures().sevenZip("c.7z", entries), 20000);
    for (const std::string& archive : {zip, sevenZip}) {
        // Written again for each archive, so both start from the same destination.
        spit(dest() + "/keep.txt", "old");
        const Tree before = treeOf(fixtures().root());
        logs().clear();
        const ExtractResult r = extractAll(archive, dest());
        EXPECT_FALSE(r.ok) << archive;
        EXPECT_EQ(logs().count("archive:"), 1) << archive;
        EXPECT_EQ(treeOf(fixtures().root()), before) << archive;
    }

    const std::string whole = slurp(fixtures().zip("t.zip", entries));
    // A zip keeps its directory at the end, so both cuts lose it: the first after 100 bytes, the
    // second in the middle of the file.
    for (const size_t keep : {size_t{100}, whole.size() / 2}) {
        logs().clear();
        const std::string truncated = fixtures().file("t.zip", whole.substr(0, keep));
        EXPECT_FALSE(extractAll(truncated, dest()).ok) << keep;
        EXPECT_EQ(logs().count("archive:"), 1) << keep;
    }
    EXPECT_EQ(slurp(dest() + "/keep.txt"), "old");
}

// A missing destination is the staged folder renamed: it appears whole, with the mode of a
// folder made for it (the staging folder is made private), below parents made on the way.
TEST_F(ArchiveTest, MissingDestinationAppearsWholeWithAFoldersMode) {
    const std::string archive = fixtures().sevenZip("a.7z", sampleEntries());
    const std::string parent = fixtures().writablePath() + "res/new";
    const std::string target = parent + "/pets";
    // Not even the parent's parent exists, so the extraction has to make two levels above the
    // destination.
    ASSERT_FALSE(fs::exists(fixtures().writablePath() + "res"));

    const ExtractResult r = extractAll(archive, target);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(treeOf(target), sampleTree());
    // symlink_status() does not follow links, so this demands a real folder at the destination.
    EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::directory);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0755));
    // The parent holds pets/ and its nine items and no staging folder.
    EXPECT_EQ(treeOf(parent).size(), sampleTree().size() + 1);

    // A failure leaves the name free, with nothing beside it.
    const std::string other = parent + "/other";
    ExtractOptions small;
    // The sample entries add up to more than 120000 bytes, so this limit stops the extraction.
    small.maxTotalBytes = 100;
    EXPECT_FALSE(extractAll(archive, other, small).ok);
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(treeOf(parent).size(), sampleTree().size() + 1);

    // A file where the destination would be is not replaced.
    spit(other, "file");
    // Fails for the name and not for the size, as no limit is set here.
    EXPECT_FALSE(extractAll(archive, other).ok);
    EXPECT_EQ(slurp(other), "file");

    // Straight below the writable folder, which is there already and is no folder to make.
    const std::string top = fixtures().writablePath() + "top";
    logs().clear();
    const ExtractResult atTop = extractAll(archive, top);
    ASSERT_TRUE(atTop.ok) << atTop.error;
    EXPECT_EQ(treeOf(top), sampleTree());
    // A writable folder that exists already must not be logged as a problem when the extraction
    // comes to the destination's parents.
    EXPECT_EQ(logs().count("archive:"), 0);
}

TEST_F(ArchiveTest, SizeLimitAndFileFolderClashesFail) {
    const std::string archive = fixtures().zip("a.zip", sampleEntries());
    ExtractOptions small;
    // top.txt with its 14 bytes fits; dir/noise.bin with 70000 is the first entry to go over, so
    // it is the one named.
    small.maxTotalBytes = 1000;
    ExtractResult r = extractAll(archive, dest(), small);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.entry, "dir/noise.bin");
    EXPECT_FALSE(fs::exists(dest()));

    // Where only a zip is expected, a 7z archive is refused before anything is written.
    ExtractOptions zipOnly;
    zipOnly.zipOnly = true;
    EXPECT_FALSE(extractAll(fixtures().sevenZip("a.7z", sampleEntries()), dest(), zipOnly).ok);
    EXPECT_FALSE(fs::exists(dest()));
    // The same option lets a real zip through, so it is the format that was refused above and not
    // the content.
    EXPECT_TRUE(extractAll(archive, dest(), zipOnly).ok);
    fs::remove_all(dest());

    // A folder where the archive has a file: nothing at all is moved in.
    fs::create_directories(dest() + "/top.txt");
    r = extractAll(archive, dest());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(treeOf(dest()), (Tree{{"top.txt/", "<dir>"}}));
}

// --- archives made by the command-line tools ---------------------------------------------------

bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

class CommandLineArchiveTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        src = fixtures().root() + "src";
        // Writes the sample tree to disk as the tools' input. The map is sorted, so "dir/" comes
        // before the files in it and each folder is there when its files are written.
        for (const auto& [rel, bytes] : sampleTree()) {
            if (rel.back() == '/') {
                fs::create_directories(src + "/" + rel);
            } else {
                spit(src + "/" + rel, bytes);
            }
        }
    }
    // Runs `command` inside the source folder; the archive lands at `archive`.
    void make(const std::string& command) {
        // The tools run from within the source folder and are given ".", so the names they store
        // are relative to it.
        const std::string line = "cd '" + src + "' && " + command + " >/dev/null 2>&1";
        // ASSERT macros need a function that returns void, and a failure leaves this helper, not
        // the test that called it.
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    void expectExtracted(const std::string& archive, std::optional<std::string> password = std::nullopt) {
        ExtractOptions options;
        options.password = std::move(password);
        const ExtractResult r = extractAll(archive, dest(), options);
        ASSERT_TRUE(r.ok) << r.error << " at " << r.entry;
        // Compared with the source folder on disk, so the tree has made the full way through the
        // tool and back.
        EXPECT_EQ(treeOf(dest()), treeOf(src));
    }
    std::string src;
};

TEST_F(CommandLineArchiveTest, ZipToolArchives) {
    if (!haveTool("zip")) GTEST_SKIP() << "zip is not installed";
    const std::string plain = fixtures().root() + "cli.zip";
    const std::string secret = fixtures().root() + "cli-pw.zip";
    make("zip -q -r '" + plain + "' .");
    // The quotes keep the space in the password from splitting the argument in the shell.
    make("zip -q -r -P 'p4ss word' '" + secret + "' .");
    expectExtracted(plain);
    fs::remove_all(dest());
    expectExtracted(secret, "p4ss word");
    fs::remove_all(dest());
    // Without its password the same archive must fail, which shows that the tool did encrypt it.
    EXPECT_FALSE(extractAll(secret, dest()).ok);
}

TEST_F(CommandLineArchiveTest, SevenZipToolArchives) {
    // Takes 7z if it is there and falls back to 7za; the test is skipped when neither is found.
    const char* tool = haveTool("7z") ? "7z" : haveTool("7za") ? "7za" : nullptr;
    if (tool == nullptr) GTEST_SKIP() << "7z is not installed";
    for (const char* method : {"LZMA", "LZMA2"}) {
        const std::string archive = fixtures().root() + "cli-" + method + ".7z";
        // `-m0` sets the compression method, so both LZMA variants are tried as the tool itself
        // writes them.
        make(std::string(tool) + " a -bd -m0=" + method + " '" + archive + "' .");
        expectExtracted(archive);
        // Clears the destination so that the next method cannot pass on files left by this one.
        fs::remove_all(dest());
    }
}

} // namespace
} // namespace engine::test
