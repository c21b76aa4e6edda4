// PartnerPet with PartnerPetCell: the pets tab of another player's window, the battle-team pets first, each row with its card, number, quality and power bar.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

class PlayerInfo;
class ProgressSprite;
class TameButton;
class ZQAccount;
class ZQMyPetBreedInfo;

namespace engine {
class Label;
class Sprite;
}

/** One pet row; the pet is not owned, the list rebinds the row when it recycles it. Main thread only. */
class PartnerPetCell : public engine::Node {
public:
    static PartnerPetCell* createCell(ZQMyPetBreedInfo* pet, std::vector<int> partnerIds);
    virtual bool initWithCell(ZQMyPetBreedInfo* pet, std::vector<int> partnerIds);
    /** Shows another pet in the same row. */
    void updataPTcell(ZQMyPetBreedInfo* pet);
    bool isPartnerPet(int upid) const;

    /** The pet's power over the power of its final form, 0 when that cannot be worked out. */
    static float powerRatio(const ZQMyPetBreedInfo* pet);
    /** "<power> (<percent>%)", the percent rounded to a tenth and written in its shortest form. */
    static std::string powerText(int power, float ratio);

    ZQMyPetBreedInfo* getPet() const { return _pet; }
    TameButton* getCard() const { return _card; }
    ProgressSprite* getBar() const { return _bar; }
    engine::Sprite* getPartnerMark() const { return _mark; }
    /** A named label ("namelabel", "petno", "quality", "proLab"), or null. */
    engine::Label* getLabel(const std::string& name) const;

protected:
    PartnerPetCell() = default;

private:
    void fill();

    ZQMyPetBreedInfo* _pet = nullptr;
    std::vector<int> _partnerIds;
    TameButton* _card = nullptr;
    ProgressSprite* _bar = nullptr;
    engine::Node* _quality = nullptr;
    engine::Sprite* _mark = nullptr;
    std::map<std::string, engine::Label*> _labels;
};

/**
 * Built empty and filled once (uid entry) or filled at once from an account (account entry).
 * The pets, the record and the account are not owned: the window that made the page holds
 * them while it lives. Touching a row opens that pet's detail. Main thread only.
 */
class PartnerPet : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kCellTag = 1000;

    /** An empty page; null when it cannot be set up. */
    static PartnerPet* createpartnerPet();
    /** The page of an account already held; null without one. */
    static PartnerPet* createpartnerPet(ZQAccount* account);

    /** Fills the page; without pets it stays empty. */
    void initWithUserlayer(std::vector<ZQMyPetBreedInfo*> pets, std::vector<int> partnerIds, PlayerInfo* info);
    /** The partner pets first, in the reverse of their id order, then the rest by species form, highest first. */
    void sortPet();
    /** Stops the list and shows its first rows. */
    void scrollToTop();

    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    const std::vector<ZQMyPetBreedInfo*>& getPets() const { return _pets; }
    const std::vector<int>& getPartnerIds() const { return _partnerIds; }
    TableViewPet* getList() const { return _list; }

protected:
    PartnerPet() = default;

private:
    bool initWithlayer(ZQAccount* account);
    void createList();

    std::vector<ZQMyPetBreedInfo*> _pets;
    std::vector<int> _partnerIds;
    ZQAccount* _account = nullptr;
    PlayerInfo* _info = nullptr;
    TableViewPet* _list = nullptr;
};
