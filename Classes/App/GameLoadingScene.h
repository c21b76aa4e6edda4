// GameLoadingScene: the loading scene between the logo and the game: bar, tips, the login logics' lines and the entry into the game.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <atomic>
#include <string>
#include <vector>

class GameLoadingLogic;
class GameServerLoadingLogic;
namespace engine {
class Label;
class LoadingBar;
class Ref;
class Scale9Sprite;
class Sprite;
}

/**
 * Starts the login logic on a short-lived worker, reads the progress lines of both loading
 * logics ("LOG", "SUC", "ERROR" and fields cut at '<', '$' and '>'), moves the bar 0.5 per
 * frame towards the reported percentage, hands over to the game-server logic at the first
 * SUC line and enters the game at 100. The first ERROR line freezes the scene behind its
 * dialog. Main thread only, except the worker's own step.
 */
class GameLoadingScene : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(GameLoadingScene)

    static constexpr int kBackgroundTag = 1;
    static constexpr float kBarStep = 0.5f;
    static constexpr const char* kBackground = "res/all/loading_backgroud.jpg";
    static constexpr const char* kTipsFile = "res/sc/loadingTips.sc";

    /** A new autoreleased scene holding one new layer of this class. */
    static engine::Scene* scene();

    bool init() override;
    void onEnter() override;
    void onExitTransitionDidStart() override;

    /** Schedules the worker after 0.5 s and the bar step every frame. */
    void startLoading();
    void startLogic(float dt);
    /** The line handler of both loading logics. */
    void gameLoadingLogicCallback(const std::string& line);
    void updateLoadingBar(float dt);
    void loadingSound(float dt);

    void downXAPK(engine::Node* node, engine::Ref* data);
    void downXAPK_SUC(engine::Node* node, engine::Ref* data);
    /** The store channel's access token ("accessToken" in data). */
    void channelLogin_Call(engine::Node* node, engine::Ref* data);
    /** The channel login server's answer: Base64 of a JSON object with "state". */
    void httpLogin(const std::string& body, int status);

    /** A weighted random tip in the current language; empty when there is none. */
    static std::string getLoadingTip();
    /** The index a draw r (0 to 9) picks from these weights; 0 when none is picked. */
    static std::size_t pickTip(const std::vector<int>& weights, int r);
    /** The tip of building, with the base tip as fallback. */
    std::string tipText() const;

    GameLoadingLogic* getLoginLogic() const { return _loginLogic.load(); }
    GameServerLoadingLogic* getGameServerLogic() const { return _gameServerLogic; }
    float getTargetPercent() const { return _targetPercent; }
    bool getLoadingDone() const { return _loadingDone; }
    bool getErrorShown() const { return _errorShown; }
    bool getLoadingStarted() const { return _loadingStarted; }
    engine::LoadingBar* getLoadingBar() const { return _bar; }
    engine::Label* getProgressLabel() const { return _progressLabel; }
    engine::Label* getTipLabel() const { return _tipLabel; }
    engine::Node* getTipPanel() const { return _panel; }
    engine::Sprite* getLogoBacking() const { return _logoBack; }
    engine::Sprite* getLogo() const { return _logo; }

protected:
    GameLoadingScene() = default;
    ~GameLoadingScene() override;

private:
    void gameLoadingLogic();
    void gameLoginLogic();
    void gotoOperationScene();
    void runOperationScene(float dt);
    void rebuildLabels(const std::string& progress, const std::string& tip);
    void placeLogo();
    void showRestartDialog(const std::string& title, const std::string& content, const std::string& button,
                           const std::string& extra);

    std::atomic<GameLoadingLogic*> _loginLogic{nullptr};
    GameServerLoadingLogic* _gameServerLogic = nullptr;
    float _targetPercent = 0.f;
    bool _switchPending = false;
    bool _loadingDone = false;
    bool _errorShown = false;
    bool _noLanguageChosen = false;
    bool _loadingStarted = false;
    engine::Scene* _nextScene = nullptr;

    engine::Sprite* _background = nullptr;
    engine::Node* _panel = nullptr;
    engine::LoadingBar* _bar = nullptr;
    engine::Label* _progressLabel = nullptr;
    engine::Label* _tipLabel = nullptr;
    engine::Sprite* _logoBack = nullptr;
    engine::Sprite* _logo = nullptr;
    engine::Vec2 _progressPos;
    engine::Vec2 _tipPos;
};
