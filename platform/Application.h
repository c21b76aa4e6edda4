// engine::Application: the base of the game's application object, called by the platform's entries.
#pragma once

#include <string>
#include <vector>

namespace engine {

/**
 * One application object at a time: the constructor makes it the instance, the destructor
 * clears that. The platform's start(), onPause() and onResume() call the virtuals.
 * Main thread only.
 */
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /** The live application object, or null. */
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    /** Records the address in openedUrls(); opens nothing and returns true. */
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return _openedUrls; }

private:
    std::vector<std::string> _openedUrls;
};

} // namespace engine
