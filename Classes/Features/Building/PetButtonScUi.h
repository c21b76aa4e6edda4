// PetButtonScUi: the horizontal row of species-form cards from which one form is picked; PetButtonScUidelegate.
#pragma once

#include <vector>

#include "UI/TableViewPet.h"
#include "engine/scene/Node.h"

class TameButton;
class ZQPetBreedInfo;

/** Hears the chosen form. Held as a plain pointer, never owned. */
class PetButtonScUidelegate {
public:
    virtual void petButtonClickBack(ZQPetBreedInfo* form) = 0;

protected:
    ~PetButtonScUidelegate() = default;
};

/**
 * One card per form, tagged with its index; a tap selects it (orange with its frame) and tells
 * the delegate, when one is set. Tapping the selected card again, or a tag outside the list,
 * does nothing. A form without its species record shows no card. The forms are retained for
 * the row's life. Main thread only.
 */
class PetButtonScUi : public engine::Node, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kName = "PetButtonScUi";
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kCardName = "myInNOde";
    static constexpr const char* kNumberName = "numLb";

    /** A new autoreleased row of `size` over a copy of `forms`; null on failure. */
    static PetButtonScUi* createUi(const engine::Size& size, const std::vector<ZQPetBreedInfo*>& forms);

    PetButtonScUidelegate* delegate = nullptr;

    /** The release handler of every card. */
    void btnClickCallBack(engine::Ref* card);
    /** The visible card of the first form with that form id, or null. */
    TameButton* getTameButtonForPiid(int piid) const;
    /** The tutorial cue: a boxed breed id. */
    void addPetArrow(engine::Ref* cue);

    int getSelectedIndex() const { return _selected; }
    TableViewPet* getTable() const { return _table; }

    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    void tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void scrollViewDidScroll(ScrollViewPet* /*view*/) override {}
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}

    void onEnter() override;

protected:
    PetButtonScUi() = default;
    ~PetButtonScUi() override;

private:
    bool initNode(const engine::Size& size, const std::vector<ZQPetBreedInfo*>& forms);
    void initscrollView(const engine::Size& size);
    /** The card of a cell in sight, or null. */
    static TameButton* cardOf(engine::Node* cell);

    std::vector<ZQPetBreedInfo*> _forms;  // retained
    TableViewPet* _table = nullptr;
    int _selected = -1;
};
