// The treasure events of an adventure: the boxes opened with a spade or a key, the guarded box, the falling bag and the box on the ground.
#pragma once

#include <string>

#include "Features/WorldMap/EventBase.h"
#include "UI/BaseWindow.h"

/**
 * A box opened with an item (a spade or a key, bought when missing): the hero wonders, the
 * story line, then the item dialog. Cancel declines at once (state 4, the end, no wait); using
 * the item hides the buttons behind a windmill until the answer, which opens the box. Only the
 * first answer while the dialog waits counts. Main thread only.
 */
class ItemBoxEvent : public EventBase {
public:
    /** Acts only on the answer to a use request while the dialog waits. */
    void finishMessage(MessageRequest* request) override;
    /** Gives the buttons back while the dialog waits. */
    void failMessage(MessageRequest* request) override;
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

    CommonDialog* getDialog() const { return dialog; }
    bool getOwnsItem() const { return ownsItem; }

protected:
    ItemBoxEvent(const char* itemKey, const char* textKey) : _itemKey(itemKey), _textKey(textKey) {}
    void onFaceCompletedEvent(const std::string& name);
    /** The face after a face; none by default. */
    virtual void afterFace(const std::string& /*name*/) {}
    void showUseDialog();
    virtual void onButton(const std::string& name);
    void sendOpenBox(int use);
    /** Counts the player's items and colours the number on the right button. */
    void checkOwnership();
    /** The answer came: the item is used and the box opens. */
    virtual void openWithAnswer(MessageRequest* request);
    void onCompletedEvent(const std::string& name);
    void onSceneFileFrameEvent(const std::string& name);
    /** The dialog has been shown (a hook for the tutorial). */
    virtual void dialogShown() {}

    bool ownsItem = false;

private:
    const char* _itemKey;
    const char* _textKey;
};

/** The buried box dug out with the spade; in the tutorial the hand points at the spade. */
class Event6501 : public ItemBoxEvent, public WinddowDelegate {
public:
    Event6501(EventInfo* info, ExploreWindow* window);
    ~Event6501() override;
    void windowMoveOver() override;

protected:
    void afterFace(const std::string& name) override;
    void dialogShown() override;
    void onButton(const std::string& name) override;
};

/** The buried box guarded by enemies: once dug out, the story line and the battle. */
class Event6502 : public ItemBoxEvent {
public:
    Event6502(EventInfo* info, ExploreWindow* window);

protected:
    void afterFace(const std::string& name) override;
    void openWithAnswer(MessageRequest* request) override;
    void onSceneFileCompletedEvent(const std::string& name);

private:
    bool _repeatingIdle = false;
};

/** The silver box opened with the silver key. */
class Event6503 : public ItemBoxEvent {
public:
    Event6503(EventInfo* info, ExploreWindow* window);
};

/** The golden box opened with the golden key. */
class Event6504 : public ItemBoxEvent {
public:
    Event6504(EventInfo* info, ExploreWindow* window);
};

/** The bag dropping from the sky: the end is told as it falls; its "open" shows the rewards. */
class Event6505 : public EventBase {
public:
    Event6505(EventInfo* info, ExploreWindow* window);
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

private:
    void boxDown();
    void onSceneFileFrameEvent(const std::string& name);
    void onCompletedEvent(const std::string& name);
    void onSceneFileCompletedEvent(const std::string& name);
    engine::Node* _bag = nullptr;
};

/** The box lying on the ground: the story line, then it opens and the end is told. */
class Event6517 : public EventBase {
public:
    Event6517(EventInfo* info, ExploreWindow* window);
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

private:
    void onCompletedEvent(const std::string& name);
    void openBox();
    void onSceneFileFrameEvent(const std::string& name);
};
