// SceneFileButton: a button whose picture is a scene file's node tree, reporting press, release and click.
#pragma once

#include <functional>
#include <string>

#include "UI/BaseButton.h"

/**
 * The tree is centred on the button and scaled by the screen scale (0.66 of it for a small
 * button); the button's size is the tree's times that scale. A press is taken inside a
 * rectangle of the button's size centred on it, with every ancestor visible and the global
 * touch lock free. The callback gets 0 on the press, 2 on every release while the ancestors
 * are visible and then 1 after a release inside (the click, with its sound); a cancelled touch
 * is a release. Main thread only.
 */
class SceneFileButton : public BaseButton {
public:
    using Callback = std::function<void(engine::Ref* sender, int type)>;
    static constexpr float kSmallScale = 0.66f;
    /** The callback's types. */
    static constexpr int kPressed = 0;
    static constexpr int kClicked = 1;
    static constexpr int kReleased = 2;

    /** A new autoreleased button; null when the file yields no node. */
    static SceneFileButton* create(const std::string& file, bool small);

    /** Replaces the callback. */
    void addSceneTouchListener(const Callback& fn) { _callback = fn; }
    /** Replaces the tree by that file's, scaled the same; the button takes its size. A file that
     *  yields no node leaves the button as it was. */
    void updataCotent(const std::string& file);
    /** The scene file's tree (its timelines may be run on it). */
    engine::Node* getSceneNode() const { return _sceneNode; }
    /** Runs the tree's timeline of that name; nothing when the file has none. */
    void runTimeline(const std::string& name);
    float getTreeScale() const { return _treeScale; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    SceneFileButton() = default;
    ~SceneFileButton() override = default;

private:
    bool initWithFile(const std::string& file, bool small);
    bool setTree(const std::string& file);
    bool isInsideTarget(const engine::Touch* touch) const;
    void report(int type);

    Callback _callback;
    engine::Node* _sceneNode = nullptr;
    float _treeScale = 1.f;
};
