// InputDialog: the one-line text dialog in its two-button, nickname and speech forms, resting on the keyboard while the player types.
#pragma once

#include <string>

#include "UI/BaseWindow.h"
#include "engine/text/EditBox.h"

namespace engine {
class Label;
class Node;
}

/**
 * The opener sets click listeners on leftButton and rightButton and reads inputText. While
 * the player types, the dialog rests on the keyboard and a blocker (tag 1024, on the running
 * scene, above everything) swallows every touch; it is removed 0.1 s after editing ends, and
 * at the latest when the dialog that added it is destroyed, so it never outlives the dialog.
 * Lengths are counted in characters by the box, so a character is never cut in two.
 * Factories return autoreleased dialogs, or null. Main thread only.
 */
class InputDialog : public BaseWindow, public engine::EditBoxDelegate {
public:
    static constexpr int kEditBoxTag = 1024;
    static constexpr int kPromptTag = 1234;
    static constexpr int kBlockerTag = 1024;
    static constexpr int kNameMaxLength = 18;
    static constexpr int kSayMaxLength = 128;
    static constexpr int kTwoButtons = 0;
    static constexpr int kNickname = 5;
    static constexpr const char* kNoItemName = "noEnough";

    /** The two-button (kind 0) or nickname (kind 5) dialog. */
    static InputDialog* Create(const std::string& title, const std::string& prompt, int kind);
    /** The speech dialog; a cost of 0 or an empty icon gives a plain OK button. */
    static InputDialog* createSayDlg(int cost, const std::string& icon);

    engine::EditBox* getpEditBox();
    engine::Label* getContnetLabel();
    void setInputVisible(bool visible);
    void setInputEdiBoxEnable(bool enable);
    /** Does nothing. */
    void editRegister() {}
    void setMaxLength(int length);
    int getInputMaxSize();
    void setEditBoxShowStr(const std::string& text);
    void InitTwoButton();
    void InitChangeNameBtn();

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;

    /** The item id of the rename item, -1 when the global is empty or missing. */
    static int renameItemId();

    BaseButton* leftButton = nullptr;
    bool isReturnPressed = false;
    std::string leftCaption;
    std::string rightCaption;
    std::string inputText;
    BaseButton* rightButton = nullptr;

protected:
    InputDialog();
    ~InputDialog() override;

    bool initInput(const std::string& title, const std::string& prompt, int kind);
    bool initSay(int cost, const std::string& icon);

private:
    void addBlocker();
    void removeBlocker(float dt);

    engine::Label* contentLabel = nullptr;
    engine::EditBox* editBox = nullptr;
    engine::Node* _blocker = nullptr;  // the blocker this dialog added, retained while known
};
