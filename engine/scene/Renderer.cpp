// The headless renderer's frame record.
#include "engine/scene/Renderer.h"

namespace engine {

void Renderer::beginFrame() {
    _scissorLog.clear();
    _drawn.clear();
}

void Renderer::recordScissor(const std::string& op, const Rect& rect) {
    _scissorLog.push_back({op, rect, visiting()});
}

void Renderer::reset() {
    _scissorLog.clear();
    _drawn.clear();
    _visiting = nullptr;
}

} // namespace engine
