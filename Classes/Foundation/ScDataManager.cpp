// The data-table keeper: lifecycle, the logo, shader and loading stages, table lookups and plain documents.
#include "Foundation/ScDataManager.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "Foundation/StringHelper.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "Foundation/JsonAccess.h"
#include "Foundation/SpriteProgram.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"

namespace {

ScDataManager* g_keeper = nullptr;

std::atomic<uint32_t> g_globalsGeneration{1};

std::atomic<long long> g_loadNanoseconds{0};

// Adds the time of one stage load to the process's total.
class LoadClock {
public:
    LoadClock() : _start(std::chrono::steady_clock::now()) {}
    ~LoadClock() {
        g_loadNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - _start)
                                 .count();
    }
    LoadClock(const LoadClock&) = delete;
    LoadClock& operator=(const LoadClock&) = delete;

private:
    std::chrono::steady_clock::time_point _start;
};

using json_access::member;
using json_access::nullValue;

// Takes the decoded table in only when it is an object of the expected schema. A table no one
// else holds gives up its rows instead of having them copied: a shipping catalogue holds thousands.
template <class Schema, class Holder>
bool copyDecoded(Schema& destination, Holder&& holder) {
    Schema* table = holder.template as<Schema>();
    if (table == nullptr) return false;
    if (table->getReferenceCount() == 1) {
        destination = std::move(*table);
    } else {
        destination = *table;
    }
    return true;
}

template <class Schema>
bool reloadInto(Schema& destination, const std::string& path) {
    return copyDecoded(destination, ScDataManager::reloadJsonFile(path));
}

template <class Row, class Key>
const Row* firstRow(const std::vector<Row>& rows, Key Row::*field, const Key& key) {
    for (const Row& row : rows) {
        if (row.*field == key) return &row;
    }
    return nullptr;
}

}  // namespace

ScDataManager* ScDataManager::getInstance() {
    if (g_keeper == nullptr) g_keeper = new ScDataManager();
    return g_keeper;
}

void ScDataManager::destroy() {
    delete g_keeper;
    g_keeper = nullptr;
    globalsChanged();
}

ScDataManager::ScDataManager() : _data(std::make_unique<COLData>()) { globalsChanged(); }

ScDataManager::~ScDataManager() = default;

void ScDataManager::freeData() {
    _data = std::make_unique<COLData>();
    globalsChanged();
}

uint32_t ScDataManager::globalsGeneration() { return g_globalsGeneration.load(std::memory_order_acquire); }

void ScDataManager::globalsChanged() {
    uint32_t next = g_globalsGeneration.load(std::memory_order_relaxed) + 1;
    if (next == 0) next = 1;
    g_globalsGeneration.store(next, std::memory_order_release);
}

const GameData::msg_dispatcher_t& ScDataManager::getMsgDispatcher() {
    static const GameData::msg_dispatcher_t dispatcher;
    return dispatcher;
}

GameData::MyAutoReleaseObj<GameData::msg_t> ScDataManager::reloadJsonFile(const std::string& path) {
    // A missing file reads as empty: one look-up, not two.
    return decodeJsonText(engine::FileUtils::getInstance()->getStringFromFile(path), path);
}

GameData::MyAutoReleaseObj<GameData::msg_t> ScDataManager::decodeJsonText(const std::string& text,
                                                                         const std::string& path) {
    if (text.empty()) return {};
    try {
        return getMsgDispatcher().dispatch(text);
    } catch (const std::exception& e) {
        // Every decode failure is soft: the caller keeps what it held, the game goes on.
        engine::log("exception caught in msg_dispatcher_t::dispatch().%s-- %s", e.what(), path.c_str());
        return {};
    }
}

std::string ScDataManager::getStringToFile(const std::string& path) const {
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

void ScDataManager::parseDocument(rapidjson::Document& doc, const std::string& text) {
    rapidjson::Document fresh;
    // Iterative: a hostile nesting depth cannot exhaust the stack.
    fresh.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (fresh.HasParseError()) fresh.SetNull();
    doc.Swap(fresh);
}

void ScDataManager::parseDocumentInPlace(rapidjson::Document& doc, std::string& source, std::string text) {
    // The strings stay in the text rather than being copied out of it one by one; the old
    // document may point into the old text, so both go together when this returns. The text's
    // end and any NUL in it both end the parse, as they do for parseDocument.
    const std::string previous = std::exchange(source, std::move(text));
    rapidjson::Document fresh;
    fresh.ParseInsitu<rapidjson::kParseIterativeFlag>(source.data());
    if (fresh.HasParseError()) {
        fresh.SetNull();
        source.clear();
    }
    doc.Swap(fresh);
}

// --- stages ---------------------------------------------------------------------------

void ScDataManager::loadLogoSC() {
    const LoadClock clock;
    loadSettingSc();
    reloadInto(_data->languages, "res/sc/language.sc");
    reloadInto(_data->windowSizes, "res/conf/windowSizeConf.sc");
    reloadInto(_data->controls, "res/conf/controlConf.sc");
    parseDocumentInPlace(_data->version, _data->versionSource, getStringToFile("res/conf/version.sc"));
    reloadInto(_data->base, "res/conf/base.sc");
}

void ScDataManager::loadShaderFile() {
    static const struct {
        const char* name;
        const char* file;
    } kPrograms[] = {
        {"myShader", "res/shader/gray.fsh"},
        {"myHSV", "res/shader/hsv.glsl"},
        {"graytocolor", "res/shader/graytocolor.fsh"},
        {"bright", "res/shader/bright.glsl"},
    };
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    for (const auto& entry : kPrograms) {
        const std::string fragment = getStringToFile(entry.file);
        if (std::string_view(entry.name) == "myShader") setGrayShader(fragment);
        if (cache->getGLProgram(entry.name) != nullptr) continue;
        engine::GLProgram* program = newSpriteProgram(fragment);
        cache->addGLProgram(program, entry.name);
        program->release();
    }
}

void ScDataManager::loadLoadingSC() {
    const LoadClock clock;
#define SCDATA_LOAD(member, schema, file) reloadInto(_data->member, "res/sc/" file);
    SCDATA_CATALOGUE(SCDATA_LOAD)
#undef SCDATA_LOAD

    std::string key = getSettingScLanguageKey();
    if (key.empty() || !isPlainLanguageKey(key)) key = _defaultLanguageKey;
    parseDocumentInPlace(_data->text, _data->textSource, getStringToFile(textTablePath(key)));
    _data->textIndex.build(getTextSC());

    if (_data->globals.IsNull()) {
        const char* path = engine::FileUtils::getInstance()->isFileExist("res/sc/globals.sc") ? "res/sc/globals.sc"
                                                                                            : "res/conf/globals.sc";
        parseDocumentInPlace(_data->globals, _data->globalsSource, getStringToFile(path));
        _data->globalsIndex.build(getGlobalSc());
        globalsChanged();
    }
    if (_data->vip.IsNull()) {
        parseDocumentInPlace(_data->vip, _data->vipSource, getStringToFile("res/sc/vipSetting.sc"));
    }
    if (_data->materials.IsNull()) {
        parseDocumentInPlace(_data->materials, _data->materialsSource, getStringToFile("res/sc/materials.sc"));
    }
    if (_data->story.IsNull()) {
        parseDocumentInPlace(_data->story, _data->storySource, getStringToFile("res/sc/story.sc"));
    }
}

double ScDataManager::loadSeconds() { return static_cast<double>(g_loadNanoseconds.load()) / 1e9; }

void ScDataManager::reLoadALLSC() {
    // The old set goes only once the new one is built: freed first, it would leave the top of the
    // heap free, which the allocator hands back to the system, and the new set would then fault
    // every one of those pages in again.
    const std::unique_ptr<COLData> old = std::move(_data);
    freeData();
    // The logo stage reads the settings first.
    loadLogoSC();
    loadLoadingSC();
}

std::string ScDataManager::textTablePath(const std::string& key) {
    return StringHelper::truncateUtf8("res/language/" + key + ".lproj/text.sc", 127);
}

// --- lookups --------------------------------------------------------------------------

const GameData::ItemEffect* ScDataManager::getItemEffectByiiid(int iiid) const {
    return firstRow(_data->itemsEffect.itemsEffect, &GameData::ItemEffect::iiid, iiid);
}

const GameData::Island* ScDataManager::getIsLandByCpid(int cpid) const {
    return firstRow(_data->chapter.island, &GameData::Island::cpid, cpid);
}

const GameData::Kingdom* ScDataManager::getKingdomByCpid(int cpid) const {
    return firstRow(_data->chapter.kingdom, &GameData::Kingdom::cpid, cpid);
}

int ScDataManager::getAcademylevel(int cpid, int type) const {
    if (type == 1) {
        const auto* island = getIsLandByCpid(cpid);
        return island != nullptr ? island->academylevel : 0;
    }
    if (type == 2) {
        const auto* kingdom = getKingdomByCpid(cpid);
        return kingdom != nullptr ? kingdom->academylevel : 0;
    }
    return 0;
}

const GameData::Chatroom* ScDataManager::getChatRoomByRmid(int rmid) const {
    return firstRow(_data->chatroom.chatroom, &GameData::Chatroom::rmid, rmid);
}

std::string ScDataManager::getResearchNameByRiid(int riid) const {
    const auto* row = firstRow(_data->researchInfo.researchInfo, &GameData::s_researchInfo::MResearchInfo::riid, riid);
    return row != nullptr ? row->name : std::string();
}

std::string ScDataManager::getResearchIconByRiid(int riid) const {
    const auto* row = firstRow(_data->researchInfo.researchInfo, &GameData::s_researchInfo::MResearchInfo::riid, riid);
    return row != nullptr ? row->icon : std::string();
}

std::string ScDataManager::getPetsSkillIconByUnkey(const std::string& unkey) const {
    const auto* row =
        firstRow(_data->petsskillType.petsskillType, &GameData::s_petsskillType::PetsSkillType::unkey, unkey);
    return row != nullptr ? row->icon : std::string();
}

// --- plain documents ------------------------------------------------------------------

const rapidjson::Value& ScDataManager::getTextSC() const {
    if (_data->text.IsNull()) return _data->text;
    return member(_data->text, "s_text");
}

namespace {

template <class T>
T loadBytes(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t mixWord(uint64_t h, uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Word at a time: text keys run to a few dozen bytes, and a byte loop cost most of a lookup.
uint64_t memberHash(const char* p, std::size_t n) {
    uint64_t h = n;
    if (n >= 8) {
        const char* last = p + n - 8;
        for (; p < last; p += 8) h = mixWord(h, loadBytes<uint64_t>(p));
        h = mixWord(h, loadBytes<uint64_t>(last));
    } else if (n >= 4) {
        h = mixWord(h, loadBytes<uint32_t>(p) | uint64_t{loadBytes<uint32_t>(p + n - 4)} << 32);
    } else if (n > 0) {
        const auto byte = [p](std::size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
        h = mixWord(h, byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
    }
    return h ^ (h >> 32);
}

bool sameName(const rapidjson::Value& name, const char* key, std::size_t n) {
    return name.GetStringLength() == n && std::memcmp(name.GetString(), key, n) == 0;
}

}  // namespace

void ScDataManager::MemberIndex::build(const rapidjson::Value& object) {
    _slots.clear();
    _members = nullptr;
    if (!object.IsObject() || object.MemberCount() == 0) return;
    _members = &*object.MemberBegin();
    const uint32_t count = object.MemberCount();
    std::size_t size = 4;
    while (size < 2 * static_cast<std::size_t>(count)) size *= 2;
    _slots.assign(size, Slot{0, 0});
    const std::size_t mask = size - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const rapidjson::Value& name = _members[i].name;
        const uint64_t h = memberHash(name.GetString(), name.GetStringLength());
        const auto tag = static_cast<uint32_t>(h);
        for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
            Slot& s = _slots[slot];
            if (s.member == 0) {
                s = Slot{tag, i + 1};
                break;
            }
            // The first of equal names stays.
            if (s.tag == tag && sameName(_members[s.member - 1].name, name.GetString(), name.GetStringLength())) break;
        }
    }
}

const rapidjson::Value* ScDataManager::MemberIndex::find(std::string_view key) const {
    if (_slots.empty()) return nullptr;
    const uint64_t h = memberHash(key.data(), key.size());
    const auto tag = static_cast<uint32_t>(h);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const Slot& s = _slots[slot];
        if (s.member == 0) return nullptr;
        const rapidjson::Value::Member& m = _members[s.member - 1];
        if (s.tag == tag && sameName(m.name, key.data(), key.size())) return &m.value;
    }
}

const rapidjson::Value* ScDataManager::findText(std::string_view key) const { return _data->textIndex.find(key); }

int ScDataManager::getMainVersion() const {
    const rapidjson::Value& v = member(member(_data->version, "s_version"), "MAIN_VERSION");
    return v.IsInt() ? v.GetInt() : 0;
}

const rapidjson::Value& ScDataManager::getVipInfo(int level) const {
    if (_data->vip.IsNull()) return _data->vip;
    return member(member(_data->vip, "s_vipSetting"), std::to_string(level));
}

const rapidjson::Value& ScDataManager::getStory() const { return member(member(_data->story, "s_story"), "story"); }

std::vector<int> ScDataManager::getMaterialsTitleById(int id) const {
    std::vector<int> out;
    const rapidjson::Value& list = member(member(member(_data->materials, "s_materials"), "tile"), std::to_string(id));
    if (!list.IsArray()) return out;
    for (const auto& element : list.GetArray()) out.push_back(element.IsInt() ? element.GetInt() : 0);
    return out;
}

std::string ScDataManager::getMaterialsIconById(int id) const {
    const rapidjson::Value& v = member(member(member(_data->materials, "s_materials"), "materials"), std::to_string(id));
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
}

// --- fingerprint ----------------------------------------------------------------------

bool ScDataManager::loadFingerPrintSc(const std::string& path) { return reloadInto(_data->fingerprint, path); }

bool ScDataManager::loadFingerPrintText(const std::string& text, const std::string& path) {
    return copyDecoded(_data->fingerprint, decodeJsonText(text, path));
}

int ScDataManager::getFingerPrintVersion() const {
    return _data->fingerprint.version < 0 ? 0 : _data->fingerprint.version;
}
