// Layer with empty touch handlers, LayerColor and LayerMultiplex.
#pragma once

#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Touch;
class Event;

/** Anchor (0.5, 0.5) ignored for positioning; content size = the window size at creation.
 *  The touch handlers do nothing: game layers bind them into listeners. */
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

protected:
    Layer() = default;
};

/** A coloured layer: the colour's alpha becomes the opacity. */
class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

protected:
    LayerColor() = default;
};

/**
 * Shows one of its layers at a time. It retains every layer and shows layer 0 at creation;
 * switchTo(n) removes the shown layer with clean-up and adds layer n, whose enter callbacks
 * therefore run again. An index out of range is ignored (logged).
 */
class LayerMultiplex : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerMultiplex)
    template <class... Layers>
    static LayerMultiplex* create(Layer* first, Layers*... rest) {
        Vector<Layer*> layers;
        layers.pushBack(first);
        (layers.pushBack(rest), ...);
        return createWithArray(layers);
    }
    static LayerMultiplex* createWithArray(const Vector<Layer*>& layers);
    bool initWithArray(const Vector<Layer*>& layers);

    void addLayer(Layer* layer);
    void switchTo(int n);
    Layer* getEnabledLayer() const;
    int getEnabledLayerIndex() const { return _enabled; }
    ssize_t getLayerCount() const { return _layers.size(); }
    Layer* getLayerAt(int n) const;

protected:
    LayerMultiplex() = default;

    Vector<Layer*> _layers;
    int _enabled = 0;
};

} // namespace engine
