// StringHelper: tokens, split, replacement, case and hex, size texts, zip extraction and the file-name scrambler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive/SafeExtract.h"
#include "engine/base/Types.h"

/** Stateless helpers over byte strings (UTF-8 is handled as bytes). Safe on any thread. */
class StringHelper {
public:
    /** Cuts a copied text into tokens; every character of the delimiter set is a delimiter. */
    class Tokenizer {
    public:
        Tokenizer(const std::string& text, const std::string& delimiters) : _text(text), _delimiters(delimiters) {}
        /** Advances to the next token, never an empty one; false when none is left. */
        bool nextToken() { return nextToken(_delimiters); }
        bool nextToken(const std::string& delimiters);
        std::string getToken() const { return _token; }

    private:
        std::size_t _position = 0;
        std::string _text;
        std::string _token;
        std::string _delimiters;
    };

    /**
     * Every occurrence of `from`, found left to right without overlaps, replaced by `to`; what a
     * replacement puts in is not searched again. An empty `from` leaves the text as it is.
     */
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
    /** ASCII capitals made small; bytes of 128 and above unchanged. */
    static std::string toLower(const std::string& text);
    /** Appends every token of `text` to `out` (which is not cleared). */
    static void split(std::vector<std::string>& out, const std::string& text, const std::string& delimiters);
    /** "w,h" read as two decimal integers (atoi rules); a missing part gives 0. */
    static engine::Size ParseStringToSize(const std::string& text);
    /** `out` becomes every byte as two capital hex digits. */
    static void all_escape(const unsigned char* bytes, std::size_t length, std::string& out);
    /** Every byte but letters, digits and "-._~" as %XX, as for a part of an address; empty when that fails. */
    static std::string percentEncoded(const std::string& text);
    /** `text` cut to at most `maxBytes` bytes without splitting a UTF-8 character. */
    static std::string truncateUtf8(const std::string& text, std::size_t maxBytes);

    /**
     * Unpacks the zip at `archive` into `folder` (an absolute folder in the sandbox), entry by
     * entry through the engine's safe entry paths. A name that would land outside `folder`
     * (empty, ".", "..", absolute, backslash, drive prefix), a link or special entry, an entry
     * that cannot be opened (damaged, wrong password) or fully read and written is not
     * written and makes the result false; the walk goes on. A file whose folder does not exist
     * (its folder entry must come first) stops the walk with false. True only when every entry
     * was written and the end of the archive was reached. `password` may be null. More than
     * `maxTotalBytes` of data in all (by default the staged extraction's limit) stops the walk
     * with false before anything past the limit is written.
     */
    static bool unzip(const std::string& archive, const std::string& folder, const char* password,
                      uint64_t maxTotalBytes = engine::ExtractOptions{}.maxTotalBytes);

    /** dst = src rotated left by n bytes; n >= len copies unchanged. dst must not overlap src. */
    static void shiftBuf(const unsigned char* src, std::size_t len, std::size_t n, unsigned char* dst);
    /**
     * A stable file name for `text`: rotated left by 3, XOR with the repeating `key`, in capital
     * hex (2 characters per byte). An empty key leaves the rotated bytes as they are. Null
     * texts count as empty. Always true. A naming device, not a cipher.
     */
    static bool easyEncrypt(const char* text, const char* key, std::string& out);

    /**
     * The scrambler key of the avatar cache: three lowercase letters, the same in every build
     * that shares a cache folder. Configurable; "pet" unless set.
     */
    static std::string nameScramblerKey();
    static void setNameScramblerKey(const std::string& key);
};
