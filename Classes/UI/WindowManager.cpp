// WindowManager: the list of open windows and the ways of closing them.
#include "UI/WindowManager.h"

#include <algorithm>

#include "UI/BaseWindow.h"
#include "engine/scene/Director.h"

// Built on the first call and never deleted, so a window destroyed late in shutdown can still
// unlist itself.
WindowManager* WindowManager::getInstance() {
    static WindowManager* instance = new WindowManager();
    return instance;
}

// Duplicates are not checked; a window added twice is listed twice until removeWindow erases both
// entries.
void WindowManager::addWindow(BaseWindow* window) {
    if (window != nullptr) _windows.push_back(window);
}

void WindowManager::removeWindow(BaseWindow* window) { std::erase(_windows, window); }

BaseWindow* WindowManager::getTopWindow() const { return _windows.empty() ? nullptr : _windows.back(); }

// Compares pointers only, so the argument is never dereferenced.
int WindowManager::getWindowIndexBy(const BaseWindow* window) const {
    const auto it = std::find(_windows.begin(), _windows.end(), window);
    return it == _windows.end() ? -1 : static_cast<int>(it - _windows.begin());
}

BaseWindow* WindowManager::getWindowByIndex(int index) const {
    if (index < 0 || index >= getOpenWindowCount()) return nullptr;
    return _windows[static_cast<size_t>(index)];
}

BaseWindow* WindowManager::getWindowByTag(int tag) const {
    for (BaseWindow* w : _windows) {
        if (w->getTag() == tag) return w;
    }
    return nullptr;
}

BaseWindow* WindowManager::getWindowByName(const std::string& name) const {
    for (BaseWindow* w : _windows) {
        if (w->getName() == name) return w;
    }
    return nullptr;
}

// Unlike closeOne, this leaves the delegate and touch-end listener in place while the window
// closes.
bool WindowManager::closeWindow(BaseWindow* window) {
    if (window == nullptr) return true;
    removeWindow(window);
    window->removeWindowFromParent();
    return true;
}

// The callbacks are cleared before the close request, so nothing the request sets off can reach
// them through this window.
void WindowManager::closeOne(BaseWindow* window) {
    removeWindow(window);
    window->delegate = nullptr;
    window->clearTouchEndListener();
    window->removeWindowFromParent();
}

void WindowManager::closeFromTop(size_t limit) {
    // closeOne changes _windows, which would invalidate iterators over it, hence the copy.
    const std::vector<BaseWindow*> snapshot = _windows;
    size_t closed = 0;
    // Skipped windows do not count: with A, B, C listed and limit 2, if closing C destroys B, A is
    // closed next.
    for (auto it = snapshot.rbegin(); it != snapshot.rend() && !_windows.empty() && closed < limit; ++it) {
        // A window destroyed by an earlier close in this walk has left the live list.
        if (std::find(_windows.begin(), _windows.end(), *it) == _windows.end()) continue;
        closeOne(*it);
        ++closed;
    }
}

bool WindowManager::closeWindow(int n) {
    // An n of -1 becomes 4294967295 and closes everything; the call below then finds an empty
    // list.
    if (_windows.size() < static_cast<size_t>(static_cast<unsigned>(n))) closeAllWindow();
    closeFromTop(static_cast<size_t>(static_cast<unsigned>(n)));
    return true;
}

bool WindowManager::closeAllWindow() {
    closeFromTop(_windows.size());
    _windows.clear();
    return true;
}

void WindowManager::removeAllCloseListener() {
    for (BaseWindow* w : _windows) w->closeCallBack = nullptr;
}

void WindowManager::replaceScene(engine::Scene* scene) { engine::Director::getInstance()->replaceScene(scene); }
