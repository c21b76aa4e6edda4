// SHAUtil: SHA-1 digests of texts and files, and the three checks of a downloaded set against its fingerprint file.
#pragma once

#include <string>
#include <string_view>

/**
 * The fixed texts put around a fingerprint file's list part before it is hashed into its
 * "sha". Whatever produces fingerprint files must use the same pair (tests/support does, by
 * reading SHAUtil's setting).
 */
struct ListDigestAffixes {
    std::string prefix;  // 13 characters by default
    std::string suffix;  // 6 characters by default
};

/**
 * Process-wide, made on first use, never destroyed. Main thread only. Digests are 40
 * lowercase hex characters. The checks answer false for a missing, unreadable or malformed
 * file and never throw; a digest that could not be computed (empty) never matches anything.
 */
class SHAUtil {
public:
    static SHAUtil* getInstance();

    /** The pair this build ships with. */
    static ListDigestAffixes defaultListDigestAffixes();
    const ListDigestAffixes& getListDigestAffixes() const { return _affixes; }
    void setListDigestAffixes(ListDigestAffixes affixes) { _affixes = std::move(affixes); }

    /** SHA-1 of the bytes of `text`; kept as the last string digest. */
    std::string getHashString(const std::string& text);
    /** SHA-1 of the file at the full `path`, or "" when it cannot be read to its end; kept as the last file digest. */
    std::string getHashFile(const std::string& path);

    /**
     * The list part of a fingerprint file's text: from its first "[" to its first "]",
     * both included; "" when there is no "]" or no "[" before it.
     */
    static std::string listPart(std::string_view fingerprintText);
    /** prefix + list part + suffix: what the file's own "sha" is the digest of. "" without a list part. */
    static std::string listDigestInput(std::string_view fingerprintText, const ListDigestAffixes& affixes);

    /**
     * The fingerprint file at `path` (through the search paths) against the login server's
     * `hash`: the Base64 of the file's lowercase hex digest (decoded up to its first zero byte).
     */
    bool checkFingerFileByServerSha(const std::string& path, const std::string& hash);
    /** A digest (40 lowercase hex characters) against the server's `hash`, read as above. */
    static bool digestMatchesServerSha(const std::string& digest, const std::string& hash);
    /** The fingerprint file at `path` against the "sha" of the fingerprint loaded in the keeper. */
    bool checkFingerPrintFileContentSha(const std::string& path);
    /** The same check over a fingerprint file's text already read. */
    bool checkFingerPrintTextContentSha(const std::string& text);
    /**
     * Every file listed by the loaded fingerprint (prefix + its "file", the writable folder
     * first, then the search paths; an absolute name as it stands) against its "sha".
     * True for an empty list.
     */
    bool checkScShaByFingerPrint(const std::string& prefix);

private:
    SHAUtil();

    ListDigestAffixes _affixes;
    std::string _lastStringDigest;
    std::string _lastFileDigest;
};
