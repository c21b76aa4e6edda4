// PetSellWindown: the count chooser between 1 and a maximum with minus and plus, a running total, and its delegate.
#pragma once

#include <string>

#include "UI/BaseWindow.h"
#include "engine/text/EditBox.h"

class ButtonNormal;
class LabelEx;
class PetSellWindown;

/** Told the confirmed count; held as a plain pointer, never owned. */
class PetSellWindownDelagate {
public:
    virtual ~PetSellWindownDelagate() = default;
    virtual void SellWindownColse(PetSellWindown* window, int count) = 0;
};

/**
 * The count stays between 1 and the maximum, except that a box the player typed empty, or
 * filled with something that is not a number or is negative, counts as 0 until editing ends
 * (then 1); a number beyond the integer range counts as the maximum. After each change the box
 * shows the count, the total shows count x unit value and the step buttons are coloured usable
 * (90, 170, 197) or not (183, 184, 174). Confirm reports a count other than 0 and closes.
 * Main thread only.
 */
class PetSellWindown : public BaseWindow, public engine::EditBoxDelegate {
public:
    static constexpr engine::Color3B kUsable{90, 170, 197};
    static constexpr engine::Color3B kUnusable{183, 184, 174};

    /** The window, autoreleased, or null. */
    static PetSellWindown* createSell(const std::string& title, const std::string& prompt);

    void setMaxNumber(int max);
    int getMaxNumber() const { return maxNumber; }
    int getCount() const { return count; }
    /** Adds the total and its caption. */
    void createchange(int unitValue, const std::string& caption);
    void updataButtonColor();

    /** The count a typed text stands for, before the maximum: digits after optional blanks, 0
     *  for anything else or a negative number, INT_MAX beyond the range. */
    static int parseCount(const std::string& text);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox* box) override;

    engine::EditBox* getEditBox() const { return editBox; }
    ButtonNormal* getMinusButton() const { return minusButton; }
    ButtonNormal* getPlusButton() const { return plusButton; }
    ButtonNormal* getCancelButton() const { return cancelButton; }
    ButtonNormal* getConfirmButton() const { return confirmButton; }
    LabelEx* getTotalLabel() const { return totalLabel; }

    PetSellWindownDelagate* delegate = nullptr;

protected:
    PetSellWindown() = default;
    ~PetSellWindown() override = default;

    bool initWithCell(const std::string& title, const std::string& prompt);

private:
    void minus();
    void plus();
    void confirm();
    /** The box, the total and the colours after a change. */
    void showCount();

    int maxNumber = 1;
    int count = 1;
    ButtonNormal* minusButton = nullptr;
    ButtonNormal* plusButton = nullptr;
    LabelEx* totalLabel = nullptr;
    int unitValue = 0;
    engine::EditBox* editBox = nullptr;
    ButtonNormal* cancelButton = nullptr;
    ButtonNormal* confirmButton = nullptr;
};
