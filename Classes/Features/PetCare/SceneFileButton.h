// SceneFileButton: a button whose picture is a scene file's node tree, reporting press, release and click.
#pragma once

#include <functional>
#include <string>

#include "UI/BaseButton.h"

/**
 * The tree is centred on the button and scaled by the screen scale (0.66 of it for a small
 * button); the button's size is the tree's times that scale. The callback gets 0 on a press,
 * 2 on every release and then 1 after a release inside. The press and release scalings of the
 * pet-care buttons come with their own work. Main thread only.
 */
class SceneFileButton : public BaseButton {
public:
    using Callback = std::function<void(engine::Ref* sender, int type)>;

    /** A new autoreleased button; null when the file yields no node. */
    static SceneFileButton* create(const std::string& file, bool small);

    /** Replaces the callback. */
    void addSceneTouchListener(const Callback& fn) { _callback = fn; }
    /** The scene file's tree (its timelines may be run on it). */
    engine::Node* getSceneNode() const { return _sceneNode; }
    /** Runs the tree's timeline of that name; nothing when the file has none. */
    void runTimeline(const std::string& name);

protected:
    SceneFileButton() = default;
    ~SceneFileButton() override = default;

private:
    bool initWithFile(const std::string& file, bool small);
    void report(engine::Ref* sender, int type);

    Callback _callback;
    engine::Node* _sceneNode = nullptr;
};
