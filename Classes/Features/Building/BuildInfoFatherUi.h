// BuildInfoFatherUi: the shared frame of every building information and upgrade window, with its rows, pet grid and upgrade button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"

namespace engine {
class Texture2D;
}
class ButtonWithResTopright;
class ZQUserBuilding;

/** The kind of a value row: a value of a maximum, or a value with an increase towards a maximum;
 *  any other value draws the title and the icon only. */
enum ProgrType : int {
    ProgrTypeOfMax = 0,
    ProgrTypeIncrease = 1,
};

/** Releases a record handed out at count 1 (the building manager's new records). */
struct RefReleaser {
    void operator()(engine::Ref* ref) const;
};
using OwnedUserBuilding = std::unique_ptr<ZQUserBuilding, RefReleaser>;

/**
 * The building is not owned: the town keeps it while the window is open. The window never talks
 * to the server: a confirmed upgrade posts "build_upgrade" (or, for a window tagged 2034, opened
 * from the VIP window, "Building_Upgrade_ForBdid" with the bdid boxed) and the town sends it. It
 * observes "ADD_BUILD_UPGRADE_ARROWS2" for its whole life. Every missing person, scene file, row,
 * record or pet leaves that part of the window out. A row whose divisor is 0 or less shows an
 * empty fill. Creators return autoreleased windows. Main thread only.
 */
class BuildInfoFatherUi : public BaseWindow, public DialogDelegate {
public:
    static constexpr int kVipTag = 2034;
    static constexpr int kGuideStep = 20002;
    static constexpr const char* kUpgradeButtonName = "upgrade";
    static constexpr const char* kBuyDialogName = "buyThing";
    static constexpr const char* kFigureName = "image";
    static constexpr const char* kTipsPanelName = "downTips";
    static constexpr const char* kTipsTextName = "tipsText";
    static constexpr const char* kTurfName = "turf";
    static constexpr const char* kMiddleImageName = "buildImage";
    static constexpr const char* kMiddleTextName = "middleText";
    static constexpr const char* kClockName = "clock";
    static constexpr const char* kBuildTimeName = "buildTime";
    static constexpr const char* kRowTitleName = "myTitle";
    static constexpr const char* kRowNumberName = "foodShowNum";
    static constexpr const char* kRowBarName = "foodProgress";
    static constexpr const char* kRowValueName = "myValue";
    static constexpr const char* kRowIncreaseName = "myIncrease";
    static constexpr const char* kRowIconName = "myIcon";
    static constexpr const char* kPetGridName = "petGrid";
    static constexpr const char* kColumnViewName = "columnView";
    static constexpr const char* kFirstRowName = "firstRow";
    static constexpr const char* kUpgradeIntroName = "upgradeIntro";
    static constexpr const char* kArrowsNotification = "ADD_BUILD_UPGRADE_ARROWS2";

    /** The bare window with the building stored; no layout. */
    static BuildInfoFatherUi* createUi(ZQUserBuilding* building);
    /** The window after initMyself; null when that fails. */
    static BuildInfoFatherUi* createNormalUi(ZQUserBuilding* building);

    void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) override;
    /** The buy dialog bought the shortfall: the upgrade goes ahead and both windows close. */
    void GemsBuyBtnClick(CommonDialog* dialog) override;
    /** Reports the guide step when the task guide is about this building. */
    void onEnter() override;

    // --- building blocks ---------------------------------------------------------------
    /** The window frame with the title and the close button, then the main panel. */
    void initFather(const std::string& title);
    /** The shadowed panel on the right of the content, once. */
    void initMainNode(const engine::Size& size);
    /** "name (level text n)", the bare name for the people house, empty without a building. */
    std::string getWindowTitle() const;
    std::string getWindowTitle(const char* levelKey) const;
    /** The keeper figure on the left and its tip text. */
    void initLeftRole();
    /** The bottom tip panel showing the text of `key` (a text that is no key as it is). */
    void initdownTips(const std::string& key);
    /** Stores the building, the frame titled with the next level and the figure. */
    bool initMyself(ZQUserBuilding* building);
    /** The turf, the building's scene file and a text on the main panel; nothing without the
     *  panel or for a name without "ccbi". */
    void initImageMiddleUi(const std::string& sceneFile, const std::string& text, ZQUserBuilding* building,
                           bool runIdle = true);
    /** The upgrade button with its price, build time and academy tint; false without the panel. */
    bool initButton(int price, const std::string& icon, bool affordable, int buildTime);
    /** The button for the building's next level; false without one. */
    bool initNextLevelButton();
    engine::Node* createUsingNode(const std::string& title, const std::string& icon, int type, int a, int b, int c);
    /** Rewrites a value-of-maximum row; nothing without its title. */
    void updateUsingNodeNumber(int current, int maximum, engine::Node* row);
    engine::Node* createEachTimeNode(const std::string& title, int value, const std::string& unit,
                                     const std::string& icon);
    /** The cards of the housed (home) or working pets that are still owned; `count` gets their number. */
    engine::Node* createPetShowNode(int& count, bool home);

    // --- variants --------------------------------------------------------------------
    bool initImageInfoUi();
    bool initPeopleHouseInfoUi();
    bool initGemTreeInfoUi();
    bool initHeartTreeInfoUi();
    bool initPetBieshuInfoUi();
    bool initImageUpgradeUi();
    bool initGemTreeUpgradeui();
    bool initHeartTreeUpgradeUi();
    bool initPeopleHouseUpgradeUi();

    // --- handlers ----------------------------------------------------------------------
    void downBtnCallBack(engine::Ref* sender);
    void showUpgradeArrow(engine::Ref* sender);

    engine::Node* getMainNode() const { return mainNode; }
    ButtonWithResTopright* getUpgradeButton() const { return upgradeButton; }
    ZQUserBuilding* getBuilding() const { return building; }
    const std::string& getTipText() const { return tipText; }
    engine::Texture2D* getVillaPetTexture() const { return villaPetTexture; }

    /** The fill a / b, 0 for a divisor of 0 or less. */
    static float fill(int a, int b);
    /** "first (second):" cut to its 258-byte buffer. */
    static std::string titleWithPart(const std::string& first, const std::string& second);

protected:
    BuildInfoFatherUi();
    ~BuildInfoFatherUi() override;

    /** Puts a column into a vertical view of `viewSize` at `at` on the main panel, its top in
     *  view; a column lower than the view does not scroll. */
    void addColumnView(engine::Node* column, const engine::Size& viewSize, const engine::Vec2& at);
    /** Stacks the blocks from the bottom up into a column `width` wide, `gap` apart (centred
     *  blocks in the middle, the others at the left). */
    struct Block {
        engine::Node* node;
        bool centred;
        float gapBelow;
    };
    static engine::Node* stackColumn(const std::vector<Block>& bottomUp, float width);
    /** The blocks stacked 15 apart in a column 400 wide, in a view of 405 x 320 at 20 from the
     *  panel's left and bottom; the column is returned. */
    engine::Node* addPanelColumn(const std::vector<Block>& bottomUp);
    /** A row on the main panel at `left` and `top` (20 by default) from its left and top. */
    void addFirstRow(engine::Node* row, float left = 20.f, float top = 20.f);
    /** The upgrade intro of the building type under `above`, 15 below it, centred on the panel. */
    void addUpgradeIntro(const std::string& key, const engine::Node* above);
    /** A label in the language's font, wrapped at `width` (0 none). */
    static engine::Label* makeLabel(const std::string& text, int size, const engine::Color3B& color,
                                    float width = 0.f);
    bool initTreeInfoUi(const char* levelKey, const char* rowKey, const char* icon);
    bool initTreeUpgradeUi(const char* rowKey, const char* icon);

    engine::Node* mainNode = nullptr;
    ButtonWithResTopright* upgradeButton = nullptr;
    ZQUserBuilding* building = nullptr;
    std::string tipText;
    /** Retained while held, so that removing it from the cache never reads a freed texture. */
    engine::Texture2D* villaPetTexture = nullptr;
};
