// The headless render pass's record: nodes drawn and the per-frame log of scissor changes.
#pragma once

#include "engine/base/Types.h"

#include <string_view>
#include <vector>

namespace engine {

class Node;

/** Owned by the director; main thread only. */
class Renderer {
public:
    struct ScissorEntry {
        /** "set" (setScissorInPoints), "enable" or "disable" (enableScissor); a view of a name
         *  that lives as long as the program, so logging it copies nothing. */
        std::string_view op;
        Rect rect;
        /** The node being visited at the time (null outside the render pass). */
        const Node* node = nullptr;
    };

    /** Marks the node being visited; overrides of Node::visit that set scissors open one first.
     *  Scopes nest: the one closing gives the mark back to the node of the scope around it. */
    class VisitScope {
    public:
        // The node before lives in the scope itself: every node's visit opens one, and a
        // saved pointer costs it less than a push onto a list and a pop.
        VisitScope(Renderer& r, const Node* node) : _renderer(r), _outer(r._visiting) { r._visiting = node; }
        ~VisitScope() { _renderer._visiting = _outer; }
        VisitScope(const VisitScope&) = delete;
        VisitScope& operator=(const VisitScope&) = delete;
    private:
        Renderer& _renderer;
        const Node* _outer;
    };

    /** Starts a frame's pass: the log and the draw count start empty. */
    void beginFrame();
    /** `op` must outlive the log (a string literal). */
    void recordScissor(std::string_view op, const Rect& rect) { _scissorLog.push_back({op, rect, _visiting}); }
    void recordDraw(const Node* node) {
        // The growth apart: inlined, its registers and frame would be a cost of every leaf's visit.
        if (_drawn.size() == _drawn.capacity()) [[unlikely]] {
            recordDrawGrowing(node);
            return;
        }
        _drawn.push_back(node);
    }

    /** The scissor changes of the current (or last) frame, in order. */
    const std::vector<ScissorEntry>& scissorLog() const { return _scissorLog; }
    /** Nodes whose draw() ran in the current (or last) frame, in drawing order. */
    const std::vector<const Node*>& drawnNodes() const { return _drawn; }
    const Node* visiting() const { return _visiting; }
    void reset();

private:
    void recordDrawGrowing(const Node* node);

    std::vector<ScissorEntry> _scissorLog;
    std::vector<const Node*> _drawn;
    const Node* _visiting = nullptr;
};

} // namespace engine
