// The headless renderer's frame record.
#include "engine/scene/Renderer.h"

namespace engine {

void Renderer::beginFrame() {
    _scissorLog.clear();
    _drawn.clear();
}

void Renderer::recordScissor(const std::string& op, const Rect& rect) {
    // Filled in place: an entry built aside and moved in copied the name twice.
    ScissorEntry& entry = _scissorLog.emplace_back();
    entry.op = op;
    entry.rect = rect;
    entry.node = visiting();
}

void Renderer::reset() {
    _scissorLog.clear();
    _drawn.clear();
    _visiting = nullptr;
}

} // namespace engine
