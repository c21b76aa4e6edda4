// Test generator of fingerprint files: lists every file below a folder with its SHA-1 and the list digest.
#pragma once

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Foundation/SHAUtil.h"

namespace engine::test::tables {

/** Lowercase hex SHA-1 of `bytes`, computed with OpenSSL alone (independent of the code under test). */
inline std::string sha1Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha1(), nullptr) != 1) {
        throw std::runtime_error("EVP_Digest failed");
    }
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

/** Base64 of `bytes` through OpenSSL, as the login server sends the fingerprint hash. */
inline std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

inline std::string readAll(const std::filesystem::path& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

struct FingerprintRow {
    std::string file;  // relative to the set's folder, "/" separated
    std::string sha;
};

/**
 * The text of a fingerprint file for `rows`, in the form the game reads: "files" first (its
 * array is the list part), then "sha" (the digest of prefix + list part + suffix) and "version".
 */
inline std::string fingerprintText(const std::vector<FingerprintRow>& rows, int version,
                                   const ListDigestAffixes& affixes = SHAUtil::getInstance()->getListDigestAffixes()) {
    rapidjson::StringBuffer list;
    rapidjson::Writer<rapidjson::StringBuffer> writer(list);
    writer.StartArray();
    for (const auto& row : rows) {
        writer.StartObject();
        writer.Key("sha");
        writer.String(row.sha.c_str(), static_cast<rapidjson::SizeType>(row.sha.size()));
        writer.Key("file");
        writer.String(row.file.c_str(), static_cast<rapidjson::SizeType>(row.file.size()));
        writer.EndObject();
    }
    writer.EndArray();
    const std::string listPart(list.GetString(), list.GetSize());
    const std::string digest = sha1Hex(affixes.prefix + listPart + affixes.suffix);
    return "{\"s_fingerprint\":{\"files\":" + listPart + ",\"sha\":\"" + digest +
           "\",\"version\":" + std::to_string(version) + "}}";
}

/**
 * A fingerprint of every regular file below `folder` (sorted by relative path), leaving out
 * the relative names in `exclude` (the fingerprint file itself, usually).
 */
inline std::string fingerprintOfFolder(const std::string& folder, int version,
                                       const std::vector<std::string>& exclude = {"fingerprint.sc"},
                                       const ListDigestAffixes& affixes = SHAUtil::getInstance()->getListDigestAffixes()) {
    namespace fs = std::filesystem;
    std::vector<FingerprintRow> rows;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), folder).generic_string();
        if (std::find(exclude.begin(), exclude.end(), relative) != exclude.end()) continue;
        rows.push_back({relative, sha1Hex(readAll(entry.path()))});
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return fingerprintText(rows, version, affixes);
}

}  // namespace engine::test::tables
