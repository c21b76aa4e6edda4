// WindowManager: the process-wide stack of open windows, bottom first, with look-ups and closing.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}
class BaseWindow;

/**
 * The list neither owns nor retains the windows: a window adds itself when it enters the scene
 * and removes itself in its destructor, so every listed pointer is live. Look-ups give null (or
 * -1) for what is not there. Main thread only.
 */
class WindowManager {
public:
    static WindowManager* getInstance();

    void addWindow(BaseWindow* window);
    /** Removes every occurrence; the order of the others is kept. */
    void removeWindow(BaseWindow* window);
    BaseWindow* getTopWindow() const;
    int getOpenWindowCount() const { return static_cast<int>(_windows.size()); }
    /** The index from the bottom, or -1 when not listed. */
    int getWindowIndexBy(const BaseWindow* window) const;
    /** Null for an index below 0 or not below the count. */
    BaseWindow* getWindowByIndex(int index) const;
    /** The first from the bottom with that node tag, or null. */
    BaseWindow* getWindowByTag(int tag) const;
    /** The first from the bottom with that node name, or null. */
    BaseWindow* getWindowByName(const std::string& name) const;
    /** For a non-null window: takes it off the list, then asks it to close. True. */
    bool closeWindow(BaseWindow* window);
    /** Closes the top n windows (all when n, taken as unsigned, exceeds the count). True. */
    bool closeWindow(int n);
    /** Closes every window, top first, and empties the list. True. */
    bool closeAllWindow();
    /** Clears the close callback of every listed window. */
    void removeAllCloseListener();
    /** Makes the director replace the running scene; the list is not touched. */
    void replaceScene(engine::Scene* scene);

    const std::vector<BaseWindow*>& getWindows() const { return _windows; }

    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    WindowManager() = default;
    /** Off the list, delegate and touch-end listener cleared, then the close request. */
    void closeOne(BaseWindow* window);
    /** Walks a copy from the top down while the live list is not empty, closing at most `limit`. */
    void closeFromTop(size_t limit);

    std::vector<BaseWindow*> _windows;
};
