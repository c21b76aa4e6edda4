// The headless renderer's frame record.
#include "engine/scene/Renderer.h"

namespace engine {

Renderer::VisitScope::VisitScope(Renderer& r, const Node* node) : _renderer(r) { r._visiting.push_back(node); }

Renderer::VisitScope::~VisitScope() { _renderer._visiting.pop_back(); }

void Renderer::beginFrame() {
    _scissorLog.clear();
    _drawn.clear();
}

void Renderer::recordScissor(const std::string& op, const Rect& rect) {
    _scissorLog.push_back({op, rect, visiting()});
}

void Renderer::recordDraw(const Node* node) { _drawn.push_back(node); }

void Renderer::reset() {
    _scissorLog.clear();
    _drawn.clear();
    _visiting.clear();
}

} // namespace engine
