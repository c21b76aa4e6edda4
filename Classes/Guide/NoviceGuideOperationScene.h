// NoviceGuideOperationScene: the town layer while the account is in the tutorial: its cues, its held airship and figures, and the hooks that report the script's steps.
#pragma once

#include <memory>
#include <string>

#include "Features/Profile/ChangeUserNameDialog.h"
#include "Scene/Town/OperationLayer.h"

namespace engine {
class Node;
class Ref;
}

/**
 * Every behaviour of the town layer is kept; the dialogue, display-hand and arrow hooks are
 * replaced, the chapter, building and cloud-tip hooks run the town's own version first. Each
 * hook reports the step the tutorial script waits for; a cue whose target is missing (no
 * building of the type, no tip window, no airship) does nothing. Observers are removed and the
 * hand dismissed when the layer goes. Main thread only.
 */
class NoviceGuideOperationScene : public OperationLayer, public ChangeUserNameDelegate {
public:
    ENGINE_CREATE_FUNC(NoviceGuideOperationScene)

    static constexpr const char* kAirshipFile = "res/all/ccbi/tutorialShip.ccbi";
    static constexpr float kScriptDelay = 0.1f;

    bool init() override;
    void onEnterTransitionDidFinish() override;

    /** Builds the tutorial script and runs its step when the machine stands at its start. */
    void runScript(float dt);

    // ---- cue handlers ----
    void novicePockerAction(engine::Ref* sender);
    void showChoosePet(engine::Ref* sender);
    void showPockerButton(engine::Ref* sender);
    void showOperationUiWindows(engine::Ref* sender);
    void showChangeUserName(engine::Ref* sender);
    void showPetAction(engine::Ref* sender);
    void mapChooseBuild(engine::Ref* sender);
    void cancelChooseBuild(engine::Ref* sender);
    void airshipTakeOffAction(engine::Ref* sender);
    void eventEnd(engine::Ref* sender);
    /** The airship's timeline end: "fly" releases the held figures. */
    void onCompletedEvent(engine::Node* root, const std::string& name);

    // ---- town hooks ----
    void unlockChapter(int cpid) override;
    void createDiglog(int id) override;
    void endDig(engine::Ref* sender, int id) override;
    void addCloudArrow(engine::Ref* sender) override;
    void addExploreArrow(engine::Ref* sender) override;
    void newBuild(engine::Ref* sender) override;
    void newBuildConfirmNoti(engine::Ref* sender) override;
    void addCloudTips(int cpid, const engine::Vec2& position) override;
    void createArrowUiButton(engine::Ref* sender) override;
    void changeNameOkDelagate() override {}
    /** The dialogues' text: the captured pet's and the player's names put in. */
    std::string sayStringCall(int id, int line, const std::string& text) const;

    int getCloudTarget() const { return _cloudTarget; }
    engine::Node* getAirship() const { return _airship; }
    int getFlyingIconKind() const { return _flyingIconKind; }

protected:
    NoviceGuideOperationScene() = default;
    ~NoviceGuideOperationScene() override;

private:
    static constexpr int kTutorialState = 9;
    /** The boxed integer of a cue, 0 for anything else. */
    static int argOf(engine::Ref* sender);
    /** The account's new-user stage, 0 without an account. */
    static int stage();

    void addAirship();
    /** The player panel, its level and its name shown. */
    void showPlayerPanel();
    /** Uncovers the display as far as the stage has come. */
    void uncoverDisplay(int stage);
    void report(int step) const;
    void scrollToTile(int x, int y);
    /** The flying icon's landing on its button, 0.3 s before its report. */
    void iconLanded(int kind);

    int _cloudTarget = 0;
    engine::Node* _airship = nullptr;  // retained; a child of the tile map
    int _flyingIconKind = 0;
    // The dialogues live on the running scene and may outlast the layer: their callbacks reach it through this.
    std::shared_ptr<NoviceGuideOperationScene*> _self = std::make_shared<NoviceGuideOperationScene*>(this);
};
