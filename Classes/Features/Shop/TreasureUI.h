// TreasureUI: the treasure hunt after a lottery draw: the runner collects one chest per result along a scrolling strip, then the results are revealed in a grid with try-again and OK.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"

#include "user_guestbook.pb.h"

namespace engine {
class Label;
class LayerColor;
}
class BaseButton;
class ButtonNormal;
class ButtonWithResTopright;
class CommonDialog;
class PromptBox;

/**
 * Lengths of the run are strip units (the strip is drawn scaled by content height / strip
 * height); every move lasts kSecondsPerUnit per unit. Chests sit under keys 0 to 100 (their x
 * as a share of the strip), a later chest replacing an earlier one of the same key; the runner
 * takes them smallest key first. Up to kSlots results are revealed, kRevealDelay s apart; with
 * none the try-again and OK buttons show at once. Every build of the content counts one draw
 * of its door. A try-again short of the price opens the go-to-shop prompt and spends nothing;
 * otherwise it spends the price, restarts the free time when the lottery type id is 0, draws,
 * and runs again with the answer. A layout without the strip's art fails. Main thread only.
 */
class TreasureUI : public BaseWindow, public MessageRequestDelegate {
public:
    static constexpr const char* kName = "ExploreWindow";
    static constexpr float kSecondsPerUnit = 0.0025f;
    static constexpr int kSlots = 15;
    static constexpr int kColumns = 5;
    static constexpr float kRevealDelay = 0.1f;
    static constexpr int kTutorialStage = 110;
    static constexpr int kAfterStage = 111;
    static constexpr int kTutorialStep = 200030;

    /** Null when the layout fails. */
    static TreasureUI* create(int resultCount, const std::string& title, int door);

    virtual int getIndx() const { return _ltid; }
    virtual void setIndx(int ltid) { _ltid = ltid; }
    virtual int getSettag() const { return _door; }
    virtual void setSettag(int door) { _door = door; }
    virtual const GUEST::mUserLottery& getUserlottery() const { return _results; }
    virtual void setUserlottery(const GUEST::mUserLottery& results) { _results = results; }
    void finishMessage(MessageRequest* request) override;
    /** Never called: an unanswered draw is the connection's to handle. */
    void failMessage(MessageRequest* /*request*/) override {}

    int getResultCount() const { return _resultCount; }
    engine::Node* getStrip() const { return _strip; }
    engine::Node* getContainer() const { return _container; }
    engine::Node* getRunner() const { return _runner; }
    /** The strip's width W and the count of its background pieces. */
    float getStripWidth() const { return _stripWidth; }
    int getPieceCount() const { return _pieces; }
    float getStartOffset() const { return _startOffset; }
    const std::map<int, engine::Node*>& getChests() const { return _chests; }
    engine::Node* getCounterChest() const { return _counterChest; }
    engine::Label* getCounterLabel() const { return _counterLabel; }
    int getCollected() const { return _collected; }
    bool isFinished() const { return _finished; }
    engine::Node* getDimLayer() const { return _dim; }
    const std::vector<BaseButton*>& getItemButtons() const { return _items; }
    int getOpenedCount() const { return _opened; }
    ButtonWithResTopright* getTryAgainButton() const { return _tryAgain; }
    ButtonNormal* getOkButton() const { return _ok; }
    CommonDialog* getTryAgainDialog() const { return _tryAgainDialog; }
    PromptBox* getPromptBox() const { return _prompt; }
    MessageRequest* getDrawRequest() const { return _request; }

protected:
    TreasureUI() = default;
    ~TreasureUI() override;
    bool initContent(int door);

private:
    bool buildStrip(int door);
    void initChest();
    void initLeftInfo();
    void doMove();
    void moveRunner(float x, int chestKey);
    void scrollStrip(float scrolled, int chestKey);
    void moved(int chestKey);
    void playAction(int key);
    void openChest();
    /** Null (and no slot) when the button cannot be made. */
    BaseButton* createItemButton(int position, const engine::Vec2& at);
    void openChestAction();
    void showChoiceButtons();
    void touchTryAgain();
    void tryAgainButton(CommonDialog* dialog);
    void holdTryAgainDialog(CommonDialog* dialog);
    void showPrompt(BaseButton* slot);
    void removePrompt();
    void removeCoent();
    void burst(const engine::Vec2& at);
    /** `fn` run only while this window lives. */
    std::function<void()> guarded(std::function<void()> fn) const;

    GUEST::mUserLottery _results;
    int _ltid = 0;
    int _door = 0;
    int _resultCount = 0;
    engine::Size _size;
    engine::Node* _strip = nullptr;
    engine::Node* _container = nullptr;
    engine::Node* _runner = nullptr;
    float _stripWidth = 0;
    int _pieces = 0;
    float _viewWidth = 0;
    float _startOffset = 0;
    float _runnerX = 0;
    float _scrolled = 0;
    bool _finished = false;
    std::map<int, engine::Node*> _chests;
    engine::Node* _counterChest = nullptr;
    engine::Label* _counterLabel = nullptr;
    float _counterScale = 1;
    int _collected = 0;
    engine::Node* _dim = nullptr;
    engine::Label* _title = nullptr;
    std::vector<BaseButton*> _items;
    std::vector<bool> _isPetCard;
    int _opened = 0;
    ButtonWithResTopright* _tryAgain = nullptr;
    ButtonNormal* _ok = nullptr;
    CommonDialog* _tryAgainDialog = nullptr;  // retained while the draw waits
    PromptBox* _prompt = nullptr;          // retained while shown
    MessageRequest* _request = nullptr;  // owned
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
