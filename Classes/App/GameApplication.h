// GameApplication: the one application object: start-up, the move to the background and the return, and the restart at the logo scene.
#pragma once

#include <ctime>
#include <string>

#include "platform/Application.h"

/** The colour, depth and stencil sizes asked of the GL context before the view is made. */
struct GLContextAttrs {
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
};

/**
 * Made once by app_native_init and kept for the process. The engine calls it at start, when
 * the app leaves the screen and when it comes back. Main thread only.
 *
 * The foreground rule: a stay of 181 s or more in the background, or a reload asked for while
 * there, restarts at the logo scene; every restart clears the pending reload, so a later short
 * stay only resumes. A shorter stay resumes the music (a wall clock set back counts as short).
 */
class GameApplication : public engine::Application {
public:
    /** Seconds in the background from which the return restarts the game. */
    static constexpr int kRestartAfterSeconds = 181;
    /** The frame interval: 30 frames per second. */
    static constexpr double kFrameInterval = 1.0 / 30.0;

    GameApplication() = default;

    void initGLContextAttrs() override;
    /** The fourteen start steps; always true (missing files are soft failures of the callees). */
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    const GLContextAttrs& getGLContextAttrs() const { return _glContextAttrs; }
    /** Wall-clock seconds of the last move to the background; 0 before the first. */
    std::time_t getBackgroundTime() const { return _backgroundTime; }

    /**
     * The search paths with the writable folder first (see the overload), for the engine's
     * writable path.
     */
    static void setSearchPaths();
    /**
     * W; W + "res/all"; W + "res/all/scene"; W + "res/pets"; "res/all"; "res/all/scene";
     * "res/pets"; the legacy folder L; then W + "ios". L = the parent of W + "/Documents/",
     * which is then deleted with its contents, but only when it lies inside the sandbox: any
     * other L is left alone and logged.
     */
    static void setSearchPaths(const std::string& writable);
    /**
     * Removes what a killed run left under `writable` (which ends with "/"): ".extract-*" and
     * "*.staging" folders in "res/" and "res/language/", and part files ending in ".part" in "tmp/", unless their
     * name carries the tag of a run that is still going; a non-folder at "tmp" is replaced by
     * an empty folder.
     */
    static void removeLeftovers(const std::string& writable);
    /** The parent of `writable` (which ends with "/") + "/Documents/". */
    static std::string legacyFolderFor(const std::string& writable);
    /** The eight scene-file loaders of the game's own node classes. */
    static void registerNodeLoaders();
    /**
     * Initialises libcurl with all its features, once per process; later calls do nothing.
     * Returns how many times it has been initialised (1 after the first call).
     */
    static int initHttpLibrary();
    /** The local reminders of the player's account, scheduled when the app leaves the screen. */
    static void scheduleReminders();
    /**
     * Back to the logo scene: the tutorial hand, the badges and the server clock go, every
     * window closes, the running scene is emptied and replaced by a new logo scene, and the
     * pending reload is cleared.
     */
    static void restart();

private:
    GLContextAttrs _glContextAttrs;
    std::time_t _backgroundTime = 0;
};

extern "C" {
/** The native start entry: creates the application object once. */
void app_native_init();
}
