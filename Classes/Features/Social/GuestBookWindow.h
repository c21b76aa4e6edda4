// GuestBookWindow: what both guest-book windows share: the rows of the entries, the pull for a further page, the age refresh, the private-entry tooltip, the row menu and the failure text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Features/Social/GuestBookInfoData.h"
#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/MenuList.h"
#include "UI/TableViewPet.h"

class GuestCell;
class PromptBox;
namespace engine {
class EventListenerTouchOneByOne;
class Label;
}

/**
 * Holds the rows the list shows: the entries of the active list, plus a null slot (the loading
 * row) while a further page loads. One page request at a time; it is dropped with the window, so
 * no reply reaches a closed window. A failed page request is sent again, rebuilt from the same
 * fields, by a touch on the failure text. Main thread only.
 */
class GuestBookWindow : public BaseWindow,
                        public TableViewPetDelegate,
                        public TableViewPetDataSource,
                        public MenuListDelegate,
                        public MessageRequestDelegate,
                        public WinddowDelegate {
public:
    using Entries = std::vector<std::unique_ptr<GuestBookInfoData>>;
    static constexpr int kRowTag = 124;
    static constexpr int kNoRow = -10;
    static constexpr int kMenuZ = 20;
    static constexpr int kListZ = 10;
    static constexpr int kFailZ = 100;

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void menuListIndex(MenuList* list) override;
    void menuListCloseDelegate() override;
    void menuListClose() override;
    void failMessage(MessageRequest* request) override;

    /** The pull gesture's touch: where it began (world space), and its end. */
    bool pullBegan(const engine::Vec2& location);
    void pullEnded();
    /** The row's eye was pressed or released. */
    void eyePressed(GuestCell* row);
    void eyeReleased();
    /** Rebuilds the age text of the rows in view. */
    void refreshTimes(float dt);

    TableViewPet* getList() const { return _list; }
    const std::vector<GuestBookInfoData*>& getRows() const { return _rows; }
    int getSelectedRow() const { return _selectedRow; }
    bool isLoadingMore() const { return _loadingMore; }
    engine::Label* getEmptyNotice() const { return _emptyNotice; }
    engine::Node* getWaitIndicator() const { return _wait; }
    engine::Label* getRefreshHint() const { return _hint; }
    engine::Label* getFailText() const { return _failText; }
    MenuList* getMenu() const { return _menu; }
    PromptBox* getTooltip() const { return _tooltip; }
    MessageRequest* getPageRequest() const { return _pageRequest; }
    /** The row at that index in view, or null. */
    GuestCell* rowAt(ssize_t index) const;

protected:
    GuestBookWindow() = default;
    ~GuestBookWindow() override;

    /** Window preset 1 with that title, this window as its own delegate, the pull listener. */
    bool initGuestWindow(const std::string& titleKey);

    /** The list the rows come from, and whose book it is. */
    virtual Entries& activeEntries() = 0;
    virtual int ownerUid() const = 0;
    virtual int pageFilter() const = 0;
    /** Height of the list, and how far above the content's bottom it sits. */
    virtual float listHeight() const = 0;
    virtual float listBottom() const { return 0.f; }
    /** Whether a touched row of that entry opens the menu. */
    virtual bool opensMenu(const GuestBookInfoData& entry) const = 0;
    /** The menu's titles, already localized, for an entry whose writer is or is not a friend. */
    virtual std::vector<std::string> menuTitles(bool friendWriter) const;
    virtual bool greysMenu() const { return true; }
    virtual std::string tooltipKey() const = 0;
    /** An item beyond the shared ones (visit, detail, book or befriend) was chosen. */
    virtual void menuItemChosen(int item, GuestBookInfoData& entry) { (void)item, (void)entry; }
    /** Indices whose age is refreshed: every entry (false) or every row (true). */
    virtual bool refreshesEveryRow() const { return false; }

    void showWait();
    void removeWait();
    /** Asks for a page at that offset through the page slot, replacing what it held. */
    void sendPage(int offset);
    void dropPage();
    /** A page of these new entries arrived while a further page loaded: the loading row goes, the
     *  rows in view stay in view. */
    void finishFurtherPage(float addedHeight, bool anyAdded);
    /** The list of the active entries, made at its first use, reloaded and shown from its start. */
    void showList();
    void setEmptyNotice(bool shown);
    void startTimeRefresh();
    void stopTimeRefresh();
    void closeMenu();
    void removeHint();
    void syncRows();
    /** Undoes the highlight of the selected row and forgets it. */
    void clearSelection();
    void befriend(int puid);

    TableViewPet* _list = nullptr;
    std::vector<GuestBookInfoData*> _rows;
    int _selectedRow = kNoRow;
    bool _menuJustClosed = false;
    bool _loadingMore = false;
    bool _touchInside = false;
    engine::Vec2 _touchStart;
    bool _refreshing = false;
    engine::Node* _wait = nullptr;
    engine::Label* _emptyNotice = nullptr;
    engine::Label* _hint = nullptr;
    engine::Label* _failText = nullptr;
    MenuList* _menu = nullptr;
    PromptBox* _tooltip = nullptr;
    MessageRequest* _pageRequest = nullptr;
    int _pageOffset = 0;
    int _pageFilterSent = 0;
};

namespace guest_book {

/** A request sent with that delegate and reply id, in that reply's line (the replies name no
 *  book); owned by the caller. */
MessageRequest* send(MessageRequestDelegate* delegate, CMessage* frame, int replyId);
/** Forgets the request without calling it again; safe inside its own reply. */
void drop(MessageRequest*& request);

}  // namespace guest_book
