// CommonDialog: the modal message dialog with a title, a text, optional warning and third lines, up to two buttons and a gem countdown; with DialogDelegate.
#pragma once

#include <functional>
#include <string>

#include "UI/BaseWindow.h"

namespace engine {
class Label;
}
class ButtonType;
class CommonDialog;
class LabelEx;

/** Hears the dialog's button clicks. Held as a plain pointer, never owned. */
class DialogDelegate {
public:
    virtual ~DialogDelegate() = default;
    /** A released click on "leftBtn" or "rightBtn"; `type` is always TouchReleased. */
    virtual void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) = 0;
    /** Called by the resource-purchase dialogs after a purchase with gems was asked. */
    virtual void GemsBuyBtnClick(CommonDialog* /*dialog*/) {}
};

/**
 * A window on the "normalDialog" preset. Clicks count only as releases and only after the
 * slide-in; they go to the delegate, then the callback of the button's name, then btnCallBack.
 * The dialog never closes itself on a click: the opener does. A left button with a countdown
 * closes the dialog when the time is over; one with a middle icon also shows the gem price of
 * the time left every second. Missing button descriptions place no buttons. Creators return autoreleased
 * dialogs. Main thread only.
 */
class CommonDialog : public BaseWindow {
public:
    using ButtonCallback = std::function<void(const std::string& name, BaseButton* button, TouchType type)>;

    static constexpr int kTextTag = 1024;
    static constexpr int kWarningTag = 1025;
    static constexpr const char* kLeftName = "leftBtn";
    static constexpr const char* kRightName = "rightBtn";

    /** `buttonCount` 0, 1 (needs `left`) or 2 (needs both). */
    static CommonDialog* Create(DataDef::DialogType type, const std::string& title, const std::string& text,
                                int buttonCount, ButtonType* left, ButtonType* right);
    /** No title bar, no close button; without any description the cancel/ok pair, with one only none. */
    static CommonDialog* CreateWaringDlg(const std::string& title, const std::string& text, const std::string& warning,
                                         ButtonType* left, ButtonType* right, bool systemFont);
    /** With a third line; buttons only when both descriptions are given. */
    static CommonDialog* CreateWaringDlg(const std::string& title, const std::string& text, const std::string& warning,
                                         const std::string& third, ButtonType* left, ButtonType* right);

    /** The handler both buttons call. */
    virtual void btnCallBackFunction(engine::Ref* sender, TouchType type);
    /** One second of the countdown. */
    void updataPayTime(float dt);

    BaseButton* getLeftButton() const { return leftButton; }
    BaseButton* getRightButton() const { return rightButton; }
    /** The title line of a dialog without a title bar; null for one with a bar or without a title. */
    LabelEx* getTitleLabel() const { return titleLabel; }
    engine::Label* getTextLabel() const { return textLabel; }
    LabelEx* getWarningLabel() const { return warningLabel; }
    LabelEx* getThirdLabel() const { return thirdLabel; }
    engine::Node* getTextContainer() const { return textContainer; }
    int getPayTime() const { return payTime; }

    ButtonCallback btnCallBack;
    ButtonCallback leftBtnCallBack;
    ButtonCallback rightBtnCallBack;
    DialogDelegate* delegate = nullptr;

protected:
    CommonDialog() = default;
    ~CommonDialog() override;

    void __InitTitleLabel(const std::string& title);
    void __InitShowTextLabel(const std::string& text);
    void __InitShowTextWithSystemLabel(const std::string& text);
    void __InitWarningLabel(const std::string& warning);
    void __InitLabel03(const std::string& third);
    bool InitButton(int count, ButtonType* left, ButtonType* right);
    BaseButton* createBtnByType(const ButtonType* type);
    void InitHaveTitle(const std::string& text, int count, ButtonType* left, ButtonType* right);
    void InitNoTitleHaveBtn(const std::string& title, const std::string& text, int count, ButtonType* left,
                            ButtonType* right);
    void InitNoTitleNoClsBtn(const std::string& title, const std::string& text, int count, ButtonType* left,
                             ButtonType* right);
    void setPostionNode();
    void makeTextContainer();

    BaseButton* leftButton = nullptr;
    BaseButton* rightButton = nullptr;
    LabelEx* titleLabel = nullptr;
    engine::Label* textLabel = nullptr;
    LabelEx* warningLabel = nullptr;
    LabelEx* thirdLabel = nullptr;
    engine::Node* textContainer = nullptr;
    int payTime = 0;
};
