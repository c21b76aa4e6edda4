// PetMyPetLearn: what one mastery adds and costs, and learning it, or first buying what is short.
#pragma once

#include <memory>
#include <string>

#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"

class BaseButton;
class ZQMyPetBreedInfo;
class ZQPetsMastery;

/**
 * Opened by the masteries page for one mastery and one owned pet; a non-empty message takes the place of the
 * buttons. After a learn it tells the masteries page (found by its tag) and closes. Main thread only.
 */
class PetMyPetLearn : public BaseWindow, public DialogDelegate {
public:
    static constexpr const char* kName = "PetMyPetLearn";

    /** A new autoreleased window, or null when either record is missing or the window cannot be made. */
    static PetMyPetLearn* createLearn(ZQPetsMastery* mastery, ZQMyPetBreedInfo* pet, const std::string& message);
    /** The mastery's own bonuses, one (caption key, value) row each above 0. */
    static std::vector<std::pair<std::string, std::string>> bonusRows(const ZQPetsMastery* mastery);

    /** The learn or learn-now button; null with a message. */
    BaseButton* getLearnButton() const { return _learnButton; }
    bool isLearnNow() const { return _learnNow; }

    void onEnter() override;
    void DialogBtnClick(CommonDialog*, BaseButton*, TouchType) override {}
    /** The shortfall was bought: learn. */
    void GemsBuyBtnClick(CommonDialog* dialog) override;
    void addPetTalentArrow(engine::Ref* sender);

protected:
    PetMyPetLearn() = default;
    ~PetMyPetLearn() override;

private:
    bool initwinthLearn(ZQPetsMastery* mastery, ZQMyPetBreedInfo* pet, const std::string& message);
    void createNodebg();
    void createContent();
    BaseButton* makeButton(bool now);
    void learn();
    void buyShortfall();
    void learned();

    ZQPetsMastery* _mastery = nullptr;
    int _upid = 0;
    std::string _message;
    BaseButton* _learnButton = nullptr;
    bool _learnNow = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
