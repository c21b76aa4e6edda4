// GuildCreateUi: the founding page of the no-kingdom window: name, badge, description, join type, least level, price and the creation.
#pragma once

#include "Features/Kingdom/KeyboardShield.h"
#include "UI/CommonDialog.h"
#include "UI/LoadTouchDevour.h"

#include "engine/scene/Node.h"
#include "engine/text/EditBox.h"

#include <string>
#include <vector>

class BuyResourceLayer;
class ButtonWithResTopright;
namespace GUILD {
class mUserGuild;
}
namespace engine {
class Label;
class Sprite;
}  // namespace engine

/**
 * Built once by the no-kingdom window (tag 201) and then shown and hidden, keeping what was
 * typed. The creation is sent as typed (plain texts); the local record keeps the name and the
 * description Base64 as the server sends them. The wait overlay goes on "Create_Guild" (the
 * kingdom window opens), on "Create_Guild_Fail", or after GLOBAL_NETWORK_MESSAGE2_TIMEOUT
 * seconds without an answer. Main thread only.
 */
class GuildCreateUi : public engine::Node, public engine::EditBoxDelegate, public DialogDelegate {
public:
    static constexpr const char* kName = "GuildCreateUi";
    static constexpr const char* kCreated = "Create_Guild";
    static constexpr const char* kRefused = "Create_Guild_Fail";
    static constexpr int kMinNameBytes = 3;
    static constexpr int kMaxNameBytes = 18;
    static constexpr float kLift = 100;

    /** A new autoreleased page of `size`, or null. */
    static GuildCreateUi* createCreateUi(const engine::Size& size);

    // Button handlers, run when a touch ends on their button.
    void morBtnCallback();
    void joinTypeBtnCallBack(engine::Ref* sender);
    void levelBtnCallBack(engine::Ref* sender);
    void createBtnCallBack();
    void infoBtnCallBack();
    // Notification handlers.
    void savePhoto(engine::Ref* icon);
    void createGuildNoti(engine::Ref* unused);
    void createGuildFail(engine::Ref* unused);

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* /*box*/) override {}
    void DialogBtnClick(CommonDialog* /*dialog*/, BaseButton* /*button*/, TouchType /*type*/) override {}
    void GemsBuyBtnClick(CommonDialog* dialog) override;

    engine::EditBox* getNameBox() const { return _nameBox; }
    engine::EditBox* getIntroBox() const { return _introBox; }
    ButtonWithResTopright* getCreateButton() const { return _create; }
    engine::Node* getBadge() const { return _badge; }
    int getSymbol() const { return _symbol; }
    int getJoinType() const { return _joinType; }
    int getRequired() const { return _required; }
    bool isWaiting() const { return _wait.isWaiting(); }

protected:
    GuildCreateUi() = default;
    ~GuildCreateUi() override;

private:
    bool initCreateUi(const engine::Size& size);
    void initMiddleShow();
    void addBadgeRow(float y);
    void addCreateButton(float y);
    void addInfoButton();
    GUILD::mUserGuild creation() const;
    void sendCreation();
    void forgetPurchase();

    std::vector<int> _levels;
    std::vector<int> _price;
    engine::EditBox* _nameBox = nullptr;
    engine::EditBox* _introBox = nullptr;
    engine::Node* _badge = nullptr;
    int _joinType = 0;
    int _levelIndex = 0;
    std::string _name;
    std::string _intro;
    int _symbol = 0;
    int _required = 0;
    ButtonWithResTopright* _create = nullptr;
    BuyResourceLayer* _purchase = nullptr;  // retained while open, so it can be told to forget this page
    OverlayWait _wait{this};
    KeyboardShield _shield;
};
