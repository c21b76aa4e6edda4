// HeadSprite, HeadSpriteCache and HeadSpriteDown: showing, caching and fetching player avatars.
#include "UI/HeadSprite.h"

#include "App/Bridges/DownloadManager.h"
#include "App/Bridges/HttpRequestManager.h"
#include "Foundation/JsonAccess.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/StringHelper.h"
#include "Foundation/ZBase64.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"

#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

int s_liveJobs = 0;

int deviceNow() {
    return static_cast<int>(engine::clock::time());
}

/** A non-zero decimal integer, the whole text. */
bool isPlayerId(const std::string& uid) {
    long long v = 0;
    const char* end = uid.data() + uid.size();
    const auto [ptr, ec] = std::from_chars(uid.data(), end, v);
    return ec == std::errc() && ptr == end && v != 0;
}

engine::TextureCache* textures() {
    return engine::Director::getInstance()->getTextureCache();
}

}  // namespace

// --- the cache -------------------------------------------------------------------------------

HeadSpriteCache* HeadSpriteCache::getInstance() {
    static HeadSpriteCache* instance = new HeadSpriteCache();
    return instance;
}

HeadInfoData* HeadSpriteCache::getHeadInfoDataByUid(const std::string& uid) {
    const auto it = _entries.find(uid);
    return it != _entries.end() ? &it->second : nullptr;
}

void HeadSpriteCache::addHeadInfoData(const HeadInfoData& entry) {
    _entries[entry.uid] = entry;
}

void HeadSpriteCache::removeHeadInfoDataByUid(const std::string& uid) {
    _entries.erase(uid);
}

void HeadSpriteCache::noticeCenterRegister(const std::string& uid, engine::Ref* target,
                                           engine::SEL_CallFunc operation) {
    std::vector<CenterStruct1>& list = _notices[uid];
    const bool known = std::any_of(list.begin(), list.end(), [&](const CenterStruct1& c) {
        return c.target == target && c.operation == operation;
    });
    if (!known) list.push_back({target, operation});
}

void HeadSpriteCache::noticeCenterDo(const std::string& uid) {
    const auto it = _notices.find(uid);
    if (it == _notices.end()) return;
    const std::vector<CenterStruct1> copy = it->second;
    for (const CenterStruct1& c : copy) {
        // A target an earlier handler removed is skipped: its registration is gone.
        if (noticeCount(uid) == 0) break;
        const auto& now = _notices[uid];
        const bool still = std::any_of(now.begin(), now.end(), [&](const CenterStruct1& n) {
            return n.target == c.target && n.operation == c.operation;
        });
        if (still) (c.target->*c.operation)();
    }
}

void HeadSpriteCache::noticeCenterRemove(engine::Ref* target) {
    for (auto& [uid, list] : _notices) {
        std::erase_if(list, [target](const CenterStruct1& c) { return c.target == target; });
    }
}

void HeadSpriteCache::noticeCenterRemove(const std::string& uid, engine::Ref* target) {
    const auto it = _notices.find(uid);
    if (it == _notices.end()) return;
    std::erase_if(it->second, [target](const CenterStruct1& c) { return c.target == target; });
}

std::size_t HeadSpriteCache::noticeCount(const std::string& uid) const {
    const auto it = _notices.find(uid);
    return it != _notices.end() ? it->second.size() : 0;
}

void HeadSpriteCache::clear() {
    _entries.clear();
    _notices.clear();
}

// --- the job ---------------------------------------------------------------------------------

HeadSpriteDown* HeadSpriteDown::create() {
    return new HeadSpriteDown();
}

HeadSpriteDown::HeadSpriteDown()
    : _cacheTime(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_USER_PHOTO_CACHE_TIME")), _running(true) {
    ++s_liveJobs;
}

HeadSpriteDown::~HeadSpriteDown() {
    --s_liveJobs;
    dropDownload();
    HttpRequestManager::getInstance()->removeHttpRequest(this);
}

int HeadSpriteDown::liveCount() {
    return s_liveJobs;
}

void HeadSpriteDown::dropDownload() {
    if (_download == nullptr) return;
    DownloadManager* download = _download;
    _download = nullptr;
    download->setFailureCallback(nullptr);
    download->setCompleteCallback(nullptr);
    download->release();
}

std::string HeadSpriteDown::lookupAddress(const std::string& tuid) {
    std::string url = ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_USER_PHOTO_API_URL");
    const std::string own = std::to_string(myAccount != nullptr ? myAccount->getUid() : 0);
    const std::string session = ScDataManager::getInstance()->getSession();
    url = UiUtil::stringByReplacingOccurrencesOfString(url, "<$uid>", own.c_str());
    url = UiUtil::stringByReplacingOccurrencesOfString(url, "<$key>", session.c_str());
    return UiUtil::stringByReplacingOccurrencesOfString(url, "<$tuid>", tuid.c_str());
}

std::string HeadSpriteDown::photoFolder() {
    std::string path = engine::FileUtils::getInstance()->getWritablePath();
    if (!path.empty() && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return path + "/Documents/" + "photo/";
}

std::string HeadSpriteDown::photoFileName(const std::string& address) {
    std::string name;
    StringHelper::easyEncrypt(address.c_str(), StringHelper::nameScramblerKey().c_str(), name);
    return name;
}

void HeadSpriteDown::downloadByUid(const std::string& uid, const std::string& address) {
    _uid = uid;
    HeadSpriteCache::getInstance()->addHeadInfoData({"", deviceNow() + _cacheTime, uid, HeadInfoData::kPending});
    if (!address.empty()) {
        downloadImage(address);
    } else if (myAccount != nullptr) {
        sendLookup();
    } else {
        deleteThis();  // nothing can answer: the entry stays pending
    }
}

void HeadSpriteDown::sendLookup() {
    HttpRequestManager::getInstance()->httpRequest_GET(
        this, lookupAddress(_uid), [this](const std::string& body, int status) { recHeadURL(body, status); });
}

namespace {

/** "photo" as text: a string as it is, an integer in decimal; absent otherwise. */
bool photoText(const rapidjson::Value& v, std::string& out) {
    if (v.IsString()) {
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }
    if (v.IsInt64()) {
        out = std::to_string(v.GetInt64());
        return true;
    }
    if (v.IsUint64()) {
        out = std::to_string(v.GetUint64());
        return true;
    }
    return false;
}

}  // namespace

HeadSpriteDown::Reply HeadSpriteDown::readReply(const std::string& body) {
    Reply reply;
    int count = 0;
    const std::string decoded = ZBase64().Decode(body.data(), static_cast<int>(body.size()), count);
    if (decoded.empty()) {
        reply.kind = Reply::kEmpty;
        return reply;
    }
    rapidjson::Document doc;
    // Iterative: a reply nested a million deep must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(decoded.data(), decoded.size());
    const rapidjson::Value& type = json_access::member(doc, "type");
    if (doc.HasParseError() || !type.IsInt() || !photoText(json_access::member(doc, "photo"), reply.photo)) {
        reply.photo.clear();
        return reply;
    }
    if (type.GetInt() == 0) reply.kind = Reply::kAvatar;
    if (type.GetInt() == 1) reply.kind = Reply::kPhoto;
    if (reply.kind == Reply::kInvalid) reply.photo.clear();
    return reply;
}

void HeadSpriteDown::recHeadURL(const std::string& body, int /*status*/) {
    const Reply reply = readReply(body);
    switch (reply.kind) {
        case Reply::kEmpty:
            if (_retry-- == 2) {
                downloadByUid(_uid, "");
            } else {
                deleteThis();
            }
            return;
        case Reply::kAvatar: {
            if (HeadInfoData* entry = HeadSpriteCache::getInstance()->getHeadInfoDataByUid(_uid)) {
                entry->state = HeadInfoData::kAvatar;
                entry->value = reply.photo;
            } else {
                HeadSpriteCache::getInstance()->addHeadInfoData(
                    {reply.photo, deviceNow() + _cacheTime, _uid, HeadInfoData::kAvatar});
            }
            const std::string uid = _uid;
            deleteThis();
            HeadSpriteCache::getInstance()->noticeCenterDo(uid);
            return;
        }
        case Reply::kPhoto:
            downloadImage(reply.photo);
            return;
        case Reply::kInvalid:
            deleteThis();  // the entry stays pending
            return;
    }
}

void HeadSpriteDown::downloadImage(const std::string& address) {
    const std::string name = address.empty() ? std::string() : photoFileName(address);
    if (name.empty()) {
        deleteThis();
        return;
    }
    const std::string folder = photoFolder();
    engine::FileUtils::getInstance()->createDirectory(folder);
    dropDownload();
    _address = address;
    _download = DownloadManager::create(
        address, folder, [this](int) { onDownloaded(false); }, nullptr,
        [this](DownloadManager*) { onDownloaded(true); }, true);
    _download->setFileName(name);
    _download->setAutoRemove(true);
    _download->retain();  // ours, beside the one auto-remove drops after the final callback
    _download->update();
}

void HeadSpriteDown::onDownloaded(bool ok) {
    // The download is ending: its pending callback holds it, so ours can go now, untouched.
    DownloadManager* download = _download;
    _download = nullptr;
    if (download != nullptr) download->release();
    if (!ok) {
        deleteThis();
        return;
    }
    const std::string path = photoFolder() + photoFileName(_address);
    HeadSpriteCache* cache = HeadSpriteCache::getInstance();
    if (HeadInfoData* entry = cache->getHeadInfoDataByUid(_uid)) {
        entry->state = HeadInfoData::kPhoto;
        entry->value = path;
    } else {
        cache->addHeadInfoData({path, deviceNow() + _cacheTime, _uid, HeadInfoData::kPhoto});
    }
    const std::string uid = _uid;
    deleteThis();
    cache->noticeCenterDo(uid);
}

void HeadSpriteDown::deleteThis() {
    if (!_running) return;
    _running = false;
    release();
}

// --- the sprite ------------------------------------------------------------------------------

HeadSprite* HeadSprite::createUid(const std::string& uid, float size) {
    return create(uid, "", size);
}

HeadSprite* HeadSprite::create(const std::string& uid, const std::string& address, float size) {
    auto* sprite = new HeadSprite();
    if (!sprite->initSprite(uid, size)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    sprite->initHead(uid, address);
    return sprite;
}

bool HeadSprite::initSprite(const std::string& uid, float size) {
    if (!init()) return false;
    _uid = uid;
    _size = size;
    setVisible(false);
    return true;
}

HeadSprite::~HeadSprite() {
    HeadSpriteCache::getInstance()->noticeCenterRemove(this);
    HttpRequestManager::getInstance()->removeHttpRequest(this);
    for (const std::string& path : _loadedTextures) textures()->removeTextureForKey(path);
}

void HeadSprite::initHead(const std::string& uid, const std::string& address) {
    if (!isPlayerId(uid)) return;
    HeadSpriteCache* cache = HeadSpriteCache::getInstance();
    cache->noticeCenterRegister(uid, this, ENGINE_SEL_CALLFUNC(HeadSprite::updateHead));
    const HeadInfoData* entry = cache->getHeadInfoDataByUid(uid);
    if (entry == nullptr || entry->expiry < deviceNow()) {
        HeadSpriteDown::create()->downloadByUid(uid, entry == nullptr ? address : std::string());
        return;
    }
    show(*entry);
}

void HeadSprite::show(const HeadInfoData& entry) {
    if (entry.state == HeadInfoData::kAvatar) {
        updateSpriteFrame(std::atoi(entry.value.c_str()));
    } else if (entry.state == HeadInfoData::kPhoto) {
        updateTexture(entry.value);
    }
}

void HeadSprite::updateHead() {
    if (const HeadInfoData* entry = HeadSpriteCache::getInstance()->getHeadInfoDataByUid(_uid)) show(*entry);
}

void HeadSprite::updateSpriteFrame(int n) {
    _avatarNumber = n;
    if (n < 0) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = frames->getSpriteFrameByName("icon_default_avatar_" + std::to_string(n) + ".png");
    if (frame == nullptr) frame = frames->getSpriteFrameByName("icon_default_avatar_0.png");
    if (frame != nullptr) setSpriteFrame(frame);
    updateScale();
}

bool HeadSprite::updateTexture(const std::string& path) {
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return false;
    engine::Texture2D* texture = textures()->addImage(path);  // the image prober refuses what is no image
    if (texture == nullptr) return false;
    setTexture(texture);
    const engine::Size size = texture->getContentSize();
    setTextureRect(engine::Rect(0, 0, size.width, size.height));
    updateScale();
    _loadedTextures.insert(path);
    return true;
}

void HeadSprite::updateScale() {
    const engine::Size content = getContentSize();
    const float side = std::max(content.width, content.height);
    if (side > 0.f) setScale(_size / side);
    setVisible(true);
}

void HeadSprite::reRegister(const std::string& uid) {
    HeadSpriteCache* cache = HeadSpriteCache::getInstance();
    // A sprite registers under its own player only (initHead after _uid is set), so only that
    // list needs a look; a walk over every player ever seen grew with each list scrolled.
    cache->noticeCenterRemove(_uid, this);
    // Both callers go on to initHead, which registers a player's sprite itself.
    if (!isPlayerId(uid)) cache->noticeCenterRegister(uid, this, ENGINE_SEL_CALLFUNC(HeadSprite::updateHead));
    _uid = uid;
}

void HeadSprite::updateHeadByUid(const std::string& uid, const std::string& address) {
    const HeadInfoData* current = HeadSpriteCache::getInstance()->getHeadInfoDataByUid(_uid);
    if (current != nullptr && current->state != HeadInfoData::kPending) setVisible(false);
    reRegister(uid);
    initHead(uid, address);
}

void HeadSprite::updateHeadByUidByRemove(const std::string& uid) {
    HeadSpriteCache* cache = HeadSpriteCache::getInstance();
    const HeadInfoData* entry = cache->getHeadInfoDataByUid(uid);
    if (entry != nullptr && entry->state != HeadInfoData::kPending) setVisible(false);
    cache->removeHeadInfoDataByUid(uid);
    reRegister(uid);
    initHead(uid);
}
