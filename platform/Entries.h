// The engine's own native entries: start, background and foreground, end, and the photo picker's answer.
#pragma once

namespace engine::platform {

/** Calls initGLContextAttrs, then applicationDidFinishLaunching; false without an application object. */
bool start();

/**
 * Going to the background: every active touch is cancelled, the application's
 * applicationDidEnterBackground runs, then the notification "event_come_to_background" is
 * posted and the custom event of the same name dispatched.
 */
void onPause();

/** applicationWillEnterForeground, then the same for "event_come_to_foreground". */
void onResume();

/** Asks the director to end (at the end of the current or next frame step). */
void requestEnd();

/**
 * Dispatches the custom event "ImagePickerEvent" with the path as its user data: a
 * `const char*`, UTF-8, valid only during the dispatch (listeners copy it). Null means no data.
 */
void raiseImagePicked(const char* localPath);

} // namespace engine::platform
