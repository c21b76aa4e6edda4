// ExpInherit: the fusion window's experience-transfer tab: a transmitter and a receiver pet, the normal (coins) and
// perfect (gems) transfer with their level changes and costs, the payment, the request and the result card.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Label;
}
class BaseWindow;
class ButtonNormal;
class SelectPet;
class TameButton;
class ZQMyPetBreedInfo;

/**
 * Shows the two boxes only while both pets are chosen and the cost table and percents make a
 * transfer possible (a table of four numbers or more with positive per-coin and per-gem
 * entries, positive percents). Both pets are retained while chosen. The transfer is applied to
 * the player model by the request function and is not awaited. Callbacks of the chooser,
 * dialogs and timelines reach the tab only through its liveness slot. Main thread only.
 */
class ExpInherit : public engine::Node {
public:
    static constexpr int kTransmitterTag = 1;
    static constexpr int kReceiverTag = 2;
    static constexpr int kPerfect = 1;
    static constexpr int kNormal = 2;
    static constexpr int kCoins = 1002;
    static constexpr int kGems = 1001;
    static constexpr int kCostNumberTag = 123;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kEffectFile = "res/all/ccbi/exp_transfer_effect.ccbi";
    static constexpr const char* kPerfectFunction = "FUNCTION_PERFECT_EXP";
    static constexpr const char* kBadCostTable = "json 出错";

    /** What a transfer does to both pets. */
    struct Transfer {
        int transmitterKeeps = 0;
        int receiverExp = 0;
        /** Taken from the transmitter. */
        int transferred = 0;
        /** Added to the receiver. */
        int gained = 0;
    };
    /** The transfer of `transmitterExp` into `receiverExp` below `maxExp` at `percent` (above 0); the need in 64 bits. */
    static Transfer compute(int transmitterExp, int receiverExp, int maxExp, int percent);
    /** max(gained / perUnit, minimum); perUnit above 0. */
    static int cost(int gained, int perUnit, int minimum);
    /** The numbers of GLOBAL_EXP_TRANSFER_COST; a text that is not JSON logs kBadCostTable and gives none. */
    static std::vector<int> readCostTable();

    /** A new autoreleased tab of that size, or null. */
    static ExpInherit* createInherit(const engine::Size& size);
    /** The tab was chosen: both cards cleared, no boxes, the effect idle. */
    void changeTable();

    void touchbutton(TameButton* card);
    void closeSelectWindow(SelectPet* chooser);
    void touchInherit(ButtonNormal* button);

    TameButton* getCard(int tag) const { return tag == kTransmitterTag ? _cards[0] : tag == kReceiverTag ? _cards[1] : nullptr; }
    engine::Label* getLabel(int tag) const { return tag == kTransmitterTag ? _labels[0] : tag == kReceiverTag ? _labels[1] : nullptr; }
    /** The box of kPerfect or kNormal, or null while there is none. */
    engine::Node* getBox(int kind) const { return kind == kPerfect ? _boxes[0] : kind == kNormal ? _boxes[1] : nullptr; }
    ButtonNormal* getBoxButton(int kind) const;
    const std::array<int, 2>& getChosenUpids() const { return _upids; }
    const std::vector<int>& getCostTable() const { return _costTable; }
    int getCoinCost() const { return _coinCost; }
    int getGemCost() const { return _gemCost; }
    /** The experience the transfer of kPerfect or kNormal takes from the transmitter. */
    int getTransferred(int kind) const { return kind == kPerfect ? _transferred[0] : _transferred[1]; }
    engine::Node* getEffect() const { return _effect; }

    ~ExpInherit() override;

protected:
    ExpInherit() = default;
    bool initInherit(const engine::Size& size);

private:
    using Slot = std::shared_ptr<ExpInherit*>;
    static ExpInherit* live(const Slot& slot) { return slot != nullptr ? *slot : nullptr; }

    void createConent();
    void setPet(int side, ZQMyPetBreedInfo* pet);
    void removeBoxes();
    void resetCards();
    void setCardsEnabled(bool on);
    bool transferPossible() const;
    engine::Node* createbBoxEnd(int kind);
    void changeOver(bool perfect, int newLevel, int resource, int cost, bool confirm);
    void pay(int kind, int resource, int cost);
    void sendMessage(int kind);
    void changeNodeTimeLine(const std::string& name);
    void onSceneFileCompletedEvent(const std::string& name);

    std::array<TameButton*, 2> _cards{};
    std::array<engine::Label*, 2> _labels{};
    std::array<engine::Node*, 2> _boxes{};  // perfect, normal
    std::array<int, 2> _upids{};
    bool _boxesShown = false;
    std::array<ZQMyPetBreedInfo*, 2> _pets{};  // retained
    std::array<int, 2> _transferred{};  // perfect, normal: each confirmation names its own
    std::vector<int> _costTable;
    engine::Node* _effect = nullptr;
    int _gemCost = 0;
    int _coinCost = 0;
    int _levelAtChoice = 0;
    Slot _self = std::make_shared<ExpInherit*>(this);
};
