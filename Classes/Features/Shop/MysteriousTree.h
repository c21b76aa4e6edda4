// MysteriousTree: the lottery tree window: three doors, the free-draw timer of the first, the draw confirmation and the draw itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"

namespace engine {
class Label;
}
class CommonDialog;
class ParticleButton;
namespace GUEST {
class mUserLottery;
}

/**
 * A door opens its confirmation: free (door 0 once the free time is past), paid with the row's
 * `paymode`, or, while its unlocking game function is locked and fewer than kUnlockDraws draws
 * of type 2 were made, the count still missing and no button. The first tap on the button
 * greys it and draws; a draw short of the price opens the go-to-shop prompt and spends
 * nothing, a paid one spends the price before it is sent. The answer is applied to the player
 * before the treasure hunt shows it; a draw on door 0 restarts the free time. A door whose
 * lottery type row is missing takes no taps. A draw never answered ends in the connection's
 * lost-connection handling. Main thread only.
 */
class MysteriousTree : public BaseWindow, public MessageRequestDelegate, public WinddowDelegate {
public:
    static constexpr const char* kSheet = "res/all/mysterytree_treasure.plist";
    static constexpr int kDoorCount = 3;
    static constexpr int kFreeLabelTag = 1250;
    static constexpr int kUnlockDraws = 10;
    static constexpr const char* kGuideNotice = "GUIDE_MYSTERIOUSTREE_BOTTOM";
    static constexpr int kTutorialStage = 110;
    static constexpr int kTutorialStep = 200010;

    /** Null when its layout fails. */
    static MysteriousTree* createWindow();

    /** A door's tap: the confirmation for door `index`. */
    void touchButton(ParticleButton* door);
    /** The free-draw label and its timer, refreshed; also the timer's one-second callback. */
    void updataTime(float dt);

    void windowCreateOver(BaseWindow* window) override;
    void finishMessage(MessageRequest* request) override;
    /** Never called: an unanswered draw is the connection's to handle. */
    void failMessage(MessageRequest* /*request*/) override {}
    void windowClose(BaseWindow* window) override;

    void onEnter() override;

    ParticleButton* getDoor(int index) const;
    engine::Label* getDoorName(int index) const;
    engine::Label* getFreeLabel() const;
    engine::Node* getTreeBackground() const { return _background; }
    CommonDialog* getChestDialog() const { return _chestDialog; }
    int getChosenDoor() const { return _chosenDoor; }
    MessageRequest* getDrawRequest() const { return _request; }

protected:
    MysteriousTree() = default;
    ~MysteriousTree() override;
    bool initWthWindow();

private:
    void createFree();
    void createChest(int index, bool free);
    void drawButton(BaseButton* button, int index, bool free);
    void requestData(int ltid, bool free);
    void dataOver(const GUEST::mUserLottery& results);
    void pointAt(const engine::Node* target);
    void guideDoor(engine::Ref* boxedIndex);

    std::vector<engine::Label*> _doorNames;
    std::vector<ParticleButton*> _doors;
    CommonDialog* _chestDialog = nullptr;
    engine::Node* _background = nullptr;
    int _chosenDoor = 0;
    MessageRequest* _request = nullptr;  // owned
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
