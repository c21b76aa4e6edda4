// BaseWindow: the base of every window and dialog (size presets, panel, content layer, title, close button, dim layer, slide-in, closing), with BaseNode and WinddowDelegate.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/DataDef.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class LayerColor;
class Scene;
class Touch;
}
class BaseWindow;
class TitleNode;

/** The engine node that remembers the sprite sheets a window loaded, to unload them at its end. */
class BaseNode : public engine::Node {
public:
    void addRemovePlist(const std::set<std::string>& files);
    void addRemovePlist(const std::string& file);
    /** Unloads every recorded sheet through ResourceManager, then forgets them. */
    void destroyPlist();
    const std::set<std::string>& getPlistSet() const { return plistSet; }

protected:
    BaseNode() = default;
    std::set<std::string> plistSet;
};

/**
 * What a window tells whoever opened it. Every operation does nothing by default. Held as a
 * plain pointer, never owned; a window forgets a delegate that posts "BaseWindowRemove" with
 * itself when it is destroyed.
 */
class WinddowDelegate {
public:
    /** The window is being removed. */
    virtual void windowClose(BaseWindow* /*window*/) {}
    /** Not called by the window framework. */
    virtual void windowOpen() {}
    /** A close was asked while the window's isFirstColse is set: the delegate decides. */
    virtual void windowCloseByCallback(BaseWindow* /*window*/) {}
    /** The window finished sliding in (or was shown without sliding). */
    virtual void windowMoveOver() {}
    /** Right after windowMoveOver. */
    virtual void windowCreateOver(BaseWindow* /*window*/) {}

protected:
    // Virtual so that the many classes mixing this in stay clean under -Wnon-virtual-dtor;
    // protected because a delegate is never deleted through this interface.
    virtual ~WinddowDelegate() = default;
};

/**
 * A window covers the screen; its panel is centred and its children go into the content layer.
 * It is listed by WindowManager from entering the scene to its destruction. Showing puts it in a
 * root node with an optional dim layer (tag 521) and a blank menu that swallows every touch
 * below it, and holds the global touch lock while it slides in. Closing (close button, a tap
 * outside the panel, removeWindowFromParent) runs once; later requests and a second close do
 * nothing. Destruction gives the lock back, takes the window off the stack and shows the dim
 * layer of the new top window. Missing parts turn the operations that use them into no-ops.
 * Factories return autoreleased windows. Main thread only.
 */
class BaseWindow : public BaseNode {
public:
    static constexpr int kDimTag = 521;
    static constexpr int kCloseButtonTag = 148;
    static constexpr int kTitleShadowTag = 146;
    static constexpr int kCloseButtonZ = 10;
    static constexpr int kTitleZ = 1000;
    static constexpr const char* kRemoveNotification = "BaseWindowRemove";

    static BaseWindow* create(DataDef::WindowsType type, const char* title, bool closeButton);
    static BaseWindow* create(DataDef::WindowsType type, const char* title);
    static BaseWindow* create(DataDef::WindowsType type);
    static BaseWindow* create(DataDef::WindowsType type, bool closeButton);
    /** The full-width layout, swallowing touches; the point is not used. */
    static BaseWindow* create(const engine::Size& size, bool fullWidth, const char* title, bool closeButton,
                              const engine::Vec2& point);
    /** The full-screen layout: never slides, never closes on a tap outside. */
    static BaseWindow* create(const char* title, bool closeButton);

    bool initWindow(DataDef::WindowsType type, const char* title, bool closeButton);
    bool initWindow(DataDef::WindowsType type, const char* title);
    bool initWindow(DataDef::WindowsType type);
    bool initWindow(DataDef::WindowsType type, bool closeButton);
    bool initWindow(const engine::Size& size, bool fullWidth, const char* title, bool closeButton,
                    const engine::Vec2& point, bool swallowTouches);
    bool initFullWindow(const char* title, bool closeButton);

    // --- showing and closing ------------------------------------------------------------
    /** Shows the window on the running scene (nothing without one). */
    void addAtSceneCenter(bool slide, bool dim);
    void addAtSceneCenter(engine::Scene* scene, bool slide, bool dim);
    /** The close request: to the delegate with isFirstColse, else the removal, once. True. */
    bool removeWindowFromParent();
    /** Starts the removal once. */
    void startRemoveThisByTimer();
    /** Removes the window now, unless a removal already ran. */
    void removeThisByTimer(float dt);
    virtual void closeButtonTouch(engine::Ref* sender);

    // --- content and parts --------------------------------------------------------------
    engine::LayerColor* getContent() const { return content; }
    void addChildFromContent(engine::Node* node);
    engine::Size getWindowContentSize() const;
    /** The node the window sits in on its scene; null before it is added, and once that node went
     *  with its scene while something still holds the window. */
    engine::Node* getRootNode() const { return rootNode != nullptr && getParent() == rootNode ? rootNode : nullptr; }
    void setTitle(const std::string& title);
    void setTitleZorder(int z);
    engine::Vec2 getCloseButtonPoint() const;
    BaseButton* getCloseButton() const { return closeButton; }
    TitleNode* getTitleNode() const { return titleNode; }
    engine::Node* getContentBg() const { return contentBg; }
    void showCloseButtonArrow(engine::Ref* sender);
    void addTouchEndListener(const BaseButton::Listener& fn) { touchEndListener = fn; }
    /** Cleared by the window stack when it closes the window; never called by the framework. */
    void clearTouchEndListener() { touchEndListener = nullptr; }
    /** The tree of a scene file, with the sheets it loaded recorded for unloading; null when it
     *  cannot be read. Not added anywhere. */
    engine::Node* createSceneFileNode(const std::string& file);
    /** Observer of "BaseWindowRemove": forgets a delegate that is the object going away. */
    void removeDelegate(engine::Ref* object);

    /** The z order goes to the root node; nothing without one. */
    void setZOrder(int z);

    virtual engine::Vec2 getContentBgPosition() const { return contentBgPosition; }
    virtual void setContentBgPosition(const engine::Vec2& p) { contentBgPosition = p; }
    virtual float getTitlePosY() const { return titlePosY; }
    virtual void setTitlePosY(float y) { titlePosY = y; }
    virtual bool getTouchColse() const { return touchColse; }
    virtual void setTouchColse(bool on) { touchColse = on; }
    virtual bool getIsFirstColse() const { return isFirstColse; }
    virtual void setIsFirstColse(bool on) { isFirstColse = on; }
    virtual bool getIsOneByOneTouchLister() const { return isOneByOneTouchLister; }
    virtual void setIsOneByOneTouchLister(bool on) { isOneByOneTouchLister = on; }

    bool getIsMoveOver() const { return isMoveOver; }
    bool getIsClosing() const { return isClosing; }
    bool getIsTouching() const { return isTouching; }
    const engine::Size& getBgSize() const { return bgSize; }
    const engine::Size& getContentBgSize() const { return contentSize; }
    const engine::Color4B& getContentColor() const { return contentColor; }
    const engine::Size& getTitleSize() const { return titleSize; }
    const engine::Size& getCloseButtonSize() const { return closeButtonSize; }

    /** Splits `text` at every `separator` into `out` (appended): "60,54" gives 60 and 54, the
     *  empty text one empty piece. */
    static void split(const std::string& text, const char* separator, std::vector<std::string>& out);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    std::function<void(BaseWindow*)> closeCallBack;
    WinddowDelegate* delegate = nullptr;

protected:
    BaseWindow();
    ~BaseWindow() override;

    /** Loads the size preset of that row name ("bigNormalWindow" for an unknown one). */
    void parsSC(const char* presetName);
    void createCloseBut();
    void addTouch(bool swallow);
    bool isTouchInside(const engine::Touch* touch) const;
    bool hasVisibleParents() const;
    bool isEnabled() const { return true; }
    void moveOver();
    /** The title bar and its shadow strip in the content layer. */
    void addTitle(const char* title, int z);
    /** Remembers what this window is as a delegate, for removeDelegate of other windows. */
    void noteSelfAsDelegate();

    bool onWindowTouchBegan(engine::Touch* touch);
    void onWindowTouchEnded(engine::Touch* touch);

    BaseButton::Listener touchEndListener;
    bool isMoveOver = false;
    bool isRemoveStarted = false;
    bool isClosing = false;
    engine::Size bgSize;
    engine::Node* contentBg = nullptr;
    bool hasCloseButton = false;
    engine::Vec2 touchBeganPoint;
    BaseButton* closeButton = nullptr;
    bool isTouching = false;
    engine::LayerColor* content = nullptr;
    TitleNode* titleNode = nullptr;
    engine::Size closeButtonSize;
    bool isNoSlide = false;
    engine::Color4B contentColor;
    engine::Vec2 contentBgPosition;
    engine::Size contentSize;
    std::string spriteBGFrameName;
    std::string contentBGMeterial;
    float titlePosY = 0.f;
    engine::Size titleSize;
    std::string titleBGFrameName;
    std::string titleBGShadowName;
    std::string titleMeterialName;
    float titleOffset = 0.f;
    engine::Size closeButtonPosition;
    engine::Node* rootNode = nullptr;
    bool touchColse = true;
    bool isFirstColse = false;
    bool isOneByOneTouchLister = true;

private:
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    WinddowDelegate* _selfAsDelegate = nullptr;
    bool _observing = false;
};
