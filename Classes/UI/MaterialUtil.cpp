// MaterialUtil: repeating material textures clipped to the node they decorate.
#include "UI/MaterialUtil.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/GLConstants.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"

namespace {
// Lays a tiled texture over a node by giving the node a clipped sprite as a child. Each
// addMaterial variant gets its texture through loadTexture, makes a sprite whose texture rectangle
// may be larger than the image, and hangs it in a clipping node. Two variants clip with a tagged
// scroll view, which removeMaterial can find again; the third clips with an untagged rectangle
// node. Nothing is remembered between calls: what was added lives only among the node's children.
constexpr const char* kButtonMaterial = "meterial_button_backgroud_01.png";

// A scroll view that only clips: touch off, so it never takes a drag from the panel.
engine::ScrollView* clipView(const engine::Size& size, engine::Node* container) {
    engine::ScrollView* view = engine::ScrollView::create(size, container);
    if (view != nullptr) view->setTouchEnabled(false);
    return view;
}
} // namespace

MaterialUtil* MaterialUtil::getInstance() {
    static MaterialUtil* instance = new MaterialUtil();
    return instance;
}

std::string MaterialUtil::materialFile(const std::string& name) {
    static const char* const kKnown[] = {
        "meterial_content_backgroud_01.png",
        "meterial_button_backgroud_01.png",
        "meterial_window_title_backgroud_01.png",
    };
    for (const char* known : kKnown) {
        if (name == known) return std::string("res/all/") + known;
    }
    return name;
}

engine::Texture2D* MaterialUtil::loadTexture(const std::string& name) {
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(materialFile(name));
    // Repeat wrapping lets a rectangle larger than the image tile: 200 wide over an image 64 wide
    // repeats it a little over three times. The texture is shared through the cache, so these
    // settings reach its other users too.
    if (texture != nullptr) texture->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    return texture;
}

void MaterialUtil::addMaterial(engine::Node* node, const char* name) {
    if (node == nullptr || name == nullptr) return;
    engine::Texture2D* texture = loadTexture(name);
    if (texture == nullptr) return;
    const engine::Size size = node->getContentSize();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height));
    if (sprite == nullptr) return;
    // With its anchor in the lower-left corner the sprite starts at the container's origin, not
    // centred on it.
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    engine::Node* container = engine::Node::create();
    container->addChild(sprite);
    engine::ScrollView* view = clipView(size, container);
    if (view == nullptr) return;
    view->setPosition(engine::Vec2::ZERO);
    node->addChild(view, 0, kMaterialTag);
}

void MaterialUtil::addMaterial(engine::Node* node, const engine::Size& size) {
    if (node == nullptr) return;
    engine::Texture2D* texture = loadTexture(kButtonMaterial);
    if (texture == nullptr) return;
    const engine::Size nodeSize = node->getContentSize();
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, nodeSize.width, nodeSize.height));
    if (sprite == nullptr) return;
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    engine::Node* container = engine::Node::create();
    container->addChild(sprite);
    engine::ScrollView* view = clipView(size, container);
    if (view == nullptr) return;
    // The position set below is the node's middle, so the view has to be placed by its own centre:
    // a 190 x 70 view on a 200 x 80 node sits at (100, 40) and leaves 5 free on each side.
    view->ignoreAnchorPointForPosition(false);
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setPosition(engine::Vec2(nodeSize.width / 2, nodeSize.height / 2));
    node->addChild(view, 0, kMaterialTag);
}

void MaterialUtil::addMaterial(engine::Node* node, const engine::Rect& rect, const char* name) {
    if (node == nullptr || name == nullptr) return;
    engine::Node* parent = node->getParent();
    // Under a hidden parent nothing is added, so the call has to be made again once the parent
    // shows.
    if (parent == nullptr || !parent->isVisible()) return;
    engine::Texture2D* texture = loadTexture(name);
    if (texture == nullptr) return;
    const engine::Size size = node->getContentSize();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(
        texture, engine::Rect(0, 0, size.width * node->getScaleX(), size.height * node->getScaleY()));
    if (sprite == nullptr) return;
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    engine::ClippingRectangleNode* clip = engine::ClippingRectangleNode::create(rect);
    clip->addChild(sprite, 0);
    node->addChild(clip);
}

void MaterialUtil::removeMaterial(engine::Node* node) {
    if (node == nullptr) return;
    // One view goes per call, so a node given a material twice needs two calls.
    if (engine::Node* view = node->getChildByTag(kMaterialTag)) view->removeFromParent();
}
