// LoveHouseLoveUi: the love house's first page: the keeper, the breedable pets, why the selected one cannot breed yet, Next and Finish now.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UI/TableViewPet.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}
class ButtonNormal;
class ButtonWithResTopright;
class TameButton;
class ZQMyPetBreedInfo;
class ZQUserBuilding;

/**
 * The pets are those whose breed has a love row, taken (and retained) once when the page is
 * built. The selection survives a trip to page 2. Next moves on through LoveMainUi::m_instance
 * when it is blue, else toasts why not; Finish now ends a rest for gems. A pet without its
 * species record shows no card and cannot be selected. Main thread only.
 */
class LoveHouseLoveUi : public engine::Node, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kName = "LoveHouseLoveUi";
    static constexpr const char* kPanelName = "mainPanel";
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kCardName = "myInNOde";
    static constexpr const char* kNextName = "nextBtn";
    static constexpr const char* kFinishName = "finishBtn";
    static constexpr const char* kInfoName = "infoBtn";
    static constexpr const char* kFirstLabelName = "firstLb";
    static constexpr const char* kSecondLabelName = "secondLb";
    static constexpr const char* kClockName = "clock";
    static constexpr const char* kNoPetName = "noPetLb";
    static constexpr const char* kTipsName = "tipsLb";
    static constexpr const char* kSpeechName = "speechLb";
    static constexpr const char* kFinishDialogName = "finishNow";
    static constexpr const char* kFaq = "37";

    /** A new autoreleased page of `size` for the love house; null without one or on failure. */
    static LoveHouseLoveUi* createLove(const engine::Size& size, ZQUserBuilding* building);

    void btnClickCallBack(engine::Ref* card);
    void nextBtnCallBack(engine::Ref* sender);
    void finishBtnCallBack(engine::Ref* sender);
    void rightBtnCallBack(engine::Ref* sender);
    /** Shows why the selected pet cannot breed yet, or a blue Next. */
    void showBtnDownText();
    /** One second of the rest countdown. */
    void timeUpdateText(float dt);
    /** The tutorial cues: a boxed breed id, and Next. */
    void addPetArrow(engine::Ref* cue);
    void addNextButtonArrow(engine::Ref* cue);
    /** The visible card of the first listed pet of that breed, or null. */
    TameButton* getTameButtonForPbid(int pbid) const;

    int getSelectedIndex() const { return _selected; }
    const std::vector<ZQMyPetBreedInfo*>& getPets() const { return _pets; }
    TableViewPet* getTable() const { return _table; }
    ButtonNormal* getNextButton() const { return _next; }
    ButtonWithResTopright* getFinishButton() const { return _finish; }
    engine::Node* getPanel() const { return _panel; }

    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    void tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void scrollViewDidScroll(ScrollViewPet* /*view*/) override {}
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}

    void onEnter() override;

protected:
    LoveHouseLoveUi() = default;
    ~LoveHouseLoveUi() override;

private:
    bool initLoveUi(const engine::Size& size, ZQUserBuilding* building);
    void initthisOtherShow();
    void initshowMainNode();
    void createBtnByShow(const std::string& key, const engine::Color3B& colour, int count);
    /** The reason the selected pet cannot breed (stars, then level), empty when neither holds. */
    std::string blockingText() const;
    ZQMyPetBreedInfo* selectedPet() const;
    int houseLevel() const;
    engine::Label* stateLabel(const char* name, bool shadow);
    void placeStateLabels();
    static TameButton* cardOf(engine::Node* cell);

    ZQUserBuilding* _building = nullptr;  // not owned
    engine::Node* _panel = nullptr;
    TableViewPet* _table = nullptr;
    std::vector<ZQMyPetBreedInfo*> _pets;  // retained
    ButtonNormal* _next = nullptr;
    ButtonWithResTopright* _finish = nullptr;
    int _selected = -1;
    /** Checked by the finish-now dialog, which may outlive the page. */
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
