// DownLoadUi: the first-visit invitation window that ends the tutorial: a smiling town person, the first-download rewards and the visit button.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "UI/BaseWindow.h"

class ButtonNormal;
namespace engine {
class Node;
class Ref;
}

/**
 * The window has no close button; the visit replaces the scene. Missing catalogue rows, art
 * or frames leave those parts out. Main thread only.
 */
class DownLoadUi : public BaseWindow {
public:
    static constexpr int kPersonBuilding = 2101;
    static constexpr const char* kFigureName = "image";
    static constexpr const char* kRewardRowName = "rewardRow";
    static constexpr const char* kVisitNotification = "Visit_Parnert_Home";

    /** One reward of the list: a resource id and its amount. */
    using Reward = std::pair<int, int>;

    /** The window, for the caller to show with addAtSceneCenter(true, true); null on failure. */
    static DownLoadUi* createUi();

    /**
     * The rewards of a JSON array of "id,amount" strings, in list order: elements that are not
     * strings, are empty or do not split into exactly two parts are skipped; a part that is no
     * integer reads 0. Anything but a JSON array gives none.
     */
    static std::vector<Reward> parseRewards(const std::string& json);

    /** The visit button's release: stage 101, the analytics event and the visit notice. */
    void btnClickCallBack(engine::Ref* sender);

    engine::Node* getFigure() const { return _figure; }
    engine::Node* getRewardsPanel() const { return _rewardsPanel; }
    engine::Node* getRewardRow() const { return _rewardRow; }
    engine::Node* getMainPanel() const { return _mainPanel; }
    ButtonNormal* getVisitButton() const { return _visitButton; }

protected:
    DownLoadUi() = default;
    ~DownLoadUi() override = default;
    bool Init();

private:
    void addFigure();
    void addRewards();
    void addMainPanel();

    engine::Node* _figure = nullptr;
    engine::Node* _rewardsPanel = nullptr;
    engine::Node* _rewardRow = nullptr;
    engine::Node* _mainPanel = nullptr;
    ButtonNormal* _visitButton = nullptr;
};
