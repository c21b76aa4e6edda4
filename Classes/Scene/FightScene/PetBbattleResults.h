// PetBbattleResults: the frame of the stacked battle result windows (tall dialog, title, content panel, OK-button hand).
#pragma once

#include <string>

#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"

namespace engine {
class Label;
}

/**
 * A tall dialog without a close button, a white title and a coloured content panel into which
 * the subclass builds its content and its OK button. Observes the tutorial's OK-button
 * notification; every observer of the object goes with it. Main thread only.
 */
class PetBbattleResults : public BaseWindow {
public:
    static constexpr const char* kOkArrowNotification = "NOVICE_FIGHT_ARROW_CLOSING_OK_BUTTON";

    /** The integer is not read. False when the window layout fails; nothing is built then. */
    bool initWithBattle(int unused, const std::string& title);
    engine::Node* getBattleContent() const { return battleContent; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    ButtonNormal* getOkButton() const { return okButton; }
    /** Points the tutorial hand at the OK button; nothing while there is none. */
    void noviceShowButtonArrow(engine::Ref* sender);

    void onEnter() override;

protected:
    PetBbattleResults() = default;
    ~PetBbattleResults() override;

    engine::Node* battleContent = nullptr;
    engine::Label* titleLabel = nullptr;
    ButtonNormal* okButton = nullptr;
};
