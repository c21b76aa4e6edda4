// VipUi: the VIP window: one sliding page of privileges per VIP level, and the way to the shop or the gem tree's upgrade.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "UI/BaseWindow.h"

class ButtonNormal;

/**
 * The privileges are read once when the window is built. Arrows turn the pages with a 0.5 s
 * slide and are ignored while one runs. The action button shows only when asked and never
 * for a player at the highest VIP level. Main thread only.
 */
class VipUi : public BaseWindow {
public:
    static constexpr const char* kName = "VipUi";
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kGemTreeType = 2034;

    /** Level -1 is the player's own; a new autoreleased window, not yet shown; null when it cannot be set up. */
    static VipUi* createVipUi(int level, bool showButton, bool flag);

    /** The arrow's release: the next or previous page. */
    void btnCallBack(engine::Ref* sender);
    /** The action button's release: the shop at level 0, else the gem tree's upgrade. */
    void touchButton(engine::Ref* sender);

    int getLevel() const { return _level; }
    int getPage() const { return _page; }
    int getLevelCount() const { return _levelCount; }
    bool isSliding() const { return _sliding; }
    const std::map<int, std::vector<std::string>>& getPrivileges() const { return _privileges; }
    ButtonNormal* getLeftArrow() const { return _left; }
    ButtonNormal* getRightArrow() const { return _right; }
    ButtonNormal* getActionButton() const { return _action; }
    engine::Node* getBottomPanel() const { return _bottom; }
    /** The page on show ("firstNode" in "mainNode"), or null. */
    engine::Node* getShownPage() const;

protected:
    VipUi() = default;
    ~VipUi() override = default;

private:
    bool initmySelf(int level, bool showButton);
    void readPrivileges();
    void createRoleFigure();
    bool initMainNode();
    void initMainShowVipData();
    engine::Node* createShowNode(int level);
    engine::Node* createTextLb(const std::string& text);
    bool initdownNode();
    void doLeftOrRightAction(engine::Node* oldPage, engine::Node* newPage, int d);
    void actionOverDoThing(engine::Node* oldPage);

    int _level = -1;
    int _page = 1;
    int _levelCount = 0;
    std::map<int, std::vector<std::string>> _privileges;
    bool _showButton = false;
    bool _sliding = false;
    engine::Node* _main = nullptr;
    engine::Node* _pages = nullptr;
    engine::Node* _bottom = nullptr;
    ButtonNormal* _left = nullptr;
    ButtonNormal* _right = nullptr;
    ButtonNormal* _action = nullptr;
};
