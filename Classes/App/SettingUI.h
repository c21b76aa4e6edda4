// SettingUI and MainSettingUi: the settings window with its one tab: music, effects, support desk, about, language and invitation code.
#pragma once

#include <string>

#include "UI/BaseWindow.h"
#include "UI/TableUi.h"
#include "engine/scene/Node.h"

class ButtonNormal;

/**
 * The settings page. Every switch is stored at once (the settings table in the writable
 * folder); the page keeps no state of its own. Missing frames or texts leave their part out.
 */
class MainSettingUi : public engine::Node {
public:
    static constexpr const char* kFeedBackName = "FeedBack";
    static constexpr const char* kHelpName = "Help";
    static constexpr const char* kAboutName = "About";
    static constexpr const char* kLanguagePanelName = "languagePanel";
    static constexpr const char* kLanguageIconName = "languageIcon";
    static constexpr const char* kInvitePanelName = "invitePanel";
    static constexpr const char* kCodeLabelName = "inviteCode";
    static constexpr const char* kChangeName = "change";
    static constexpr const char* kShareName = "share";
    static constexpr const char* kRewardsName = "rewards";
    static constexpr const char* kScrollName = "scroll";
    static constexpr const char* kSeparatorName = "separator";
    static constexpr int kHiddenInviteTask = 9410;

    static MainSettingUi* createUi(const engine::Size& size);
    /** An empty panel of the panel size and colour. */
    static engine::Node* createWindowNode();

    ButtonNormal* getMusicButton() const { return _music; }
    ButtonNormal* getEffectButton() const { return _effect; }

    /** The release handlers, by button name. */
    void musicTouch();
    void effectTouch();
    void lowerButtonTouch(const std::string& name);
    void shareTouch();

protected:
    MainSettingUi() = default;
    bool initUi(const engine::Size& size);
    void InitMusicAndEffectBtn(bool music, bool effect);
    void InitInvatalLine();
    void InitDownThreeButton();
    void InitItemScrollView();
    engine::Node* InitLanguageNode();
    engine::Node* InitInvitaCode(const std::string& code);

private:
    ButtonNormal* _music = nullptr;
    ButtonNormal* _effect = nullptr;
};

/** The settings window: the middle window preset with a one-tab bar. */
class SettingUI : public BaseWindow, public TableDelegate {
public:
    static constexpr const char* kPageName = "showNode";
    static constexpr float kBarAboveTop = 11.f;

    static SettingUI* create();
    bool InitUI();
    void InitTableUI(const std::vector<std::string>& titles, float scale);
    void tableIndex(TableUi* bar) override;

protected:
    SettingUI() = default;
    void addPage();
};
