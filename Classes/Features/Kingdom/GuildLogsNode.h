// GuildLogsNode: the logs tab of the kingdom window (filters, pages of log entries, the pull for more); with GuildLogData, GuildLogCell and LogPull.
#pragma once

#include "Net/MessageRequest.h"
#include "UI/TableViewPet.h"

#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ButtonNormal;
class GuildLogManagerNode;
class LoadingSprite;
namespace GUILD {
class mGuildLogsList;
}
namespace engine {
class Label;
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

/** One kingdom log entry as the server sent it; the names stay Base64. */
class GuildLogData {
public:
    /** The id of the loading row that stands at the end of a list while its next page is fetched. */
    static constexpr int kLoadingId = -100;
    virtual ~GuildLogData() = default;

#define GUILD_LOG_INT(field)                        \
    virtual int get##field() const { return field; } \
    virtual void set##field(int v) { field = v; }
    GUILD_LOG_INT(id)
    GUILD_LOG_INT(guid)
    GUILD_LOG_INT(type)
    GUILD_LOG_INT(state)
    GUILD_LOG_INT(uid1)
    GUILD_LOG_INT(uid2)
    GUILD_LOG_INT(value1)
    GUILD_LOG_INT(value2)
    GUILD_LOG_INT(value3)
    GUILD_LOG_INT(creattime)
    GUILD_LOG_INT(processtime)
    virtual std::string getusername2() const { return username2; }
    virtual void setusername2(const std::string& v) { username2 = v; }
    GUILD_LOG_INT(gender2)
    GUILD_LOG_INT(imageid2)
    GUILD_LOG_INT(userexp2)
    GUILD_LOG_INT(viplevel2)
    virtual std::string getusername1() const { return username1; }
    virtual void setusername1(const std::string& v) { username1 = v; }
#undef GUILD_LOG_INT

    bool isLoadingRow() const { return id == kLoadingId; }

private:
    int id = 0;
    int guid = 0;
    int type = 0;
    int state = 0;
    int uid1 = 0;
    int uid2 = 0;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int creattime = 0;
    int processtime = 0;
    std::string username2;
    int gender2 = 0;
    int imageid2 = 0;
    int userexp2 = 0;
    int viplevel2 = 0;
    std::string username1;
};

namespace guild_logs {
constexpr int kRequest = 327434;
constexpr int kReply = 392714;
constexpr int kPageSize = 20;
constexpr int kManageFilter = 4;
constexpr int kFilters = 5;
/** Entries of this type are never shown. */
constexpr int kHiddenType = 17102;
constexpr float kRowHeight = 76;

/** The row's sentence for the entry's type, its placeholders filled; empty for unknown types. */
std::string sentence(const GuildLogData& entry);
/** The right-hand info: a picture name (holding ".png"), the acting member's name, or empty. */
std::string rightInfo(const GuildLogData& entry);
/** "<age> TXT_BASE_AGO" of a server time. */
std::string ageText(int creattime);
/** Reloads the table keeping the rows above where they were on screen. */
void reloadKeepingRows(TableViewPet* table);
/** The concerned member's level badge, name, VIP badge and friend mark on a row of `size`. */
void showMember(engine::Node* row, const engine::Size& size, int exp, const std::string& base64Name, int vip, int uid);
/** The bottom-right age label of a row of `size`, made on first use. */
engine::Label* ageLabel(engine::Node* row, const engine::Size& size);
/** What every log and application row starts with: its size, the background of `color` (returned),
 *  the sentence label at the bottom left and the age label. */
engine::LayerColor* rowBase(engine::Node* row, const engine::Size& size, const engine::Color3B& color, const std::string& sentence,
                            engine::Label*& sentenceLabel, engine::Label*& age);
/** The loading row's turning windmill at `at` on `parent`; null without its picture. */
engine::Sprite* windmill(engine::Node* parent, const engine::Vec2& at);
/** The even or odd row colour. */
const engine::Color3B& rowColor(ssize_t index);
/** The page's own touch listener, never swallowing, for the pull: `began` decides on a press, `ended` runs on its release. */
void listenForPull(engine::Node* page, std::function<bool(engine::Touch*)> began, std::function<void()> ended);
/** A row's size on `page`: the page's width, kRowHeight high. */
engine::Size rowSize(const engine::Node* page);
/** The table's recycled cell or a new one, given to `fill` with its entry's place when `index` lies in the `count` entries. */
engine::TableViewCell* rowCell(TableViewPet* table, ssize_t index, std::size_t count,
                               const std::function<void(engine::TableViewCell* cell, std::size_t at)>& fill);
}  // namespace guild_logs

/**
 * The pull for a further page that the logs list and the applications page share: a touch that
 * begins inside arms the hint once the list is pulled past its end, and its release asks for the
 * page. Main thread only.
 */
class LogPull {
public:
    /** A touch began at `location` on `area`; false when the area is not shown. */
    bool began(engine::Node* area, const engine::Vec2& location, bool emptyShown);
    /** The list moved; `enough` says whether a further page may exist. */
    void scrolled(ScrollViewPet* view, bool enough);
    /** The touch ended: true when the next page is to be asked for (the caller checks the rows). */
    bool ended();
    void reset() { _loadingMore = _armed = false; }
    void removeHint();
    bool isLoadingMore() const { return _loadingMore; }
    void setLoadingMore(bool v) { _loadingMore = v; }
    bool isArmed() const { return _armed; }
    engine::Label* getHint() const { return _hint; }

private:
    bool _loadingMore = false;
    bool _armed = false;
    bool _touchInside = false;
    engine::Vec2 _touchStart;
    engine::Label* _hint = nullptr;
};

/** One log row. It keeps the entry's time, never the entry, so its own tick reads nothing freed. */
class GuildLogCell : public engine::Node {
public:
    static constexpr const char* kName = "myCell";
    static GuildLogCell* createLogCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color);
    void updateLogCell(const GuildLogData* entry, const engine::Color3B& color);
    void updataTimeLabel();
    engine::Label* getSentence() const { return _sentence; }
    engine::Label* getAge() const { return _age; }
    engine::Node* getRightInfo() const { return _right; }
    bool isLoadingRow() const { return _loading; }

protected:
    GuildLogCell() = default;

private:
    bool initLogCell(const engine::Size& size, const GuildLogData* entry, const engine::Color3B& color);

    engine::LayerColor* _background = nullptr;
    engine::Label* _sentence = nullptr;
    engine::Label* _age = nullptr;
    engine::Node* _right = nullptr;
    engine::Sprite* _windmill = nullptr;
    int _creattime = 0;
    bool _loading = false;
};

/**
 * The third tab. It owns the entries of the current list; the applications page only refers to
 * them and is handed the new list whenever it changes, and no row keeps an entry past its reload.
 * An answer for a filter other than the one in flight is dropped. Main thread only.
 */
class GuildLogsNode : public engine::Node, public TableViewPetDelegate, public TableViewPetDataSource, public MessageRequestDelegate {
public:
    static constexpr const char* kLastApplication = "showNotMangerLogs";

    /** A new autoreleased tab of `size` asking for the first page of all entries, or null. */
    static GuildLogsNode* createLogs(const engine::Size& size, bool king, bool duke);

    /** Shown again: filter 0 from its first page, the manage button for the role read anew. */
    void OnceShow();
    /** Drops the pending request, so its answer is ignored. */
    void dissMissRequest();

    void createRequestLogs(int filter, int from, int to);
    /** The next page of the current filter. */
    void onceAgainQuest();
    /** Adds the loading row. */
    void requestBefore();
    /** Takes an answered application out of the list and deletes it; nothing for an entry not held. */
    void removeEntry(const GuildLogData* entry);
    /** A filter button's release. */
    void chooseFilter(int filter);
    /** "showNotMangerLogs". */
    void showNotMangerLogs(engine::Ref* unused);

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}
    void tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void finishMessage(MessageRequest* request) override;
    /** Asks for the next page again. */
    void failMessage(MessageRequest* request) override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded();

    std::vector<GuildLogData*> getEntries() const;
    int getFilter() const { return _filter; }
    int getReceived() const { return _received; }
    TableViewPet* getTable() const { return _list; }
    GuildLogManagerNode* getManagerPage() const { return _manager; }
    ButtonNormal* getFilterButton(int filter) const { return filter >= 0 && filter < guild_logs::kFilters ? _buttons[filter] : nullptr; }
    engine::Label* getEmptyLabel() const { return _empty; }
    LogPull& getPull() { return _pull; }
    bool isLoading() const { return _spinner != nullptr; }
    bool isWaitingForAnswer() const { return _request != nullptr; }
    bool isKing() const { return _king; }
    bool isDuke() const { return _duke; }

protected:
    GuildLogsNode() = default;
    ~GuildLogsNode() override;

private:
    bool initLogsNode(const engine::Size& size, bool king, bool duke);
    void initUpBtn();
    void colourButtons(int selected);
    void dealMessage(const GUILD::mGuildLogsList& page);
    void requestAfter(const GUILD::mGuildLogsList& page);
    void appendPage(const GUILD::mGuildLogsList& page);
    void dealUILogic(int filter);
    void createNologs();
    void refreshViews(bool keepRows);
    void updataTimeCellLabel(float dt);
    void startTicking();

    ButtonNormal* _buttons[guild_logs::kFilters] = {};
    TableViewPet* _list = nullptr;
    GuildLogManagerNode* _manager = nullptr;
    MessageRequest* _request = nullptr;
    std::vector<std::unique_ptr<GuildLogData>> _entries;
    int _filter = 0;
    int _inFlight = 0;
    int _received = 0;
    LogPull _pull;
    engine::Label* _empty = nullptr;
    LoadingSprite* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
    bool _king = false;
    bool _duke = false;
};
