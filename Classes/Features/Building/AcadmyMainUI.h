// AcadmyMainUI: the academy's full-screen window: the keeper, one button per root research category, the queue pull-down and the keeper's line.
#pragma once

#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"

class ButtonNormal;
class ZQResearchType;

/**
 * Opens a category's research list window on a category press, with itself as that window's
 * delegate. `m_myInstance` names the newest open academy window; a window clears it only when
 * it names that window. A research, person or building a lookup does not find leaves that part
 * out. Main thread only.
 */
class AcadmyMainUI : public BaseWindow, public WinddowDelegate {
public:
    static constexpr const char* kName = "AcadmyMainUI";
    static constexpr const char* kFaceName = "image";
    static constexpr const char* kTipPanelName = "tipPanel";
    static constexpr const char* kTipLabelName = "tipLabel";
    static AcadmyMainUI* m_myInstance;

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static AcadmyMainUI* create(int riid);
    int getRiid() const { return _riid; }

    /** In 0.1 s, opens the list window of the root category of `riid` with it preselected;
     *  nothing when the player has no record of it. */
    void autoPropsUi(int riid);
    int getAutoRiid() const { return _autoRiid; }

    /** Rebuilds the queue pull-down; the sender is not used. */
    void InitPullMenu(engine::Ref* sender);
    /** The pull-down and the category badges, again. */
    void updateAcadmyMainShow();
    /** A list window closed: categories with a running research turn green. */
    void windowClose(BaseWindow* window) override;

    /** The category button of that root rtid, or null. */
    ButtonNormal* getButtonNormalForRtid(int rtid) const;
    const std::vector<ButtonNormal*>& getCategoryButtons() const { return _buttons; }
    const std::string& getTipText() const { return _tipText; }

    void onEnter() override;

protected:
    AcadmyMainUI();
    ~AcadmyMainUI() override;
    bool Init();

private:
    void InitLeftShowRole();
    void InitBottomTipShow();
    void InitButton();
    void updateButtonNumber();
    void changeButtonColor();
    void buttonCalllback(engine::Ref* button);
    void autoButtonCalllback(engine::Ref* button, int riid);
    void openList(int rtid, int riid);
    void pullmenuCallback(engine::Ref* sender, TouchType type);
    void operPropsUi(float dt);
    void arrowAcademyType(engine::Ref* riid);
    void showClassifyArrow(engine::Ref* riid);
    void runEntryHooks();
    /** The category node of the root of the research `riid` the player has, or null. */
    engine::Node* rootNodeOf(int riid) const;

    int _riid = 0;
    int _autoRiid = 0;
    std::vector<ZQResearchType*> _roots;
    std::string _tipText;
    std::vector<ButtonNormal*> _buttons;
};
