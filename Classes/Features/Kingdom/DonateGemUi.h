// DonateGemUi: the window in which a member gives gems to the kingdom for hearts.
#pragma once

#include "Features/Kingdom/KeyboardShield.h"
#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"

#include "engine/text/EditBox.h"

#include <cstdint>
#include <string>

class ButtonNormal;
class LoadingSprite;
namespace GUILD {
class mViewGuildInfo;
}
namespace engine {
class Label;
class Sprite;
}  // namespace engine

/**
 * The amount is 1 to the player's gems (0 without gems). A donation applies its expected result
 * at once and greys the buttons until its answer, so only one is ever in flight; the player's
 * member record is looked up by uid whenever it is needed, so a refill of the member store never
 * leaves it pointing at a freed record. Main thread only.
 */
class DonateGemUi : public BaseWindow, public engine::EditBoxDelegate, public MessageRequestDelegate {
public:
    static constexpr int kRequest = 327433;
    static constexpr int kReply = 392713;
    static constexpr int kMinusTag = 10;
    static constexpr int kPlusTag = 5;
    static constexpr int kTotalTag = 121;
    static constexpr int kReceivedTag = 122;
    static constexpr int kFigureTag = 1;
    static constexpr int kIconTag = 2;
    static constexpr float kLift = 100;

    /** A new autoreleased window for `kingdom` (not read), or null. */
    static DonateGemUi* createGemUi(GUILD::mViewGuildInfo* kingdom);

    /** What a typed text leaves in the box: a number clamped to `gems`, or nothing for a text that is not one. */
    static bool readAmount(const std::string& typed, int gems, int& amount);

    void leftAndRightBtnCallBack();
    void rightDownBtnCallBack();
    void donateBtnCallBack();
    void infoBtnCallBack();
    /** Removes any tutorial hand and points it at the donate button. */
    void addArrowSprite();

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* /*box*/) override {}
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* /*request*/) override {}

    int getAmount() const { return _amount; }
    int getMaxAmount() const { return _maxAmount; }
    bool isDonating() const { return _request != nullptr; }
    engine::EditBox* getAmountBox() const { return _box; }
    ButtonNormal* getPlusButton() const { return _plus; }
    ButtonNormal* getMinusButton() const { return _minus; }
    ButtonNormal* getDonateButton() const { return _donate; }
    engine::Node* getReceiveLine() const { return _receiveLine; }
    engine::Label* getReceiveFigure() const { return _receiveFigure; }
    engine::Label* getSuccessTip() const { return _successTip; }
    /** The figure of count node 121 or 122. */
    std::string countText(int tag) const;

protected:
    DonateGemUi() = default;
    ~DonateGemUi() override;

private:
    bool initGemUi(GUILD::mViewGuildInfo* kingdom);
    void initLeft();
    void initRight();
    engine::Node* countNode(int tag, long long count, const char* icon);
    void setCount(int tag, long long count);
    void amountChanged();
    void updataButtonColor();
    void changeDonateColor();
    int hearts() const;
    int donatedNow() const;

    int32_t _amount = 1;
    int32_t _maxAmount = 0;
    std::string _lastText;
    MessageRequest* _request = nullptr;
    engine::EditBox* _box = nullptr;
    ButtonNormal* _plus = nullptr;
    ButtonNormal* _minus = nullptr;
    ButtonNormal* _donate = nullptr;
    engine::Node* _receiveLine = nullptr;
    engine::Label* _receiveFigure = nullptr;
    engine::Sprite* _receiveHeart = nullptr;
    engine::Label* _successTip = nullptr;
    LoadingSprite* _spinner = nullptr;
    engine::Node* _panel = nullptr;
    KeyboardShield _shield;
};
