// LoveMainUi: the love-house window whose three pages (pet choice, partner choice, hatching) replace each other.
#pragma once

#include "UI/BaseWindow.h"

class ZQMyPetBreedInfo;
class ZQUserBuilding;

/**
 * The pages are children of the content layer found by name; page 1 stays hidden under page 2
 * and keeps its selection. `m_instance` names the newest open love window, through which the
 * pages switch; a window clears it only when it names that window. A page that cannot be built
 * is not added and the window stays without it. Main thread only.
 */
class LoveMainUi : public BaseWindow {
public:
    static constexpr const char* kName = "LoveMainUi";
    static constexpr const char* kFirstName = "firstNode";
    static constexpr const char* kSecondName = "secondNode";
    static constexpr const char* kThirdName = "thirdNode";
    static constexpr const char* kBackName = "backBtn";
    static LoveMainUi* m_instance;

    /** A new autoreleased window on `page` (1 with the love house, 3 without), not yet shown; null when
     *  the window cannot be set up. */
    static LoveMainUi* createLoveUiByPage(int page, ZQUserBuilding* building);

    /** Switches to `page`; the page already shown changes nothing. False only for page 2 without a pet. */
    bool updateUi(int page, ZQMyPetBreedInfo* pet);
    /** Makes the back button on first use, else shows or hides it. */
    void initBackBtn(bool visible);
    /** From page 2 back to page 1 as it was left. */
    void backButtonCallback(engine::Ref* sender);

    int getPage() const { return _page; }
    ZQUserBuilding* getBuilding() const { return _building; }

protected:
    LoveMainUi();
    ~LoveMainUi() override;
    bool initCreateUi(int page, ZQUserBuilding* building);

private:
    void addPage(engine::Node* page, const char* name);
    void removePage(const char* name);

    int _page = 1;
    ZQUserBuilding* _building = nullptr;  // not owned: the town keeps the record while the window is open
};
