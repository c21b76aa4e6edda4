// A plain tile-level A* written straight from the search's lists: the reference for paths and their lengths.
#pragma once

#include <cstdlib>
#include <vector>

#include "Scene/Town/PathInfo.h"

namespace town_test {

/**
 * Linear scans of the open and closed lists, sorted insertion before the first node of greater
 * or equal F (so the newest first among equal F), a fresh node for every neighbour examined.
 * Slow on purpose: it is the order the finder must reproduce.
 */
class PlainAStar {
public:
    // When found is false, length stays 0 and path stays empty. Otherwise length is the sum of the
    // step costs and path holds both end tiles.
    struct Result {
        bool found = false;
        int length = 0;
        /** From the goal back to the start. */
        std::vector<engine::Vec2> path;
    };

    PlainAStar(const PathInfo& walkMap, const PathInfo::Chapters& chapters) : _map(walkMap), _chapters(chapters) {}

    // Goes by the row difference alone, so it fits only the eight neighbours find() generates:
    // from (4,10), (5,10) costs 20, (4,12) costs 10 and (4,11) costs 12.
    static int stepCost(int fromY, int toY) {
        if (fromY == toY) return 20;
        return std::abs(fromY - toY) == 2 ? 10 : 12;
    }
    // A column counts 20 and odd rows sit 10 further right. From (4,10) to (4,11) this gives |90 -
    // 80| + 5 = 15, above the step's cost of 12, so the estimate can exceed the real cost and the
    // order of expansion affects which path is found.
    static int heuristic(int x, int y, int gx, int gy) {
        return std::abs((gx * 20 + (gy % 2 ? 10 : 0)) - (x * 20 + (y % 2 ? 10 : 0))) + std::abs(gy - y) * 5;
    }

    Result find(int fx, int fy, int tx, int ty) {
        Result r;
        // A start that is already the goal counts as not found, just like an end that cannot be
        // walked on.
        if ((fx == tx && fy == ty) || !walkable(fx, fy) || !walkable(tx, ty)) return r;
        _nodes.clear();
        std::vector<int> open;
        std::vector<int> closed;
        _nodes.push_back({fx, fy, 0, 0, -1});
        open.push_back(0);
        while (!open.empty()) {
            const int cur = open.front();
            open.erase(open.begin());
            closed.push_back(cur);
            // A copy, because the push_back calls below may reallocate _nodes and would leave a
            // reference dangling.
            const Node c = _nodes[static_cast<size_t>(cur)];
            if (c.x == tx && c.y == ty) {
                r.found = true;
                r.length = c.g;
                for (int i = cur; i >= 0; i = _nodes[static_cast<size_t>(i)].parent) {
                    r.path.push_back({static_cast<float>(_nodes[static_cast<size_t>(i)].x),
                                      static_cast<float>(_nodes[static_cast<size_t>(i)].y)});
                }
                return r;
            }
            const int s = c.y % 2 ? 1 : 0;
            // The order matters: among equal F a later candidate is queued before an earlier one.
            // The diagonals depend on the row's parity: (4,10) reaches columns 3 and 4, (4,11)
            // reaches 4 and 5.
            const int cand[8][2] = {{c.x - 1, c.y},         {c.x + 1, c.y},         {c.x, c.y - 2},
                                    {c.x, c.y + 2},         {c.x - 1 + s, c.y - 1}, {c.x - 1 + s, c.y + 1},
                                    {c.x + s, c.y - 1},     {c.x + s, c.y + 1}};
            for (const auto& q : cand) {
                if (!walkable(q[0], q[1]) || indexOf(closed, q[0], q[1]) >= 0) continue;
                if (twoTile(c.x, c.y, q[0], q[1])) continue;
                const int g = c.g + stepCost(c.y, q[1]);
                const int at = indexOf(open, q[0], q[1]);
                if (at < 0) {
                    _nodes.push_back({q[0], q[1], g, heuristic(q[0], q[1], tx, ty), cur});
                    insertSorted(open, static_cast<int>(_nodes.size()) - 1);
                } else {
                    _nodes.push_back({q[0], q[1], 0, 0, -1}); // the node made for every neighbour
                    const int n = open[static_cast<size_t>(at)];
                    // Strictly less, so a route of equal cost keeps the first parent and the place
                    // in the queue.
                    if (g < _nodes[static_cast<size_t>(n)].g) {
                        _nodes[static_cast<size_t>(n)].g = g;
                        _nodes[static_cast<size_t>(n)].parent = cur;
                        // F has dropped, so the node is taken out and inserted again; otherwise
                        // the list would no longer be sorted.
                        open.erase(open.begin() + at);
                        insertSorted(open, n);
                    }
                }
            }
        }
        return r;
    }

private:
    struct Node {
        int x, y, g, h, parent;
    };

    bool walkable(int x, int y) const {
        return _map.isWalkable({static_cast<float>(x), static_cast<float>(y)}, _chapters);
    }
    // Bars straight steps between two build tiles, along a row or across two rows; diagonal steps
    // between them stay allowed.
    bool twoTile(int ax, int ay, int bx, int by) const {
        if (!_map.isBuild(ax, ay) || !_map.isBuild(bx, by)) return false;
        return (ax == bx && std::abs(ay - by) == 2) || (ay == by && std::abs(ax - bx) == 1);
    }
    // Returns the position within the list, not the index into _nodes.
    int indexOf(const std::vector<int>& list, int x, int y) const {
        for (size_t i = 0; i < list.size(); ++i) {
            const Node& n = _nodes[static_cast<size_t>(list[i])];
            if (n.x == x && n.y == y) return static_cast<int>(i);
        }
        return -1;
    }
    // With F values 30, 40, 40 queued, a new 40 goes to position 1.
    void insertSorted(std::vector<int>& open, int node) const {
        const int f = _nodes[static_cast<size_t>(node)].g + _nodes[static_cast<size_t>(node)].h;
        size_t i = 0;
        while (i < open.size()) {
            const Node& o = _nodes[static_cast<size_t>(open[i])];
            if (o.g + o.h >= f) break;
            ++i;
        }
        open.insert(open.begin() + static_cast<std::ptrdiff_t>(i), node);
    }

    // Both references are only borrowed, so the map and the chapters must outlive this object.
    const PathInfo& _map;
    const PathInfo::Chapters& _chapters;
    // The lists and the parent links hold indices into this vector, which stay valid while it
    // grows; find() clears it at each search.
    std::vector<Node> _nodes;
};

} // namespace town_test
