// StoryManager: the story dialogues (scripted conversations by story id); one per account.
#pragma once

#include <string>
#include <vector>

#include "Model/ModelProperty.h"
#include "engine/base/Ref.h"

/** One line of a conversation: a plain value, copied freely. */
struct StorySay {
    /** 1: the speaker stands on the right; anything else on the left. */
    int way = 0;
    /** The speaking person: 1 the player's own character, above 1 a person row, 0 or less none. */
    int ppid = 0;
    /** The speaking pet when no person speaks: 1 the player's first pet, above 1 a species. */
    int piid = 0;
    /** The face animation of a speaking person. */
    std::string face;
    /** The text key of the line. */
    std::string say;
};

/** One group of lines an opponent may say at the start of a battle. */
struct StorySayStart : std::vector<StorySay> {
    using std::vector<StorySay>::vector;
};
/** One group of lines an opponent may say after a win. */
struct StorySayWin : std::vector<StorySay> {
    using std::vector<StorySay>::vector;
};
/** One group of lines an opponent may say after a loss. */
struct StorySayLose : std::vector<StorySay> {
    using std::vector<StorySay>::vector;
};

/** One story: its id, its type (0 a conversation) and its lines. Lists are copied in and out. */
class ZQStory : public engine::Ref {
  public:
    /** A new empty story (count 1). */
    ZQStory() = default;
    ~ZQStory() override = default;
    ZQStory(const ZQStory&) = delete;
    ZQStory& operator=(const ZQStory&) = delete;

    virtual int getStid() const { return _stid; }
    virtual void setStid(int stid) { _stid = stid; }
    virtual int getType() const { return _type; }
    virtual void setType(int type) { _type = type; }
    virtual std::vector<StorySay> getStorySayVector() const { return _says; }
    virtual void setStorySayVector(std::vector<StorySay> says) { _says = std::move(says); }
    virtual std::vector<StorySayStart> getStorySayStartVector() const { return _start; }
    virtual void setStorySayStartVector(std::vector<StorySayStart> groups) { _start = std::move(groups); }
    virtual std::vector<StorySayWin> getStorySayWinVector() const { return _win; }
    virtual void setStorySayWinVector(std::vector<StorySayWin> groups) { _win = std::move(groups); }
    virtual std::vector<StorySayLose> getStorySayLoseVector() const { return _lose; }
    virtual void setStorySayLoseVector(std::vector<StorySayLose> groups) { _lose = std::move(groups); }

  private:
    int _stid = 0;
    int _type = 0;
    std::vector<StorySay> _says;
    std::vector<StorySayStart> _start;
    std::vector<StorySayWin> _win;
    std::vector<StorySayLose> _lose;
};

/**
 * One per account, made and owned by it. It loads the story table ("story.sc") when made,
 * holds the stories in table order and releases them when destroyed. Main thread only.
 */
class StoryManager : public engine::Ref {
  public:
    /** Loads the story table; a table that is not an array leaves it empty. */
    StoryManager();
    ~StoryManager() override { model_refs::releaseAll(_stories); }
    StoryManager(const StoryManager&) = delete;
    StoryManager& operator=(const StoryManager&) = delete;

    /** A copy of the list; the stories themselves are shared. */
    virtual std::vector<ZQStory*> getStoryScVector() const { return _stories; }
    /** Replaces the list: the new stories are retained, then the old ones released; null
     *  entries are dropped. */
    virtual void setStoryScVector(std::vector<ZQStory*> stories) {
        std::erase(stories, nullptr);
        model_refs::assign(_stories, stories);
    }

  private:
    void init();

    std::vector<ZQStory*> _stories;
};
