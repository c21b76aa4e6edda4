// makeContentPack: a content pack built in a test's fixture tree.
#include "support/scripts/GameScripts.h"

#include "support/harness/Slurp.h"
#include "support/tables/FingerprintFiles.h"

namespace engine::test::scripts {

// Packs the given files into an archive in the fixture tree and returns its bytes with the
// fingerprint text and that text's hash. The fingerprint lists each file's SHA-1 in the order
// given.
ContentPack makeContentPack(FixtureTree& tree, const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& files, int version,
                            bool withFingerprint) {
    std::vector<tables::FingerprintRow> rows;
    std::vector<FixtureTree::ArchiveEntry> entries;
    for (const auto& [file, bytes] : files) {
        rows.push_back({file, tables::sha1Hex(bytes)});
        entries.push_back({file, bytes, false, ""});
    }
    ContentPack pack;
    pack.fingerprint = tables::fingerprintText(rows, version);
    pack.hash = LoginScripts::fingerprintHash(pack.fingerprint);
    // Added once its text is made, so the fingerprint does not list itself; when left out, the
    // pack still carries text and hash.
    if (withFingerprint) entries.push_back({"fingerprint.sc", pack.fingerprint, false, ""});
    pack.archive = slurp(tree.sevenZip("packs/" + name, entries));
    return pack;
}

}  // namespace engine::test::scripts
