// ResourceManager: texts, bitmap fonts and pictures of the chosen language, search paths, and safe sheet unloading.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

/**
 * The resolver of everything that depends on the player's language, and the keeper of the
 * sheets that could not be unloaded yet. The language is the keeper's stored key, or "en"
 * when none is chosen; every lookup falls back to the "en" folder, and nothing here fails:
 * a missing text gives the global value or the key itself, a missing picture gives null.
 * Paths built from the language key are cut to 127 bytes at a character boundary. Nothing
 * is cached except the two remembered font paths, so a new language applies at the next
 * call. Main thread only.
 */
class ResourceManager {
public:
    /** The one instance of the game, made on first use and never destroyed. */
    static ResourceManager* getInstance();

    /** A fresh instance with an empty retry set; the game uses getInstance, tests their own. */
    ResourceManager() = default;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    /** The language key of the paths: the stored one, or "en" when it is empty. */
    static std::string languageKey();

    // --- texts -----------------------------------------------------------------------
    /**
     * The text of `key` (taken up to its first zero byte) in the language's text table; when
     * the table lacks it, holds a null or a non-text value, or holds the key itself, the
     * global value of the key; when that is missing too, the key. An empty text is returned
     * as it is.
     */
    std::string getLocalizedStringWithKey(std::string key) const;

    // --- pictures --------------------------------------------------------------------
    /**
     * A new autoreleased sprite of the picture whose file name is the text of
     * UiUtilText::getKeyForNumber(key, channel id), from the language's folder, else from the
     * "en" folder. Null, touching no file, when neither key has a text; null when the picture
     * is in neither folder.
     */
    engine::Sprite* getLocalizedImageNameWithKey(const std::string& key) const;
    /** A new autoreleased sprite of the frame cache's frame of that name; null when unknown. */
    engine::Sprite* getFrame(const std::string& frameName) const;

    // --- fonts -----------------------------------------------------------------------
    /** The language's "normalFonts.fnt", or the "en" one when it does not exist. The reference
     *  is to a remembered text that every call overwrites. */
    const std::string& getBMFontFileName();
    /** The same for "shadowFonts.fnt", in a second remembered text. */
    const std::string& getBMFontFileNameByShadow();
    /** The normal font's texture "normalFonts.png", with the same fallback. */
    std::string getLanguageWithN() const;
    /** The shadowed font's texture "shadowFonts.png", with the same fallback. */
    std::string getLanguageWithS() const;

    // --- search paths ----------------------------------------------------------------
    /** Appends the writable folder + `folder`, then `folder`, to the engine's search paths. */
    void addSearchPath(const std::string& folder) const;

    // --- sheet unloading -------------------------------------------------------------
    /**
     * Unloads a sheet (property list plus texture) without pulling a texture from under a
     * sprite: its frames leave the frame cache; its texture, when only the texture cache holds
     * it, leaves the texture cache; when something else still holds it, the frames are loaded
     * back and the sheet is remembered for a retry, as it is when its texture is not cached.
     * "ui-all.plist" and "common.plist", shared by the whole game, are never touched, nor is
     * an empty path. A path with neither a texture name in its metadata nor a "." has no
     * texture and is not remembered. Always true.
     */
    bool removeTexture2DByPlist(std::string plistPath);
    /** Runs removeTexture2DByPlist for every remembered sheet, in ascending path order. The
     *  remembered sheets stay remembered. */
    void removeTexture2D();
    /** Removes the encyclopaedia pictures from the texture cache and empties their list. */
    void removeAllTujian();
    /** The remembered sheets: path to the same path, never shrinking. */
    const std::map<std::string, std::string>& getRetrySet() const { return _retrySet; }

private:
    /** A font template's path in the last language asked for: formatted again only when the
     *  language changes (every damage label asks for its font). */
    struct LanguagePath {
        std::string key;
        std::string path;
        std::string fallback;
        bool formatted = false;
    };
    static const std::string& languageFont(LanguagePath& memo, const char* templ);

    std::string _bmFontFile;
    std::string _bmFontShadowFile;
    LanguagePath _normalFont;
    LanguagePath _shadowFont;
    std::map<std::string, std::string> _retrySet;
    std::vector<std::string> _tujianList;
};
