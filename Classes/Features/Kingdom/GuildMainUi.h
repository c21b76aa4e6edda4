// GuildMainUi: the kingdom window of a player without a kingdom, whose home, join, create and preview pages are shown and hidden in place.
#pragma once

#include "UI/BaseWindow.h"

#include <string>

namespace GUILD {
class mGuildInfoList_guildInfo;
}

/**
 * Tag 201. The join and create pages are built once and then only shown and hidden, so what
 * they loaded survives; the preview is built for each kingdom and removed by back. The static
 * pointer names the open window for the kingdom list. Main thread only.
 */
class GuildMainUi : public BaseWindow {
public:
    static constexpr int kTag = 201;
    static constexpr const char* kName = "GuildMainUi";
    static constexpr const char* kBackButtonName = "backBtn";

    /** A new autoreleased window on its home page, or null; the caller shows it with addAtSceneCenter(true, true). */
    static GuildMainUi* createGuildUi();
    /** The open window, or null. */
    static GuildMainUi* getInstance() { return m_myInstance; }
    /** The localized text of a join type (0 open, 1 approval, 2 closed); empty for any other value. */
    static std::string getShowJoinType(int type);

    /** Opens the preview of that kingdom over the list; nothing while a preview is open. */
    void changeToGuildInfoUi(const GUILD::mGuildInfoList_guildInfo* info);

    // Button handlers, run when a touch ends on their button.
    void leftBtnCallBack();
    void rightBtnCallBack();
    void backButtonCallback();
    void rightTipBtnCallBack();

    engine::Node* getHomePage() const { return _home; }
    engine::Node* getJoinPage() const { return _join; }
    engine::Node* getCreatePage() const { return _create; }
    engine::Node* getPreviewPage() const { return _preview; }

protected:
    GuildMainUi();
    ~GuildMainUi() override;

private:
    bool initGuildUi();
    void initDownBtnAndText();
    void initRightTipBtn();
    void initShowImage();
    void initBackBtn(bool visible);
    void setTitleKey(const char* key);

    static GuildMainUi* m_myInstance;

    engine::Node* _home = nullptr;
    engine::Node* _join = nullptr;
    engine::Node* _create = nullptr;
    engine::Node* _preview = nullptr;
};
