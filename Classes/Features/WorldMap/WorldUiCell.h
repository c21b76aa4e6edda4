// WorldUiCell: one quest row of the chapter quest list: title, price, the adventure and view buttons and the done tick.
#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ButtonNormal;
class ZQUserQuest;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

/**
 * A row follows its quest and the quest above it (null for the first row): a finished quest
 * (state 1) shows the tick and opens the row below. Greyed buttons stay touchable and answer a
 * tap with the "still locked" toast; active ones call the row's callbacks with the row. The row
 * retains both quests and refreshes itself on "UNLOCK_CLOUD". Main thread only.
 */
class WorldUiCell : public engine::Node {
public:
    using Callback = std::function<void(WorldUiCell*)>;
    static constexpr int kRowTag = 147;
    static constexpr int kHookTag = 11;
    static constexpr int kFinishedState = 1;

    /** A new autoreleased row, or null. */
    static WorldUiCell* create(ZQUserQuest* quest, ZQUserQuest* previous);
    ~WorldUiCell() override;

    virtual int getQuestId() const { return _questId; }
    virtual void setQuestId(int row) { _questId = row; }

    /** The refresh: either quest may be null to keep the one held. */
    void updateContent(ZQUserQuest* quest, ZQUserQuest* previous);
    /** 1 opens the row (adventure blue, view kept green when green), 0 greys both buttons. */
    void updateAdventureBut(int on);
    void setViewToButtonColor(const engine::Color3B& color);
    /** The view button greyed (still touchable) or not. */
    void setViewGrey(bool grey);
    bool isAdventureGrey() const;
    bool isViewGrey() const;
    const engine::Color3B& getViewColor() const { return _viewColor; }

    ButtonNormal* getAdventure() const { return _adventure; }
    ButtonNormal* getToView() const { return _toView; }
    ZQUserQuest* getZQUserQuest() const { return _quest; }
    ZQUserQuest* getPreviousQuest() const { return _previous; }
    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::Label* getPriceLabel() const { return _priceLabel; }
    engine::Sprite* getHookIcon() const { return _hookIcon; }
    engine::Node* getBackground() const { return _background; }
    void addAdventureCallBack(Callback fn) { _adventureCallback = std::move(fn); }
    void addToViewCallBack(Callback fn) { _toViewCallback = std::move(fn); }

    /** "UNLOCK_CLOUD": the refresh with the quests held. */
    void unlockCloud(engine::Ref* sender);

protected:
    WorldUiCell() = default;

private:
    bool initCell(ZQUserQuest* quest, ZQUserQuest* previous);
    void hold(ZQUserQuest*& slot, ZQUserQuest* quest);
    void fill(bool refresh);
    void showPrice(int amount);
    void showHook(bool on);
    void tapped(ButtonNormal* button, const Callback& fn);

    ZQUserQuest* _quest = nullptr;
    ZQUserQuest* _previous = nullptr;
    engine::Node* _background = nullptr;
    engine::Label* _titleLabel = nullptr;
    engine::Label* _priceLabel = nullptr;
    engine::Sprite* _priceIcon = nullptr;
    engine::Sprite* _hookIcon = nullptr;
    ButtonNormal* _adventure = nullptr;
    ButtonNormal* _toView = nullptr;
    engine::Color3B _viewColor;
    Callback _adventureCallback;
    Callback _toViewCallback;
    int _questId = 0;
};
