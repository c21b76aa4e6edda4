// The data-table keeper: the loaded data set, its load stages, lookups, global values, run-time values and settings.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "Foundation/GameData.h"
#include "Foundation/MsgDispatcher.h"
#include "engine/base/Types.h"

// The catalogue tables of the loading stage, in the order they are read:
// X(member, schema class, file under "res/sc/").
#define SCDATA_CATALOGUE(X)                                \
    X(petsInfo, s_petsInfo, "petsInfo.sc")                 \
    X(petsFeed, s_petsFeed, "petsFeed.sc")                 \
    X(petsFeedcd, s_petsFeedcd, "petsFeedcd.sc")           \
    X(petsBreed, s_petsBreed, "petsBreed.sc")              \
    X(petsClass, s_petsClass, "petsClass.sc")              \
    X(petsSkill, s_petsSkill, "petsSkill.sc")              \
    X(petsMastery, s_petsMastery, "petsMastery.sc")        \
    X(petsLove, s_petsLove, "petsLove.sc")                 \
    X(goodsInfo, s_goodsInfo, "goodsInfo.sc")              \
    X(goodsClass, s_goodsClass, "goodsClass.sc")           \
    X(researchType, s_researchType, "researchType.sc")     \
    X(researchLevel, s_researchLevel, "researchLevel.sc")  \
    X(researchInfo, s_researchInfo, "researchInfo.sc")     \
    X(itemInfo, s_itemInfo, "itemInfo.sc")                 \
    X(itemType, s_itemType, "itemType.sc")                 \
    X(building, s_building, "building.sc")                 \
    X(buildingType, s_buildingType, "buildingType.sc")     \
    X(peopleInfo, s_peopleInfo, "peopleInfo.sc")           \
    X(userLevel, s_userLevel, "userLevel.sc")              \
    X(itemsEffect, s_itemsEffect, "itemEffect.sc")         \
    X(sayInfo, s_sayInfo, "sayInfo.sc")                    \
    X(achievement, s_achievement, "achievement.sc")        \
    X(task, s_task, "task.sc")                             \
    X(announce, s_announce, "announce.sc")                 \
    X(event, s_event, "event.sc")                          \
    X(eventType, s_eventType, "eventType.sc")              \
    X(quest, s_quest, "quest.sc")                          \
    X(gameFunction, s_gameFunction, "gameFunction.sc")     \
    X(chapter, s_chapter, "chapter.sc")                    \
    X(message, s_message, "message.sc")                    \
    X(messageTemplate, s_messageTemplate, "messageTemplate.sc") \
    X(giftInvite, s_giftInvite, "giftInvite.sc")           \
    X(giftLogin, s_giftLogin, "giftLogin.sc")              \
    X(chatroom, s_chatroom, "chatroom.sc")                 \
    X(lotteryType, s_lotteryType, "lotteryType.sc")        \
    X(symbol, s_symbol, "guildSymbol.sc")                  \
    X(guildLevel, s_guildLevel, "guildLevel.sc")           \
    X(petsskillType, s_petsskillType, "petsskillType.sc")  \
    X(activityGoals, s_activityGoals, "activityGoals.sc")  \
    X(activity, s_activity, "activity.sc")

// The whole-table getters: G(getter, member). Item effects, chat rooms and skill-effect types
// have none; they are read through the lookups.
#define SCDATA_GETTERS(G)                    \
    G(getPetsInfoAll, petsInfo)              \
    G(getPetsFeed, petsFeed)                 \
    G(getPetsFeedCD, petsFeedcd)             \
    G(getPetsBreedAll, petsBreed)            \
    G(getPetsClassAll, petsClass)            \
    G(getPetsSkill, petsSkill)               \
    G(getPetsMastery, petsMastery)           \
    G(getPetsLove, petsLove)                 \
    G(getGoodsInfoAll, goodsInfo)            \
    G(getGoodsClassAll, goodsClass)          \
    G(getResearchType, researchType)         \
    G(getResearchLevel, researchLevel)       \
    G(getResearchInfo, researchInfo)         \
    G(getItemInfo, itemInfo)                 \
    G(getItemType, itemType)                 \
    G(getBuilding, building)                 \
    G(getBuildingType, buildingType)         \
    G(getPeopleInfo, peopleInfo)             \
    G(getuserLevel, userLevel)               \
    G(getSayInfo, sayInfo)                   \
    G(getAchievement, achievement)           \
    G(getTask, task)                         \
    G(getAnnounce, announce)                 \
    G(getEvent, event)                       \
    G(getEventType, eventType)               \
    G(getQuest, quest)                       \
    G(getGameFunction, gameFunction)         \
    G(getChapter, chapter)                   \
    G(getMessage, message)                   \
    G(getMessageTemplate, messageTemplate)   \
    G(getGiftInvite, giftInvite)             \
    G(getGiftLogin, giftLogin)               \
    G(getLotteryType, lotteryType)           \
    G(getSymbol, symbol)                     \
    G(getGuildLevel, guildLevel)             \
    G(getActivityGoals, activityGoals)       \
    G(getActivity, activity)

/** One pending pet-art download. Nothing in this build adds one; the list stays empty. */
struct PetDownUrl {
    std::string url;
    int pbid = -1;
    std::string path;
    int version = -1;
};

/**
 * The process-wide keeper of the static game data. Main thread only, except that getLsip and
 * getPort may be read by the loading worker once the stages have finished.
 *
 * References handed out by the getters and lookups stay valid until the data set is dropped
 * (freeData, reLoadALLSC, destroy); callers copy what they keep. Every failure is soft: a
 * missing or malformed typed table keeps what the data set held, a lookup that finds nothing
 * gives null, 0, -1, an empty text or an empty list, and nothing here throws.
 */
class ScDataManager {
public:
    /** The members of one JSON object by name, the first of equal names as a walk in document
     *  order finds it. Holds pointers into the object: made again whenever its document is. */
    class MemberIndex {
    public:
        /** Indexes `object`'s members (none when it is no object), dropping what was indexed. */
        void build(const rapidjson::Value& object);
        /** The member named exactly `key`, or null. */
        const rapidjson::Value* find(std::string_view key) const;

    private:
        // An open-addressing table over the object's member array, built in one pass: a map
        // with a heap node per member cost a text table's load hundreds of allocations.
        struct Slot {
            uint32_t tag;     // the key's hash, checked before its bytes
            uint32_t member;  // the member's position plus one; 0 marks a free slot
        };
        std::vector<Slot> _slots;  // a power of two in size, at most half full
        const rapidjson::Value::Member* _members = nullptr;
    };

    /** Everything the stages load. A new one holds every table at its defaults and every document null. */
    struct COLData {
        GameData::s_base base;
        GameData::s_windowSizeConf windowSizes;
        GameData::s_controlConf controls;
        GameData::s_language languages;
        GameData::s_fingerprint fingerprint;
#define SCDATA_MEMBER(member, schema, file) GameData::schema member;
        SCDATA_CATALOGUE(SCDATA_MEMBER)
#undef SCDATA_MEMBER
        rapidjson::Document setting;    // root member "s_setting"
        rapidjson::Document version;    // "s_version"
        rapidjson::Document text;       // "s_text"
        rapidjson::Document globals;    // "s_globals"
        rapidjson::Document vip;        // "s_vipSetting"
        rapidjson::Document materials;  // "s_materials"
        rapidjson::Document story;      // "s_story"
        // The texts the six documents above them were parsed from in place: their strings point into these.
        std::string versionSource, textSource, globalsSource, vipSource, materialsSource, storySource;
        // Screens look up texts by the dozen and buildings globals every frame, in tables of
        // thousands of members: each is indexed when its document is read.
        MemberIndex textIndex;     // the members of "s_text"
        MemberIndex globalsIndex;  // the members of "s_globals"
    };

    // --- lifecycle -------------------------------------------------------------------
    /** The keeper, made with a new empty data set on first use. */
    static ScDataManager* getInstance();
    /** Deletes the keeper and all it holds; the next getInstance makes a new one. */
    static void destroy();
    /** Replaces the data set by a new empty one; run-time values and the default language key stay. */
    void freeData();

    // --- stages ----------------------------------------------------------------------
    /** Settings, languages, window presets, controls, version document, base configuration. */
    void loadLogoSC();
    /** The four shader programs, each added only when the cache has none of its name. */
    void loadShaderFile();
    /**
     * The 40 catalogue tables and the text table (at every call); the globals, VIP, materials
     * and story documents only while they are still null.
     */
    void loadLoadingSC();
    /** freeData, then the setting document, loadLogoSC and loadLoadingSC. */
    void reLoadALLSC();
    /** Seconds spent in loadLogoSC and loadLoadingSC so far in this process (for measurements). Any thread. */
    static double loadSeconds();
    /** The whole text of a file found through the search paths; "" when it cannot be read. */
    std::string getStringToFile(const std::string& path) const;

    /** The one schema registry of the process, made on first use and kept until the process ends. */
    static const GameData::msg_dispatcher_t& getMsgDispatcher();
    /**
     * Decodes the data table at `path` (relative to the engine's search paths, writable folder
     * first). A missing or empty file gives an empty holder and logs nothing; a file that fails
     * to decode gives an empty holder and one log line
     * "exception caught in msg_dispatcher_t::dispatch().<error>-- <path>". Never throws.
     */
    static GameData::MyAutoReleaseObj<GameData::msg_t> reloadJsonFile(const std::string& path);
    /** reloadJsonFile over a file's text already read; `path` names it in the log line. */
    static GameData::MyAutoReleaseObj<GameData::msg_t> decodeJsonText(const std::string& text, const std::string& path);

    // --- tables ----------------------------------------------------------------------
#define SCDATA_GETTER(getter, member) \
    const decltype(COLData::member)& getter() const { return _data->member; }
    SCDATA_GETTERS(SCDATA_GETTER)
#undef SCDATA_GETTER
    const GameData::s_language& getAllLanguage() const { return _data->languages; }
    const GameData::s_windowSizeConf& getWindowSizeConf() const { return _data->windowSizes; }
    const GameData::s_controlConf& getControlConf() const { return _data->controls; }
    int getChid() const { return _data->base.base.chid; }
    int getPort() const { return _data->base.base.port; }
    std::string getLsip() const { return _data->base.base.lsip; }

    // --- lookups: the first row in file order whose key matches ----------------------
    const GameData::ItemEffect* getItemEffectByiiid(int iiid) const;
    const GameData::Island* getIsLandByCpid(int cpid) const;
    const GameData::Kingdom* getKingdomByCpid(int cpid) const;
    /** Type 1 reads the islands, type 2 the kingdoms; 0 for any other type or no match. */
    int getAcademylevel(int cpid, int type) const;
    const GameData::Chatroom* getChatRoomByRmid(int rmid) const;
    std::string getResearchNameByRiid(int riid) const;
    std::string getResearchIconByRiid(int riid) const;
    std::string getPetsSkillIconByUnkey(const std::string& unkey) const;

    // --- plain documents -------------------------------------------------------------
    /** The "s_text" object of the text table, or the null document itself. */
    const rapidjson::Value& getTextSC() const;
    /** The first member of "s_text" named exactly `key`, or null. */
    const rapidjson::Value* findText(std::string_view key) const;
    /** "s_version" / "MAIN_VERSION" when it is an int; 0 otherwise. */
    int getMainVersion() const;
    /** The member of "s_vipSetting" named by the level in decimal; a null value when there is none. */
    const rapidjson::Value& getVipInfo(int level) const;
    /** "s_story" / "story", or a null value. */
    const rapidjson::Value& getStory() const;
    /** "s_materials" / "tile" / id as integers (an element that is no int reads 0); empty when absent. */
    std::vector<int> getMaterialsTitleById(int id) const;
    /** "s_materials" / "materials" / id when it is a string; "" otherwise. */
    std::string getMaterialsIconById(int id) const;

    // --- global values ---------------------------------------------------------------
    /** The "s_globals" object, or the null document itself when the globals were not loaded. */
    const rapidjson::Value& getGlobalSc() const;
    /**
     * A global as text: an int in decimal, a string as it stands, an array as "[a,b]" (int and
     * string elements as such, others empty); the key itself when absent or of another kind.
     */
    std::string getGlobalValueByKey(const std::string& key) const;
    /** That text read as a decimal integer from its start (clamped to int); 0 when it holds none. */
    static int getGlobalValueByKeyForInt(std::string_view key);
    /**
     * One global integer for code that asks for it every frame: read as getGlobalValueByKeyForInt
     * reads it, kept, and read again once the globals have changed (a new keeper, freeData, a
     * globals document loaded). `key` must outlive the object (a literal).
     */
    class CachedGlobalInt {
    public:
        explicit constexpr CachedGlobalInt(const char* key) : _key(key) {}
        int get() const;

    private:
        const char* _key;
        // The globals' generation in the high half, the value in the low half; generation 0 is never current.
        mutable std::atomic<uint64_t> _packed{0};
    };
    /** Changes whenever the globals may have changed; never 0. Any thread. */
    static uint32_t globalsGeneration();
    /**
     * The integers of the JSON array text held in a string global, read by
     * UiUtilText::parseSeparatedByString (elements that are no int are skipped); empty when absent,
     * not a string, or not an array text.
     */
    std::vector<int> getGlobalValueByKeyForVector(const std::string& key) const;

    // --- settings ("res/conf/setting.sc") --------------------------------------------
    /** The writable table when it exists, else the packaged one; a missing or malformed one leaves the document null. */
    bool loadSettingSc();
    bool getMusic() const;
    bool getEffect() const;
    std::string getSettingScLanguageKey() const;
    void setMusic(bool on);
    void setEffect(bool on);
    /** Saves to `path`, or to the writable "res/conf/setting.sc" when `path` is null. */
    void setSettingScLanguageKey(const std::string& key, const char* path = nullptr);
    void copySettingSC(const char* path);
    /**
     * Writes `text` to the absolute `path` (its folder created first) atomically: a temporary
     * file in the same folder, flushed, then renamed over the old one, so a failed write leaves
     * the previous file whole. Then, when the writable table exists, reloads it. Returns
     * whether the write succeeded.
     */
    bool saveJson(const std::string& text, const std::string& path);
    /** The start-up check of the stored language. */
    void LogoCheck();
    /** The writable folder's "res/conf/setting.sc". */
    static std::string writableSettingPath();

    // --- languages -------------------------------------------------------------------
    /**
     * Whether a language key may be used in a path: not empty, no "/", "\", NUL, and not "."
     * or "..". A key that fails counts as unknown everywhere below.
     */
    static bool isPlainLanguageKey(const std::string& key);
    bool check_lgKeyIsLanguageSC(const std::string& key) const;
    /** The lgkey of the last row listing `language` (compared in lower case); "" when none. */
    std::string check_DeviceLanguageIsLanguageSC(const std::string& language) const;
    /** The rmid of the last row whose lgkey is `key`; -1 when none. */
    int getLanguageRmidByLgkey(const std::string& key) const;
    const std::string& getDefaultLanguageKey() const { return _defaultLanguageKey; }
    /** "res/language/<key>.lproj/text.sc", cut to 127 bytes at a character boundary. */
    static std::string textTablePath(const std::string& key);

    // --- chat and buttons ------------------------------------------------------------
    void setChatLastrmid(int rmid);
    int getChatlastrmid() const;
    /** The controls table's "w,h" text times the screen scale. */
    engine::Size getButtonSize_166X64() const;
    engine::Size getButtonSize_138X47() const;

    // --- fingerprint -----------------------------------------------------------------
    /** Copies the fingerprint file at `path` in when it decodes; false keeps the previous one. */
    bool loadFingerPrintSc(const std::string& path);
    /** The same over the file's text already read; `path` names it in a log line. */
    bool loadFingerPrintText(const std::string& text, const std::string& path);
    const GameData::s_fingerprint& getFingerPrintSc() const { return _data->fingerprint; }
    /** The loaded version, 0 when it is negative (or nothing was loaded). */
    int getFingerPrintVersion() const;
    std::string getFingerPrintSHA() const { return _data->fingerprint.sha; }

    // --- run-time values of this start -----------------------------------------------
    virtual int getRealmID() { return _realmId; }
    virtual void setRealmID(int v) { _realmId = v; }
    virtual std::string getGrayShader() { return _grayShader; }
    virtual void setGrayShader(std::string v) { _grayShader = std::move(v); }
    virtual bool getLanguageDownOk() { return _languageDownOk; }
    virtual void setLanguageDownOk(bool v) { _languageDownOk = v; }
    virtual std::string getSession() { return _session; }
    virtual void setSession(std::string v) { _session = std::move(v); }
    virtual int getUid() { return _uid; }
    virtual void setUid(int v) { _uid = v; }
    virtual std::string getUdid() { return _udid; }
    virtual void setUdid(std::string v) { _udid = std::move(v); }
    virtual std::string getChatip() { return _chatIp; }
    virtual void setChatip(std::string v) { _chatIp = std::move(v); }
    virtual int getChatPort() { return _chatPort; }
    virtual void setChatPort(int v) { _chatPort = v; }
    virtual std::string getUniqueID() { return _uniqueId; }
    virtual void setUniqueID(std::string v) { _uniqueId = std::move(v); }
    virtual std::string getH1() { return _h1; }
    virtual void setH1(std::string v) { _h1 = std::move(v); }

    std::vector<PetDownUrl> getPetDownUrl() const { return _petDownUrls; }

    ScDataManager(const ScDataManager&) = delete;
    ScDataManager& operator=(const ScDataManager&) = delete;

protected:
    ScDataManager();
    virtual ~ScDataManager();

private:
    /** Marks every remembered global stale. */
    static void globalsChanged();
    /** The member of "s_globals" named `key`, or a null value. */
    const rapidjson::Value& globalValue(std::string_view key) const;
    /** Replaces `doc` by the parse of `text`; a malformed text leaves it null. */
    static void parseDocument(rapidjson::Document& doc, const std::string& text);
    /** The same for a document that is only read: parsed in place, its strings kept in `source`. */
    static void parseDocumentInPlace(rapidjson::Document& doc, std::string& source, std::string text);
    /** Sets the string leaf at s_setting/<group>/<leaf>, making the members on the way. */
    void setSettingLeaf(const char* group, const char* leaf, const std::string& value);
    std::string settingLeaf(const char* group, const char* leaf) const;
    bool saveSetting(const std::string& path);
    engine::Size buttonSize(const std::string& text) const;

    std::unique_ptr<COLData> _data;
    std::string _defaultLanguageKey = "en";

    int _realmId = 0;
    std::string _grayShader;
    bool _languageDownOk = false;
    std::string _session;
    int _uid = 0;
    std::string _udid;
    std::string _chatIp;
    int _chatPort = 0;
    std::string _uniqueId;
    std::string _h1;
    std::vector<PetDownUrl> _petDownUrls;
};
