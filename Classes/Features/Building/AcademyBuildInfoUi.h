// AcademyBuildInfoUi and UpgradeBuildInfoUi: the academy's information window and its upgrade window listing what the next level unlocks.
#pragma once

#include <vector>

#include "Features/Building/BuildInfoFatherUi.h"

class PromptBox;
class ZQResearchLevel;

/** The plain picture window of the academy, its scene file standing still. */
class AcademyBuildInfoUi : public BuildInfoFatherUi {
public:
    /** Always built. */
    static AcademyBuildInfoUi* createUi(ZQUserBuilding* building);
    void initMySelf(ZQUserBuilding* target);
    void initMainShow();

protected:
    AcademyBuildInfoUi() = default;
    ~AcademyBuildInfoUi() override = default;
};

/**
 * The upgrade button, the friend-limit row and one cell per building or item the next academy
 * level unlocks with the number of research levels it opens. Holding a cell shows a bubble with
 * its name over the running scene; the window holds the bubble until the touch ends and takes
 * it away when it is destroyed first.
 */
class UpgradeBuildInfoUi : public BuildInfoFatherUi {
public:
    static constexpr float kCellW = 82.f;
    static constexpr float kCellH = 72.f;
    static constexpr float kCellGap = 12.f;
    static constexpr int kCellsARow = 4;
    static constexpr const char* kCellGridName = "unlockGrid";
    static constexpr const char* kCellPictureName = "cellPicture";
    static constexpr const char* kCellCountName = "cellCount";
    static constexpr const char* kUnlockTitleName = "unlockTitle";
    static constexpr const char* kFriendsRowName = "friendsRow";

    /** Null without a next level. */
    static UpgradeBuildInfoUi* createAcademyUpgradeUi(ZQUserBuilding* building);

    bool initUnlock(ZQUserBuilding* target);
    void initUnlockShow(const std::vector<ZQResearchLevel*>& rows);
    engine::Node* createEachCell(const std::string& picture, const std::string& name, int count);

    PromptBox* getPromptBox() const { return promptBox; }

protected:
    UpgradeBuildInfoUi() = default;
    ~UpgradeBuildInfoUi() override;

private:
    engine::Node* createFriendsRow() const;
    void closePromptBox();

    PromptBox* promptBox = nullptr;
    int nextAcademyLevel = 0;
};
