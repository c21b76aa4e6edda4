// PartnerPetInfo: one pet of another player: the owner's card, the pet's values, quality tip, equipped masteries with tooltips, and its figure that plays when tapped.
#pragma once

#include <string>
#include <vector>

#include "Features/Profile/PlayerInfo.h"
#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"

class ButtonNormal;
class PetNode;
class PromptBox;
class ScrollViewPet;
class ZQAccount;
class ZQMyPetBreedInfo;
namespace LOADING {
class mUserPets_userPets;
}

/**
 * Shown at once for a pet already held, or asked for by upid once the window has slid in
 * (nothing for an upid below 1). The shown pet is retained; the owner's record is copied, so
 * the window does not depend on the one that opened it. A reply without a buildable pet shows
 * no content. Main thread only.
 */
class PartnerPetInfo : public BaseWindow, public MessageRequestDelegate, public WinddowDelegate {
public:
    static constexpr const char* kName = "PartnerPetInfo";
    static constexpr int kPetRequest = 326705;
    static constexpr int kPetReply = 391983;
    static constexpr int kQualityNumberTag = 101;
    static constexpr int kFigureZ = 12;
    static constexpr float kContentHeight = 483.f;
    static constexpr float kContentHeightNoMastery = 423.f;

    static PartnerPetInfo* createPartnerPetInfo(ZQMyPetBreedInfo* pet, ZQAccount* account);
    static PartnerPetInfo* createUserPartnerPetInfo(PlayerInfo* info, int upid);

    virtual bool initwithpartner(ZQMyPetBreedInfo* pet, ZQAccount* account);
    virtual bool initUserwithpartner(PlayerInfo* info, int upid);
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest*) override {}
    void windowMoveOver() override;
    void windowClose(BaseWindow* window) override;
    void onEnter() override;

    /** A mastery button pressed and released: its tooltip shown and removed. */
    void touchBangen(engine::Ref* sender);
    void touchEnd(engine::Ref* sender);
    /** The quality button pressed and released. */
    void showQualityTip();
    void removeQualityTip();

    ZQMyPetBreedInfo* getPet() const { return _pet; }
    MessageRequest* getRequest() const { return _request; }
    engine::Node* getWait() const { return _wait; }
    ScrollViewPet* getScrollView() const { return _scroll; }
    engine::Node* getContentNode() const { return _contentNode; }
    PetNode* getFigure() const { return _figure; }
    ButtonNormal* getQualityButton() const { return _qualityButton; }
    engine::Node* getQualityTip() const { return _qualityTip; }
    PromptBox* getMasteryTip() const { return _masteryTip; }
    const std::vector<int>& getMasteryIds() const { return _masteryIds; }
    const std::vector<BaseButton*>& getMasteryButtons() const { return _masteryButtons; }
    engine::Node* getNoMasteryLabel() const { return _noMastery; }
    ButtonNormal* getInfoButton() const { return _infoButton; }
    bool isFigureReady() const { return _ready; }
    /** The value label of a row ("TXT_BASE_NICKNAME", "TXT_BASE_LEVEL", ...), or null. */
    engine::Node* getValue(const std::string& titleKey) const;
    /** The power bar's label. */
    engine::Node* getPowerLabel() const { return _powerLabel; }

protected:
    PartnerPetInfo() = default;
    ~PartnerPetInfo() override;

private:
    bool initBase();
    void requestData();
    void showWait();
    void removeWait();
    /** The pet of a reply row, filled as another player's; null when its species form is missing. */
    ZQMyPetBreedInfo* buildPet(const LOADING::mUserPets_userPets& row) const;
    void takePet(ZQMyPetBreedInfo* pet);
    void createContent(ZQMyPetBreedInfo* pet);
    void createScrollView(ZQMyPetBreedInfo* pet);
    void createLabel(ZQMyPetBreedInfo* pet);
    void createPetFigure(ZQMyPetBreedInfo* pet);
    void createQualityButton(float y);
    void createPower(float y);
    void createMasteries(float y);
    void createIcon(int uid);
    void hookFigure();
    void figureActionEnd(const std::string& name);
    void touchFigure();
    void removeMasteryTip();

    ZQMyPetBreedInfo* _pet = nullptr;  // retained
    ZQAccount* _account = nullptr;
    PlayerInfo _owner;
    bool _hasOwner = false;
    int _upid = 0;
    MessageRequest* _request = nullptr;
    engine::Node* _wait = nullptr;
    ScrollViewPet* _scroll = nullptr;
    engine::Node* _contentNode = nullptr;
    PetNode* _figure = nullptr;
    std::vector<int> _masteryIds;
    std::vector<BaseButton*> _masteryButtons;
    engine::Node* _noMastery = nullptr;
    PromptBox* _masteryTip = nullptr;  // retained: it lives in the running scene
    engine::Node* _qualityTip = nullptr;
    ButtonNormal* _qualityButton = nullptr;
    ButtonNormal* _infoButton = nullptr;
    engine::Node* _powerLabel = nullptr;
    std::vector<std::pair<std::string, engine::Node*>> _values;
    bool _ready = true;
    int _tapCount = 0;
    int _walkCount = 0;
};
