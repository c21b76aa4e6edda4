// AnnounceLayer: the announcements tab: the running announcements in the manager's order, one card each; PetannounceCell is the card.
#pragma once

#include <string>
#include <vector>

#include "Features/Shop/RecordListLayer.h"

#include "Model/ZQAnnounce.h"

/**
 * A text announcement's card: title, "TXT_BASE_HOT" for a highlighted one, subtitle and
 * "lastTime"; type 1 an empty card; other types nothing. The announcement is retained, so a
 * record the manager drops stays readable while shown.
 */
class PetannounceCell : public RecordCard<PetannounceCell, ZQAnnounce> {
public:
    bool initNewCell(ZQAnnounce* announce);
    ZQAnnounce* getAnnounce() const { return _record; }
    static std::string endText(const ZQAnnounce* announce);

protected:
    PetannounceCell() = default;

private:
    friend class RecordCard<PetannounceCell, ZQAnnounce>;
};

/** The list is the announcement manager's. A tap opens the text, or the shop for a shop announcement without text. */
class AnnounceLayer : public RecordListLayer<ZQAnnounce, PetannounceCell> {
public:
    static AnnounceLayer* createAnnounceLayer();

    void doClickThing(int index) override;

protected:
    AnnounceLayer() = default;
    std::vector<ZQAnnounce*> listNow() const override;
    float rowHeightOf(const ZQAnnounce* announce) const override;

private:
    friend class RecordListLayer<ZQAnnounce, PetannounceCell>;
};
