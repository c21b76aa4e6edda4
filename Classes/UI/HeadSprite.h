// HeadSprite: a player's avatar picture, with the process-wide avatar cache and its notice centre, and the self-ending
// lookup job.
#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class DownloadManager;

/** One cache entry, copied by value. */
struct HeadInfoData {
    static constexpr int kPending = -1;
    static constexpr int kAvatar = 0;
    static constexpr int kPhoto = 1;

    std::string value;  // the avatar number (state 0) or the photo file's full path (state 1)
    int expiry = 0;     // device time in whole seconds after which the entry is stale
    std::string uid;
    int state = kPending;
};

/** One registration of the notice centre. */
struct CenterStruct1 {
    engine::Ref* target = nullptr;
    engine::SEL_CallFunc operation = nullptr;
};

/** The process-wide avatar cache: entries by player id and the sprites waiting for each. Main thread only. */
class HeadSpriteCache {
  public:
    /** Made on first use, never destroyed. */
    static HeadSpriteCache* getInstance();

    /** The entry of that player, or null (valid until the next change of the cache). */
    HeadInfoData* getHeadInfoDataByUid(const std::string& uid);
    /** Inserts or overwrites the entry of entry.uid. */
    void addHeadInfoData(const HeadInfoData& entry);
    void removeHeadInfoDataByUid(const std::string& uid);

    /** A second registration of the same target and operation under one id is ignored. */
    void noticeCenterRegister(const std::string& uid, engine::Ref* target, engine::SEL_CallFunc operation);
    /** Calls every registration of that id, in order, on a copy of the list; none is removed. */
    void noticeCenterDo(const std::string& uid);
    /** Removes every registration of that target under every id. */
    void noticeCenterRemove(engine::Ref* target);
    /** Removes the target's registrations under that id only. */
    void noticeCenterRemove(const std::string& uid, engine::Ref* target);
    /** Registrations of that id. */
    std::size_t noticeCount(const std::string& uid) const;

    /** Forgets every entry and registration (a test's fresh start). */
    void clear();

  private:
    HeadSpriteCache() = default;
    // Hashed: a list's rows look players up each time a row is reused, and nothing here needs order.
    std::unordered_map<std::string, HeadInfoData> _entries;
    std::unordered_map<std::string, std::vector<CenterStruct1>> _notices;
};

/**
 * One lookup (and photo download) for one player. It holds itself from downloadByUid until it
 * ends, on every path, through deleteThis; its destructor drops its HTTP requests and clears
 * the download's callbacks, so nothing reaches an ended job. The reply is outside input: an
 * undecodable, non-JSON or oddly typed reply ends the job and leaves the entry pending. The
 * lookup address carries the session and is never logged. Main thread only.
 */
class HeadSpriteDown : public engine::Ref {
  public:
    /** A new job holding its one reference itself, until deleteThis. */
    static HeadSpriteDown* create();
    ~HeadSpriteDown() override;
    HeadSpriteDown(const HeadSpriteDown&) = delete;
    HeadSpriteDown& operator=(const HeadSpriteDown&) = delete;

    /** Marks the entry pending, then downloads `address` when given, else sends the lookup. */
    void downloadByUid(const std::string& uid, const std::string& address);
    /** The lookup's reply: Base64 of {"type": 0 | 1, "photo": number or text}. */
    void recHeadURL(const std::string& body, int status);
    void downloadImage(const std::string& address);
    /** Ends the job once; later calls do nothing. */
    void deleteThis();

    /** What a lookup reply asks for. */
    struct Reply {
        enum Kind { kEmpty, kInvalid, kAvatar, kPhoto };
        Kind kind = kInvalid;
        std::string photo;  // the avatar number or photo address as text; empty unless kAvatar or kPhoto
    };
    /** Base64, then a JSON object whose "type" is an int and "photo" a text or an integer;
     *  an empty decoding is kEmpty, anything else that does not fit kInvalid. */
    static Reply readReply(const std::string& body);

    /** The lookup address for player `tuid`: the template with "<$uid>", "<$key>" and "<$tuid>" filled. */
    static std::string lookupAddress(const std::string& tuid);
    /** The parent of the writable path + "/Documents/photo/". */
    static std::string photoFolder();
    /** The photo's local name: the address scrambled into uppercase hexadecimal. */
    static std::string photoFileName(const std::string& address);
    /** Jobs alive now. */
    static int liveCount();

  private:
    HeadSpriteDown();
    void sendLookup();
    void onDownloaded(bool ok);
    void dropDownload();

    int _retry = 2;
    std::string _uid;
    std::string _address;  // the photo being downloaded
    int _cacheTime = 0;
    DownloadManager* _download = nullptr;  // retained while it runs
    bool _running = false;                 // the job's hold on itself, from creation to deleteThis
};

/** The avatar of one player: hidden until its picture is known. Main thread only. */
class HeadSprite : public engine::Sprite {
  public:
    /** A new autoreleased sprite of the player (decimal id) fitted into `size`; null when it cannot be made. */
    static HeadSprite* createUid(const std::string& uid, float size);
    /** The same; a job that is needed downloads a non-empty `address` directly. */
    static HeadSprite* create(const std::string& uid, const std::string& address, float size);
    ~HeadSprite() override;

    void updateHeadByUid(const std::string& uid, const std::string& address);
    /** Forgets the player's entry and fetches it anew. */
    void updateHeadByUidByRemove(const std::string& uid);
    /** Shows built-in avatar n ("icon_default_avatar_%d.png", else number 0); a negative n changes nothing more. */
    void updateSpriteFrame(int n);
    /** The notice handler: shows what the cache holds now for the sprite's player. */
    void updateHead();
    /** Shows the photo file; false, with nothing changed, when it is missing or no image. */
    bool updateTexture(const std::string& path);

    const std::string& getUid() const { return _uid; }
    int getAvatarNumber() const { return _avatarNumber; }
    const std::set<std::string>& getLoadedTextures() const { return _loadedTextures; }

  private:
    HeadSprite() = default;
    bool initSprite(const std::string& uid, float size);
    void initHead(const std::string& uid, const std::string& address = "");
    void updateScale();
    void show(const HeadInfoData& entry);
    void reRegister(const std::string& uid);

    std::string _uid;
    int _avatarNumber = 0;
    float _size = 0.f;
    std::set<std::string> _loadedTextures;
};
