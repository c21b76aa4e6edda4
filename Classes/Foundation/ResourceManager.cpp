// ResourceManager: text lookup with its fallbacks, language folders, fonts, pictures and sheet unloading.
#include "Foundation/ResourceManager.h"

#include <cstring>

#include "Foundation/ScDataManager.h"
#include "Foundation/StringHelper.h"
#include "Foundation/UiUtilText.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kFallbackLanguage = "en";
// The language paths were fixed 128-byte buffers: the limit stays, the overflow does not.
constexpr std::size_t kMaxPathBytes = 127;
constexpr const char* kLanguageFolder = "res/language/%s.lproj/";
constexpr const char* kProtectedSheets[] = {"ui-all.plist", "common.plist"};

/** `templ` with its one "%s" replaced by `key`, cut to the path limit. */
std::string formatPath(const char* templ, const std::string& key) {
    std::string out(templ);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, key);
    return StringHelper::truncateUtf8(out, kMaxPathBytes);
}

/** The template in the current language when that file exists, else in "en" (untested). */
std::string languageFile(const char* templ) {
    const std::string key = ResourceManager::languageKey();
    const std::string path = formatPath(templ, key);
    // In the fallback language both answers are the same path: no need to look for the file
    // (every label asks for its font).
    if (key == kFallbackLanguage) return path;
    if (engine::FileUtils::getInstance()->isFileExist(path)) return path;
    return formatPath(templ, kFallbackLanguage);
}

/** The texture a sheet names: its metadata's "textureFileName" beside the plist, else the
 *  plist's path with ".png" for its extension; empty when there is neither. */
std::string sheetTexturePath(const std::string& plistPath) {
    auto* files = engine::FileUtils::getInstance();
    const engine::ValueMap dict = files->getValueMapFromFile(plistPath);
    const auto metadata = dict.find("metadata");
    if (metadata != dict.end() && metadata->second.getType() == engine::Value::Type::MAP) {
        const engine::ValueMap& meta = metadata->second.asValueMap();
        const auto name = meta.find("textureFileName");
        if (name != meta.end() && name->second.getType() == engine::Value::Type::STRING) {
            const std::string textureName = name->second.asString();
            if (!textureName.empty()) return files->fullPathFromRelativeFile(textureName, plistPath);
        }
    }
    const std::size_t dot = plistPath.rfind('.');
    if (dot == std::string::npos) return {};
    return plistPath.substr(0, dot) + ".png";
}

}  // namespace

ResourceManager* ResourceManager::getInstance() {
    static ResourceManager* const instance = new ResourceManager();
    return instance;
}

std::string ResourceManager::languageKey() {
    std::string key = ScDataManager::getInstance()->getSettingScLanguageKey();
    return key.empty() ? std::string(kFallbackLanguage) : key;
}

std::string ResourceManager::getLocalizedStringWithKey(std::string key) const {
    key.resize(std::strlen(key.c_str()));
    std::string result = key;
    ScDataManager* keeper = ScDataManager::getInstance();
    if (const rapidjson::Value* value = keeper->findText(key)) {
        // The tables hold texts only; any other kind counts as absent and falls back.
        if (value->IsString()) result.assign(value->GetString(), value->GetStringLength());
    }
    if (result == key) result = keeper->getGlobalValueByKey(key);
    return result;
}

engine::Sprite* ResourceManager::getLocalizedImageNameWithKey(const std::string& key) const {
    const std::string fileName = UiUtilText::getKeyForNumber(key, ScDataManager::getInstance()->getChid());
    if (fileName == key) return nullptr;
    auto* files = engine::FileUtils::getInstance();
    // Probing first keeps a picture that is only in "en" from logging a load failure.
    std::string path = formatPath(kLanguageFolder, languageKey()) + fileName;
    if (files->isFileExist(path)) {
        if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    }
    path = formatPath(kLanguageFolder, kFallbackLanguage) + fileName;
    if (!files->isFileExist(path)) return nullptr;
    return engine::Sprite::create(path);
}

engine::Sprite* ResourceManager::getFrame(const std::string& frameName) const {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
}

const std::string& ResourceManager::languageFont(LanguagePath& memo, const char* templ) {
    std::string key = languageKey();
    if (!memo.formatted || key != memo.key) {
        memo.path = formatPath(templ, key);
        memo.key = std::move(key);
        memo.fallback.clear();
        memo.formatted = true;
    }
    if (memo.key == kFallbackLanguage) return memo.path;
    // Whether the file is there is asked each time: it may appear or go at any moment.
    if (engine::FileUtils::getInstance()->isFileExist(memo.path)) return memo.path;
    if (memo.fallback.empty()) memo.fallback = formatPath(templ, kFallbackLanguage);
    return memo.fallback;
}

const std::string& ResourceManager::getBMFontFileName() {
    _bmFontFile = languageFont(_normalFont, "res/language/%s.lproj/normalFonts.fnt");
    return _bmFontFile;
}

const std::string& ResourceManager::getBMFontFileNameByShadow() {
    _bmFontShadowFile = languageFont(_shadowFont, "res/language/%s.lproj/shadowFonts.fnt");
    return _bmFontShadowFile;
}

std::string ResourceManager::getLanguageWithN() const {
    return languageFile("res/language/%s.lproj/normalFonts.png");
}

std::string ResourceManager::getLanguageWithS() const {
    return languageFile("res/language/%s.lproj/shadowFonts.png");
}

void ResourceManager::addSearchPath(const std::string& folder) const {
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(files->getWritablePath() + folder);
    files->addSearchPath(folder);
}

bool ResourceManager::removeTexture2DByPlist(std::string plistPath) {
    std::vector<std::string> pieces;
    StringHelper::split(pieces, plistPath, "/");
    if (pieces.empty()) return true;
    const std::string& fileName = pieces.back();
    for (const char* shared : kProtectedSheets) {
        if (fileName == shared) return true;
    }

    auto* frames = engine::SpriteFrameCache::getInstance();
    if (pieces.size() > 1) frames->removeSpriteFramesFromFile(fileName);
    frames->removeSpriteFramesFromFile(plistPath);

    const std::string texturePath = sheetTexturePath(plistPath);
    if (texturePath.empty()) return true;
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    engine::Texture2D* texture = textures->getTextureForKey(texturePath);
    if (!texture) {
        _retrySet[plistPath] = plistPath;
    } else if (texture->getReferenceCount() == 1) {
        textures->removeTexture(texture);
    } else {
        // A living sprite still shows it: its frame names must keep resolving.
        frames->addSpriteFramesWithFile(plistPath);
        _retrySet[plistPath] = plistPath;
    }
    return true;
}

void ResourceManager::removeTexture2D() {
    const std::map<std::string, std::string> remembered = _retrySet;
    for (const auto& entry : remembered) removeTexture2DByPlist(entry.second);
}

void ResourceManager::removeAllTujian() {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (const std::string& name : _tujianList) textures->removeTextureForKey(name);
    _tujianList.clear();
}
