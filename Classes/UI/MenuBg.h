// MenuBg: the shadowed speech-bubble panel of small popups, with a pointer on one side.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class GreySprite;

/** The pointer's size: 1 big, any other value small. */
using ArrowsType = int;
enum : ArrowsType { ArrowsSmall = 0, ArrowsBig = 1 };

/** The panel side the pointer sits on; other values leave it at the body's origin, unturned. */
using ArrowDirection = int;
enum : ArrowDirection { ArrowTop = 0, ArrowRight = 1, ArrowBottom = 2, ArrowLeft = 3 };

/**
 * The body is a UiUtil shadow panel of the given size and colour whose lower-left corner sits
 * at the bubble's position (addTouch centres it instead); the pointer is the body's child and
 * overlaps the panel's edge by 6 scaled. The blue style has fixed shadow metrics and a blue
 * pointer always under the panel. A pointer frame missing from the cache leaves the bubble
 * without a pointer. Callers add their content to the bubble or to getBody(). The destructor
 * drops every notification observer of the bubble (derived tips register some). Main thread only.
 */
class MenuBg : public engine::Node {
public:
    /** A new autoreleased bubble through init, or null when init fails. */
    static MenuBg* createMenuBg(const engine::Size& size, ArrowsType kind, ArrowDirection side, float offset,
                                const engine::Color3B& color, bool blue);

    using engine::Node::init;
    virtual bool init(const engine::Size& size, ArrowsType kind, ArrowDirection side, float offset,
                      const engine::Color3B& color, bool blue);

    /** Centres the panel on the bubble's position. */
    void addTouch();

    engine::Node* getBody() const { return _body; }
    GreySprite* getArrow() const { return _arrow; }
    const engine::Size& getSize() const { return _size; }
    ArrowsType getArrowsType() const { return _arrowsType; }
    ArrowDirection getArrowDirection() const { return _arrowDirection; }
    float getArrowOffset() const { return _offset; }

    ~MenuBg() override;

protected:
    MenuBg() = default;

private:
    void addBluePointer();
    void addStandardPointer();

    engine::Size _size;
    ArrowsType _arrowsType = ArrowsSmall;
    ArrowDirection _arrowDirection = ArrowTop;
    float _offset = 0.f;
    engine::Node* _body = nullptr;
    GreySprite* _arrow = nullptr;
};
