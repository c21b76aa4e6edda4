// GLView: the headless view with its frame size, design resolution, show-all viewport and scissor.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>

namespace engine {

enum class ResolutionPolicy { SHOW_ALL };

/**
 * Show-all: scale = min(frame / design) on both axes with a centred viewport; the visible
 * size is the design size. Before setDesignResolutionSize the design size is the frame size.
 * Main thread only.
 */
class GLView : public Ref {
public:
    /** The frame size is the default frame size (1024 x 768 unless set). */
    static GLView* create(const std::string& name);
    /** What create(name) uses: the platform's surface size (the host's --frame). */
    static void setDefaultFrameSize(const Size& size);
    static Size getDefaultFrameSize();
    /** The frame size is the rectangle's size. */
    static GLView* createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor = 1.f);

    const std::string& getViewName() const { return _name; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    /** Non-positive sizes are refused (logged). */
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    /** The viewport in frame pixels. */
    const Rect& getViewPortRect() const { return _viewport; }

    /** View point (origin top left, frame pixels) to GL point (origin bottom left, design points). */
    Vec2 convertToGL(const Vec2& viewPoint) const;
    /** The inverse of convertToGL. */
    Vec2 convertToUI(const Vec2& glPoint) const;

    /** Each change is appended to the renderer's scissor log. */
    void setScissorInPoints(float x, float y, float w, float h);
    void enableScissor(bool on);
    bool isScissorEnabled() const { return _scissorEnabled; }
    /** The last rectangle set (in points). */
    Rect getScissorRect() const { return _scissor; }

    bool isOpenGLReady() const { return true; }
    void end() {}

private:
    GLView(std::string name, const Size& frame);
    void updateViewport();

    std::string _name;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    Rect _viewport;
    Rect _scissor;
    bool _scissorEnabled = false;
};

} // namespace engine
