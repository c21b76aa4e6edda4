// PetLoveCell and MyPetLoveCell: the partner list's rows of a friend's offered pet and of an own pet, with their rest time and chosen look; messageStFdT.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LayerColor;
}
class ZQMyPetBreedInfo;

/** One friend's pet offered for breeding, as the offers reply gives it. */
struct messageStFdT {
    std::string username;   // after Base64 decoding
    int32_t userexp = 0;    // the friend's player experience
    int32_t fuid = 0;
    int32_t lovetime = 0;   // server time until which the pet rests; it can breed once this has passed
};

/** The rest time and chosen look both rows share; named children "timeLb", "clockSp", "nikeIcon". */
class LoveCellBase : public engine::Node {
public:
    static constexpr const char* kTimeName = "timeLb";
    static constexpr const char* kClockName = "clockSp";
    static constexpr const char* kTickName = "nikeIcon";

    /** The chosen background and check mark on, or the row colour and no mark. */
    void setNodeClick(bool selected);
    engine::LayerColor* getBackground() const { return _background; }

protected:
    LoveCellBase() = default;
    bool initBase(const engine::Color3B& colour, const engine::Size& size);
    /** Seconds above 0 show the time beside the clock; otherwise both hide. */
    void showRestTime(int seconds);
    void addRightNike(bool shown);
    /** Lays the button material over the whole cell. */
    void addMaterial();

private:
    engine::LayerColor* _background = nullptr;
    engine::Color3B _rowColour;
};

/** A row of one of the player's own pets; a pet below its breed's love level shows that level instead of a rest time. */
class MyPetLoveCell : public LoveCellBase {
public:
    static constexpr const char* kNeedName = "needLb";

    /** A new autoreleased cell; null without a pet or when set-up fails. */
    static MyPetLoveCell* createMyPetCell(ZQMyPetBreedInfo* pet, const engine::Color3B& colour, const engine::Size& size);
    /** The rest time, only for a pet that has reached its love level. */
    void updateRightTime(int seconds);
    ZQMyPetBreedInfo* getPet() const { return _pet; }

protected:
    MyPetLoveCell() = default;
    ~MyPetLoveCell() override;

private:
    bool initCell(ZQMyPetBreedInfo* pet, const engine::Color3B& colour, const engine::Size& size);
    void initAllshow();
    bool reachesLoveLevel() const;

    ZQMyPetBreedInfo* _pet = nullptr;  // retained
};

/** A row of one friend's offered pet; the offer belongs to the page and outlives the cell. */
class PetLoveCell : public LoveCellBase {
public:
    static constexpr const char* kNameName = "nameLb";

    /** A new autoreleased cell; null without an offer or when set-up fails. */
    static PetLoveCell* createCell(messageStFdT* offer, const engine::Color3B& colour, const engine::Size& size);
    void initRightTime(int seconds) { showRestTime(seconds); }
    const messageStFdT* getOffer() const { return _offer; }

protected:
    PetLoveCell() = default;

private:
    bool initCell(messageStFdT* offer, const engine::Color3B& colour, const engine::Size& size);
    void initLevelName(int userexp, const std::string& username);

    messageStFdT* _offer = nullptr;  // not owned
};
