// NoviceChoicePanel: what the tutorial's role and pet panels share: the row of cards, the OK button, the talk sprite and the speech box.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

class ButtonNormal;
class ChooseHeroButton;
class DialogBox;
class PlayerTalkSprite;

/**
 * The cards stand in one row from the top right corner leftwards, tagged by their place in
 * the list. The OK button starts grey and turns green once a card is chosen. A part that
 * cannot be made (a card of a missing row, an unreadable face) is left out. Main thread only.
 */
class NoviceChoicePanel : public engine::Layer {
public:
    static constexpr int kTalkZ = 1;
    static constexpr int kBoxZ = 2;
    static constexpr int kCardZ = 3;
    static constexpr float kCardWidth = 202.f;  // reference units
    static constexpr float kCardHeight = 253.f;

    /** The size of one card on this screen. */
    static engine::Size cardSize();

    const std::vector<ChooseHeroButton*>& getCards() const { return _cards; }
    ButtonNormal* getOkButton() const { return _ok; }
    PlayerTalkSprite* getTalkSprite() const { return _talk; }
    DialogBox* getBox() const { return _box; }
    /** The first selected card, or null. */
    ChooseHeroButton* selectedCard() const;

protected:
    NoviceChoicePanel() = default;
    ~NoviceChoicePanel() override = default;

    /** A new autoreleased panel of type T, set up by its initPanel; null when that fails. */
    template <class T>
    static T* makePanel() {
        auto* panel = new (std::nothrow) T();
        if (panel == nullptr) return nullptr;
        if (!panel->init() || !static_cast<NoviceChoicePanel*>(panel)->initPanel()) {
            panel->release();
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }
    virtual bool initPanel() = 0;

    /** Lays out the cards (nulls skipped) and calls chooseCard on each release. */
    void addCards(const std::vector<ChooseHeroButton*>& cards);
    /** The OK button `fromRight` scaled units in from the right edge, below the cards; it calls confirm. */
    void addOkButton(float fromRight);
    void addTalkSprite(const std::string& file);
    /** The box with the photo and name of person `ppid` and the text of `textKey`. */
    void addBox(int ppid, const std::string& textKey);
    void turnOkGreen();

    virtual void chooseCard(ChooseHeroButton* card) = 0;
    virtual void confirm() = 0;

    /** The ints of the JSON array held by a global value (a string or an array); empty for anything else. */
    static std::vector<int> globalList(const std::string& key);

private:
    std::vector<ChooseHeroButton*> _cards;  // children of this layer
    ButtonNormal* _ok = nullptr;
    PlayerTalkSprite* _talk = nullptr;
    DialogBox* _box = nullptr;
    float _cardY = 0.f;
};
