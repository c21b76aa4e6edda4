// AnnounceLayer: the announcements tab: the running announcements in the manager's order, one card each; PetannounceCell is the card.
#pragma once

#include <vector>

#include "UI/PetTableView.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"

class ZQAnnounce;

/**
 * A text announcement's card: title, "TXT_BASE_HOT" for a highlighted one, subtitle and
 * "lastTime"; type 1 an empty card; other types nothing. The announcement is retained, so a
 * record the manager drops stays readable while shown.
 */
class PetannounceCell : public PetTableViewCell {
public:
    static constexpr const char* kName = "myCell";
    static PetannounceCell* createCellByData(ZQAnnounce* announce);
    void upCellByData(ZQAnnounce* announce);
    bool initNewCell(ZQAnnounce* announce);
    ZQAnnounce* getAnnounce() const { return _announce; }
    static std::string endText(const ZQAnnounce* announce);

protected:
    PetannounceCell() = default;
    ~PetannounceCell() override;

private:
    ZQAnnounce* _announce = nullptr;
};

/**
 * The list is the announcement manager's, taken when the layer is made and again when a
 * card's time runs out; the records are retained while listed. A tap opens the text, or the
 * shop for a shop announcement without text. Main thread only.
 */
class AnnounceLayer : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static AnnounceLayer* createAnnounceLayer();
    ~AnnounceLayer() override;

    void scrollViewDidScroll(ScrollViewPet* view) override { (void)view; }
    void scrollViewDidZoom(ScrollViewPet* view) override { (void)view; }
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void onEnterTransitionDidFinish() override;

    void doClickThing(int index);
    void eachSecondCallBack(float dt);

    const std::vector<ZQAnnounce*>& getList() const { return _list; }
    TableViewPet* getTable() const { return _table; }

protected:
    AnnounceLayer() = default;

private:
    bool initwithobject();
    void createtableview();
    void takeList();

    std::vector<ZQAnnounce*> _list;
    TableViewPet* _table = nullptr;
};
