// ChooseBadgeUi: the small window in which a kingdom's badge is picked from the badge classes its level allows.
#pragma once

#include "UI/BaseWindow.h"

#include <string>
#include <vector>

class ScrollViewPet;

/**
 * Lists the badge table's rows by the classes of GLOBAL_GUILD_BADGE_CLASS (at most five; fewer
 * when the value holds fewer). A class above the kingdom's level is grey and only tells the
 * level it needs; a coloured badge is posted as "savePhoto" with its icon text and the window
 * closes. The caller shows it with addAtSceneCenter(true, true). Main thread only.
 */
class ChooseBadgeUi : public BaseWindow {
public:
    static constexpr int kClasses = 5;
    static constexpr const char* kListName = "badgeList";

    /** A new autoreleased window for a kingdom of `level`, or null. */
    static ChooseBadgeUi* createChooseUi(int level);

    /** The handler of every badge button. */
    void eachBtnCallBack(engine::Ref* sender);

    int getLevel() const { return _level; }
    /** The scroll view; its container holds the sections, named "section0" (junior) onward. */
    ScrollViewPet* getList() const { return _list; }

protected:
    ChooseBadgeUi() = default;

private:
    bool initChooseUi(int level);
    engine::Node* createEachBadge(const std::string& title, const std::vector<std::string>& icons, const std::string& levelText,
                                  bool locked, int requiredLevel);

    int _level = 0;
    ScrollViewPet* _list = nullptr;
};
