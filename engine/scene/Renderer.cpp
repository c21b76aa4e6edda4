// The headless renderer's frame record.
#include "engine/scene/Renderer.h"

namespace engine {

void Renderer::beginFrame() {
    _scissorLog.clear();
    _drawn.clear();
}

void Renderer::recordDrawGrowing(const Node* node) { _drawn.push_back(node); }

void Renderer::reset() {
    _scissorLog.clear();
    _drawn.clear();
    _visiting = nullptr;
}

} // namespace engine
