// ActivityLayer: the promotions tab: the running activities the town offers, one card each with its countdown; PetActivityCell is the card.
#pragma once

#include <string>
#include <vector>

#include "Features/Shop/RecordListLayer.h"

#include "Model/ZQActivity.h"

/** A card: title, subtitle and "lastTime", the time left (forever for a first-purchase offer). The activity is retained. */
class PetActivityCell : public RecordCard<PetActivityCell, ZQActivity> {
public:
    ZQActivity* getActivity() const { return _record; }
    /** The text of the countdown label. */
    static std::string endText(const ZQActivity* activity);

protected:
    PetActivityCell() = default;

private:
    friend class RecordCard<PetActivityCell, ZQActivity>;
    bool initNewCell(ZQActivity* activity);
};

/**
 * A player who never paid sees the running first-purchase offers; one who paid sees those with
 * a goal still to collect; when none is shown, the running ordinary activities are. Only
 * activities marked for the town are listed.
 */
class ActivityLayer : public RecordListLayer<ZQActivity, PetActivityCell> {
public:
    static ActivityLayer* createActivityLayer();

    void doClickThing(int index) override;
    /** The promotions in the order they are listed, by the rules above. */
    static std::vector<ZQActivity*> promotions();

protected:
    ActivityLayer() = default;
    std::vector<ZQActivity*> listNow() const override { return promotions(); }

private:
    friend class RecordListLayer<ZQActivity, PetActivityCell>;
};
