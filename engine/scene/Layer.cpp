// Layer, LayerColor and LayerMultiplex.
#include "engine/scene/Layer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

// Sizes layers to the window, tints them, or shows one out of a list. Both other init paths run
// Layer::init() first and then apply their own size, colour or layers. LayerMultiplex keeps its
// list apart from the node's children: the list keeps hidden layers alive, while being a child is
// what puts one on the scene.
bool Layer::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    // It has not gone to the autorelease pool yet, so deleting it here frees it once.
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Qualified on purpose: a virtual init() would land in LayerColor::init(), which calls this
    // method again without end.
    if (!Layer::init()) return false;
    _color = Color3B(color.r, color.g, color.b);
    _opacity = color.a;
    // Must follow Layer::init(), which sets the window size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& layers) {
    auto* multiplex = new LayerMultiplex();
    if (multiplex->initWithArray(layers)) {
        multiplex->autorelease();
        return multiplex;
    }
    delete multiplex;
    return nullptr;
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& layers) {
    if (!Layer::init()) return false;
    _layers = layers;
    _enabled = 0;
    // An empty list is accepted; getEnabledLayer() then returns null.
    if (!_layers.empty()) addChild(_layers.at(0));
    return true;
}

// Only stored, not shown: the layer becomes a child when switchTo() is called with its index.
void LayerMultiplex::addLayer(Layer* layer) { _layers.pushBack(layer); }

Layer* LayerMultiplex::getLayerAt(int n) const {
    if (n < 0 || n >= _layers.size()) return nullptr;
    return _layers.at(n);
}

Layer* LayerMultiplex::getEnabledLayer() const { return getLayerAt(_enabled); }

void LayerMultiplex::switchTo(int n) {
    if (n < 0 || n >= _layers.size()) {
        log("LayerMultiplex::switchTo(%d) out of range (%d layers)", n, int(_layers.size()));
        return;
    }
    // The parent check covers a shown layer that was taken out by other code. The list's reference
    // keeps the removed layer alive for a later switch.
    if (Layer* shown = getEnabledLayer(); shown && shown->getParent() == this) removeChild(shown, true);
    // Set before addChild(), so the new layer's enter callbacks already see their own index.
    _enabled = n;
    Layer* next = _layers.at(n);
    // addChild() aborts on a node that still has a parent, so a layer placed elsewhere is taken
    // from there first.
    if (next->getParent()) next->removeFromParentAndCleanup(true);
    addChild(next);
}

} // namespace engine
