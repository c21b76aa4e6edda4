// SayDialog: the story dialogue box that plays one conversation line by line, with the speaker's face, a name tag and
// the text.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Model/StoryManager.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Touch;
}  // namespace engine

/** Which group of an opponent's story replaces the lines. */
enum SAYTYPE {
    SAYTYPE_NONE = 0,
    SAYTYPE_START = 1,
    SAYTYPE_WIN = 2,
    SAYTYPE_LOSE = 3,
};

/**
 * Covers the window and swallows the touches it claims. The lines are those of the first story
 * of myAccount's story manager whose id is the say id (none without an account or a story).
 * The first line shows when the dialog enters the stage; each tap shows the next; the tap after
 * the last, or entering with no lines, ends the conversation: the close callback runs once with
 * (dialog, say id), then, with remove on close, the dialog leaves its parent with clean-up.
 * Missing people, pets, face files and frames leave that part out. The sprite sheets its faces
 * loaded are unloaded when it is destroyed. Main thread only.
 */
class SayDialog : public engine::Node {
  public:
    using CloseCallback = std::function<void(engine::Node* dialog, int sayId)>;
    using TextCallback = std::function<std::string(int sayId, int lineIndex, const std::string& text)>;

    /** Null when it cannot be built. */
    static SayDialog* create(int sayId, bool removeOnClose = true, bool dim = true);

    ~SayDialog() override;

    /** Replaces the lines by one group, drawn at random, of the story's start, win or lose
     *  groups; with no such group (or SAYTYPE_NONE) the lines stay. */
    void setNpcFightSay(int type);
    /** Shows the next line, or ends the conversation after the last. */
    void updateContent();
    /** Ends the conversation. */
    void onCloseSayDialog();

    void setCloseCallback(CloseCallback fn) { _closeCallback = std::move(fn); }
    void setTextCallback(TextCallback fn) { _textCallback = std::move(fn); }
    /** While set, a tap advances only when it begins and ends outside the speech box. */
    void setOutsideOnly(bool on) { _outsideOnly = on; }

    int getSayId() const { return _sayId; }
    int getLineIndex() const { return _lineIndex; }
    const std::vector<StorySay>& getLines() const { return _lines; }
    engine::Node* getSpeechBox() const { return _speechBox; }
    engine::Node* getNameTag() const { return _nameTag; }
    engine::Label* getTextLabel() const { return _text; }
    engine::Node* getFace() const { return _face; }
    const std::set<std::string>& getLoadedSheets() const { return _loadedSheets; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    void onExit() override;

  protected:
    SayDialog() = default;

  private:
    bool initCount(int sayId, bool dim);
    ZQStory* findStory() const;
    void cerateImage(const std::string& file, const std::string& animation, bool right, bool person);
    void creatLable(const std::string& text);
    void createTiled(const std::string& name, bool right);
    void removeFace();
    void advance(const engine::Vec2& endPoint);

    CloseCallback _closeCallback;
    TextCallback _textCallback;
    int _sayId = 0;
    int _lineIndex = 0;
    engine::Node* _speechBox = nullptr;
    engine::Node* _nameTag = nullptr;
    engine::Label* _text = nullptr;
    engine::Node* _face = nullptr;
    std::vector<StorySay> _lines;
    bool _removeOnClose = true;
    bool _outsideOnly = false;
    engine::Vec2 _touchStart;
    engine::Vec2 _textPosition;
    std::set<std::string> _loadedSheets;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};
