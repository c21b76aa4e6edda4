// Tile-level town path search over 1,000 fixed queries against Boost.Graph's A* doing the same search on the same grid.
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/detail/d_ary_heap.hpp>
#include <boost/graph/relax.hpp>

#include "Scene/Town/Map/AStarPathFinder.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/PlainAStar.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Grid size in tiles: 52 × 132 gives the graph 6,864 vertices, walkable or not.
constexpr int kW = 52;
constexpr int kH = 132;
constexpr int kQueries = 1000;

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Row-major numbering, which ScreenDistance undoes with % and /: (3, 2) becomes 2 * 52 + 3 = 107,
// and 107 % 52 = 3, 107 / 52 = 2. Nothing is range-checked: (-1, 2) would give 103, which is the
// tile (51, 1).
int vertexOf(int x, int y) { return y * kW + x; }

/**
 * Nine islands of three chapters in a 3 × 3 layout, split by water (a column of walls, three
 * rows of walls) and joined by bridges; scattered walls and open land; islands 8 and 9 only
 * partly unlocked; a hundred-odd buildings, some of whose tiles stay walkable.
 */
struct Town {
    std::vector<std::pair<engine::Vec2, engine::Vec2>> queries;
    Graph graph{static_cast<Graph::vertices_size_type>(kW * kH)};

    // One fixed-seed generator feeds the tiles, then the buildings, then the queries. An extra
    // draw anywhere shifts everything drawn after it, and so changes the workload and makes
    // timings incomparable with earlier ones.
    Town() {
        std::mt19937 rng(20261227u);
        engine::TMXMapInfo info;
        info.orientation = engine::TMXOrientationStaggered;
        info.width = kW;
        info.height = kH;
        info.tileWidth = 64;
        info.tileHeight = 32;
        engine::TMXTilesetInfo tileset;
        tileset.name = "ground";
        tileset.firstGid = 1;
        tileset.tileSize = engine::Size(64, 32);
        info.tilesets.push_back(tileset);
        engine::TMXLayerInfo layer;
        layer.name = "layer";
        layer.width = kW;
        layer.height = kH;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) layer.gids.push_back(static_cast<uint32_t>(gidAt(x, y, rng)));
        }
        info.layers.push_back(layer);
        MapManager::getInstance()->initWithTMX(engine::TMXTiledMap::createWithInfo(info));

        PathInfo* map = PathInfo::getInstance();
        std::vector<int> chapters;
        for (int island = 1; island <= 9; ++island) {
            for (int c = 1; c <= 3; ++c) {
                // Islands 1 to 7 list three chapters each and islands 8 and 9 only their first, 23
                // ids in all: 101, 102, 103 and so on up to 703, then 801 and 901.
                if (island <= 7 || c == 1) chapters.push_back(island * 100 + c);
            }
        }
        map->setCpidVec(chapters);
        placeBuildings(*map, rng);
        // The graph is a snapshot of the map, so it has to be built after the last building is
        // placed; a building added later would be seen by the finder but not by Boost.Graph.
        buildGraph(*map);

        std::uniform_int_distribution<int> dx(0, kW - 1), dy(0, kH - 1);
        while (static_cast<int>(queries.size()) < kQueries) {
            const engine::Vec2 a(static_cast<float>(dx(rng)), static_cast<float>(dy(rng)));
            const engine::Vec2 b(static_cast<float>(dx(rng)), static_cast<float>(dy(rng)));
            // Redraws until both ends are walkable and differ. Whether a path joins them is not
            // tested, so some queries may have none; those exercise the full failed search and are
            // left out of connected_queries.
            if (map->isWalkable(a) && map->isWalkable(b) && !(a.x == b.x && a.y == b.y)) queries.emplace_back(a, b);
        }
    }

    // Picks the tile id for one position; 0 is TMX's empty tile. The water tests return before the
    // random draw, so water and bridge tiles use up no random numbers.
    static int gidAt(int x, int y, std::mt19937& rng) {
        const bool waterColumn = x == 17 || x == 34;
        const bool waterRows = (y >= 43 && y <= 45) || (y >= 88 && y <= 90);
        // The two water columns are bridged in rows 20–23, 64–67 and 108–111, one crossing for
        // each band of islands.
        if (waterColumn) return (y % 44 >= 20 && y % 44 <= 23) ? 18 : 0;
        // The water rows are bridged at one column per island: x = 8, 26 and 43.
        if (waterRows) return (x == 8 || x == 26 || x == 43) ? 19 : 0;
        const int roll = static_cast<int>(rng() % 100);
        if (roll < 6) return 0;
        if (roll < 12) return 20;
        // Islands count left to right, then down. For (40, 100) the row gives 6 and the column 3,
        // so island 9; the chapter is 1 + (40 + 20) % 3 = 1, giving 901. Its right neighbour (41,
        // 100) gets 902, which is not in the chapter list.
        const int island = (y < 44 ? 0 : y < 89 ? 3 : 6) + (x < 17 ? 1 : x < 34 ? 2 : 3);
        const int chapter = 1 + (x + y / 5) % 3;
        return island * 100 + chapter;
    }

    // Writes 3n rows of 3n cells, with ';' between rows and ',' between cells, so each tile owns a
    // 3 × 3 block. The first takenPerTile cells of every block, in reading order, are '1':
    // lattice(1, 8) is "1,1,1;1,1,1;1,1,0", and 9 fills the block.
    static std::string lattice(int n, int takenPerTile) {
        std::string out;
        for (int r = 0; r < 3 * n; ++r) {
            if (r) out += ';';
            for (int c = 0; c < 3 * n; ++c) {
                if (c) out += ',';
                const int cell = (r % 3) * 3 + (c % 3);
                out += cell < takenPerTile ? '1' : '0';
            }
        }
        return out;
    }

    // Tries random spots until 140 buildings stand or 20,000 attempts are spent, so the count can
    // end lower on a crowded map. Sizes run from 1 × 1 to 3 × 3 tiles.
    static void placeBuildings(PathInfo& map, std::mt19937& rng) {
        std::uniform_int_distribution<int> dx(0, kW - 1), dy(0, kH - 1);
        int placed = 0;
        for (int attempt = 0; attempt < 20000 && placed < 140; ++attempt) {
            const int n = 1 + static_cast<int>(rng() % 3);
            const engine::Vec2 at(static_cast<float>(dx(rng)), static_cast<float>(dy(rng)));
            const engine::Size size(static_cast<float>(n), static_cast<float>(n));
            if (!map.canPlaceBuild(at, size)) continue;
            // The id 1000 + placed is unique because placed grows only after a successful
            // placement.
            map.placeBuild(at, size, 2001, 1000 + placed, lattice(n, rng() % 2 ? 8 : 9));
            ++placed;
        }
    }

    // Adds the outgoing edges of each walkable tile. The graph is directed, so the way back comes
    // from the neighbour's own turn in the loop.
    void buildGraph(const PathInfo& map) {
        const PathInfo::ChaptersPtr chapters = map.getChapters();
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (!map.isWalkable({static_cast<float>(x), static_cast<float>(y)}, *chapters)) continue;
                // On a staggered map odd rows sit half a tile to the right, so the diagonal
                // neighbours depend on the row's parity. From (5, 4) they are x = 4 and 5 in rows
                // 3 and 5; from (5, 5) they are x = 5 and 6 in rows 4 and 6. Straight steps are
                // one column sideways or two rows up or down.
                const int s = y % 2 ? 1 : 0;
                const int cand[8][2] = {{x - 1, y}, {x + 1, y}, {x, y - 2}, {x, y + 2},
                                        {x - 1 + s, y - 1}, {x - 1 + s, y + 1}, {x + s, y - 1}, {x + s, y + 1}};
                for (const auto& c : cand) {
                    if (!map.isWalkable({static_cast<float>(c[0]), static_cast<float>(c[1])}, *chapters)) continue;
                    const bool bothBuild = map.isBuild(x, y) && map.isBuild(c[0], c[1]);
                    const bool straight = (c[0] == x && std::abs(c[1] - y) == 2) || (c[1] == y && std::abs(c[0] - x) == 1);
                    // Between two building tiles only diagonal steps remain. checkCorrectness
                    // holds the finder's paths to the same rule.
                    if (bothBuild && straight) continue;
                    boost::add_edge(static_cast<Vertex>(vertexOf(x, y)), static_cast<Vertex>(vertexOf(c[0], c[1])),
                                    town_test::PlainAStar::stepCost(y, c[1]), graph);
                }
            }
        }
    }
};

// The first call builds the whole map and sets up the MapManager and PathInfo singletons, so it
// must come before anything that reads them.
Town& town() {
    static Town t;
    return t;
}

// Per-vertex values that all fall back to one value when a new query starts, without a pass
// over the vertices: each value counts only while its stamp is the current query's.
template <class T>
class Stamped {
public:
    // Stamps start at 0 while the current query starts at 1, so every vertex reads as the fallback
    // until something is put.
    Stamped(std::size_t n, T fallback) : _value(n), _stamp(n, 0), _fallback(fallback) {}
    // Costs the same for any number of vertices: raising the counter makes every older stamp stale
    // at once.
    void renew() { ++_now; }
    T get(std::size_t v) const { return _stamp[v] == _now ? _value[v] : _fallback; }
    void put(std::size_t v, T x) {
        _value[v] = x;
        _stamp[v] = _now;
    }

private:
    std::vector<T> _value;
    std::vector<uint64_t> _stamp;
    uint64_t _now = 1;
    T _fallback;
};

// What Boost.Graph asks of a property map over the vertices holding T.
template <class T, class Category = boost::read_write_property_map_tag>
struct VertexMap {
    using key_type = Vertex;
    using value_type = T;
    using reference = T;
    using category = Category;
};

template <class T>
struct StampedMap : VertexMap<T> {
    // Boost copies property maps by value; holding a pointer keeps all the copies on one store,
    // which must outlive them.
    explicit StampedMap(Stamped<T>* v) : values(v) {}
    Stamped<T>* values;
};
// Boost calls get and put unqualified, so these free functions are found through the type of their
// first argument.
template <class T>
T get(const StampedMap<T>& m, Vertex v) { return m.values->get(v); }
template <class T>
void put(const StampedMap<T>& m, Vertex v, T x) { m.values->put(v, x); }

// The distance of a closed (examined) vertex stays as it is: a closed vertex is never
// reopened, which the heuristic's overestimates would otherwise do.
struct ClosedKeepsDistance : VertexMap<int> {
    ClosedKeepsDistance(Stamped<int>* d, Stamped<boost::default_color_type>* c) : distance(d), color(c) {}
    Stamped<int>* distance;
    Stamped<boost::default_color_type>* color;
};
int get(const ClosedKeepsDistance& m, Vertex v) { return m.distance->get(v); }
// Boost's relax reads the distance back after writing it. When the write is dropped for a black
// vertex it sees no decrease and reports no improvement, so the vertex is not queued again.
void put(const ClosedKeepsDistance& m, Vertex v, int d) {
    if (m.color->get(v) != boost::black_color) m.distance->put(v, d);
}

// The open list's order: lower F first, and among equal F the one queued or improved last.
struct Rank {
    // The defaults are what an unreached vertex reads: the worst possible F.
    int f = std::numeric_limits<int>::max();
    uint64_t order = 0;
};
struct RankBefore {
    // With {f, order}, {39, 1} comes before {40, 7}, which comes before {40, 3}.
    bool operator()(const Rank& a, const Rank& b) const { return a.f < b.f || (a.f == b.f && a.order > b.order); }
};
struct Ranks {
    Stamped<Rank> rank;
    // Never reset between queries; only the relative order within one query matters.
    uint64_t next = 0;
};
// The search writes F; the rank keeps when it was written.
struct FMap : VertexMap<int, boost::writable_property_map_tag> {
    explicit FMap(Ranks* r) : ranks(r) {}
    Ranks* ranks;
};
// Every write of F takes a new order number. An improved vertex gets a lower F and a higher
// number, so it can only move towards the top, which is the one direction the heap's update moves
// it.
void put(const FMap& m, Vertex v, int f) { m.ranks->rank.put(v, Rank{f, ++m.ranks->next}); }
struct RankMap : VertexMap<Rank, boost::readable_property_map_tag> {
    explicit RankMap(Ranks* r) : ranks(r) {}
    Ranks* ranks;
};
// The heap only reads ranks, through the same Ranks object that FMap writes, so a new F is visible
// to it as soon as it is put.
Rank get(const RankMap& m, Vertex v) { return m.ranks->rank.get(v); }

// The heap's storage, kept across queries.
struct ReusedBuffer {
    using size_type = std::size_t;
    using value_type = Vertex;
    // Points at the vector owned by BoostSearch: the heap object is built anew for each query, but
    // the capacity stays.
    std::vector<Vertex>* v;
    size_type size() const { return v->size(); }
    bool empty() const { return v->empty(); }
    void push_back(Vertex x) { v->push_back(x); }
    void pop_back() { v->pop_back(); }
    Vertex& back() { return v->back(); }
    Vertex& operator[](size_type i) { return (*v)[i]; }
    const Vertex& operator[](size_type i) const { return (*v)[i]; }
};

using Heap = boost::d_ary_heap_indirect<Vertex, 4, StampedMap<std::size_t>, RankMap, RankBefore, ReusedBuffer>;

// The open list as the search sees it: empty once the goal has been taken from it.
class StoppingQueue {
public:
    StoppingQueue(Heap& heap, const bool& reached) : _heap(heap), _reached(reached) {}
    // The visit asks this before taking each vertex, so after the goal is examined its own edges
    // are still followed once and then the loop ends, with other vertices possibly left in the
    // heap.
    bool empty() const { return _reached || _heap.empty(); }
    Vertex top() const { return _heap.top(); }
    void pop() { _heap.pop(); }
    void push(Vertex v) { _heap.push(v); }
    void update(Vertex v) { _heap.update(v); }

private:
    Heap& _heap;
    // A reference, so that a flag set by the visitor during the visit is seen at the next empty().
    const bool& _reached;
};

class GoalVisitor : public boost::default_astar_visitor {
public:
    // Keeps a pointer to the flag because Boost passes visitors by value: every copy then sets the
    // same flag, even from a const method.
    GoalVisitor(Vertex goal, bool& reached) : _goal(goal), _reached(&reached) {}
    template <class G>
    void examine_vertex(Vertex u, const G&) const {
        // Reacts when the goal is taken from the open list, not when it is first discovered, since
        // its distance may still improve while it is queued.
        if (u == _goal) *_reached = true;
    }

private:
    Vertex _goal;
    bool* _reached;
};

class ScreenDistance : public boost::astar_heuristic<Graph, int> {
public:
    explicit ScreenDistance(Vertex goal) : _gx(static_cast<int>(goal) % kW), _gy(static_cast<int>(goal) / kW) {}
    int operator()(Vertex v) const {
        // The heuristic comes from the same PlainAStar that serves as the reference, so the two
        // searches estimate alike.
        return town_test::PlainAStar::heuristic(static_cast<int>(v) % kW, static_cast<int>(v) / kW, _gx, _gy);
    }

private:
    int _gx, _gy;
};

/**
 * Boost.Graph's A* (its search visitor over its breadth-first visit and 4-ary heap) with the
 * town's step costs, neighbours and heuristic, the open list's order and closed tiles never
 * reopened. Every map is kept across queries and starts afresh by stamp, so a query touches
 * only the vertices it reaches. Returns the length, or -1 without a path.
 */
class BoostSearch {
public:
    // Sizes every store to the graph, building the town if that has not happened yet. The
    // fallbacks are the state of an untouched vertex: infinite distance, white, worst rank, and
    // the -1 that the indirect heap uses for "not in the heap".
    BoostSearch()
        : _pred(num_vertices(town().graph)), _distance(num_vertices(town().graph), std::numeric_limits<int>::max()),
          _color(num_vertices(town().graph), boost::white_color),
          _ranks{Stamped<Rank>(num_vertices(town().graph), Rank{}), 0},
          _inHeap(num_vertices(town().graph), static_cast<std::size_t>(-1)) {}

    int run(const engine::Vec2& a, const engine::Vec2& b) {
        const Graph& graph = town().graph;
        const Vertex s = static_cast<Vertex>(vertexOf(static_cast<int>(a.x), static_cast<int>(a.y)));
        const Vertex g = static_cast<Vertex>(vertexOf(static_cast<int>(b.x), static_cast<int>(b.y)));
        // All the stamped stores must be renewed together and before the start is written. With
        // old colours left in place, a start that was closed in the previous query would have its
        // distance of 0 dropped by ClosedKeepsDistance.
        _distance.renew();
        _color.renew();
        _ranks.rank.renew();
        _inHeap.renew();
        // A search that stopped at its goal leaves vertices behind, and a heap built over them
        // would begin the next query with stale entries.
        _open.clear();
        bool reached = false;
        const ScreenDistance h(g);
        const ClosedKeepsDistance distance(&_distance, &_color);
        const FMap f(&_ranks);
        const StampedMap<boost::default_color_type> color(&_color);
        // breadth_first_visit sets neither distance nor F, so the start gets both here, before it
        // is pushed and ranked.
        put(distance, s, 0);
        put(f, s, h(s));
        Heap heap(RankMap(&_ranks), StampedMap<std::size_t>(&_inHeap), RankBefore(), ReusedBuffer{&_open});
        StoppingQueue queue(heap, reached);
        auto pred = boost::make_iterator_property_map(_pred.begin(), get(boost::vertex_index, graph));
        using Visit = boost::detail::astar_bfs_visitor<ScreenDistance, GoalVisitor, StoppingQueue, decltype(pred), FMap,
                                                       ClosedKeepsDistance, decltype(get(boost::edge_weight, graph)),
                                                       StampedMap<boost::default_color_type>, boost::closed_plus<int>,
                                                       std::less<int>>;
        // closed_plus treats INT_MAX as infinity and returns it unchanged, so adding a step cost
        // to an unreached distance cannot overflow.
        Visit visit(h, GoalVisitor(g, reached), queue, pred, f, distance, get(boost::edge_weight, graph), color,
                    boost::closed_plus<int>(std::numeric_limits<int>::max()), std::less<int>(), 0);
        // breadth_first_visit, unlike breadth_first_search, does not first whiten every vertex;
        // the renewed stamps have already done that without a pass over the graph.
        boost::breadth_first_visit(graph, s, queue, visit, color);
        // An unreached goal would read INT_MAX from the store, so the flag decides and -1 stands
        // for no path.
        return reached ? _distance.get(g) : -1;
    }

private:
    // Not stamped: the search writes predecessors but run() never reads them, so leftovers from
    // earlier queries do no harm.
    std::vector<Vertex> _pred;
    Stamped<int> _distance;
    Stamped<boost::default_color_type> _color;
    Ranks _ranks;
    Stamped<std::size_t> _inHeap;
    std::vector<Vertex> _open;
};

// Sums the step costs over consecutive pairs, so n points give n - 1 steps and an empty or
// single-point path gives 0. The cost depends only on the two rows.
int pathLength(const std::vector<engine::Vec2>& p) {
    int sum = 0;
    for (size_t i = 1; i < p.size(); ++i) sum += town_test::PlainAStar::stepCost(static_cast<int>(p[i - 1].y), static_cast<int>(p[i].y));
    return sum;
}

// Uses the same eight candidates as buildGraph; the two tables have to change together. A tile is
// not its own neighbour, so a repeated point on a path is reported as a fault.
bool isNeighbour(const engine::Vec2& a, const engine::Vec2& b) {
    const int x = static_cast<int>(a.x), y = static_cast<int>(a.y), s = y % 2 ? 1 : 0;
    const int cand[8][2] = {{x - 1, y}, {x + 1, y}, {x, y - 2}, {x, y + 2},
                            {x - 1 + s, y - 1}, {x - 1 + s, y + 1}, {x + s, y - 1}, {x + s, y + 1}};
    for (const auto& c : cand) {
        if (c[0] == static_cast<int>(b.x) && c[1] == static_cast<int>(b.y)) return true;
    }
    return false;
}

/** Checks every query once: a chain of walkable neighbours, no straight step between building tiles, the reference's length, and Boost.Graph's search agreeing on it. */
std::string checkCorrectness(AStarPathFinder& finder, int& connected) {
    // Returns a description of the first fault, or an empty string when every query passes;
    // connected is then the number of queries that have a path.
    const PathInfo& map = *PathInfo::getInstance();
    town_test::PlainAStar plain(map, *map.getChapters());
    BoostSearch boostSearch;
    connected = 0;
    for (const auto& [a, b] : town().queries) {
        engine::PointArray* got = finder.findTiles(a, b);
        const town_test::PlainAStar::Result want = plain.find(static_cast<int>(a.x), static_cast<int>(a.y),
                                                              static_cast<int>(b.x), static_cast<int>(b.y));
        const int boostLength = boostSearch.run(a, b);
        // A null result means no path, and that has to match the reference's found flag in both
        // directions.
        if ((got != nullptr) != want.found) {
            return "found differs from the reference at " + std::to_string(static_cast<int>(a.x)) + "," +
                   std::to_string(static_cast<int>(a.y)) + " -> " + std::to_string(static_cast<int>(b.x)) + "," +
                   std::to_string(static_cast<int>(b.y));
        }
        if (!got) {
            // With neither the finder nor the reference finding a path, Boost.Graph must also
            // answer -1; there is nothing further to check for this query.
            if (boostLength != -1) return "Boost.Graph finds a path the reference does not";
            continue;
        }
        ++connected;
        // The points are copied before the array is released, so the checks below do not depend on
        // its lifetime.
        const std::vector<engine::Vec2> p = got->points();
        got->release();
        // The finder returns the path from goal to start: the front is b and the back is a.
        if (p.front().x != b.x || p.front().y != b.y || p.back().x != a.x || p.back().y != a.y) return "wrong ends";
        for (size_t i = 0; i < p.size(); ++i) {
            if (!map.isWalkable(p[i])) return "an unwalkable tile on the path";
            // The first point has no predecessor, so only its walkability is checked.
            if (i == 0) continue;
            if (!isNeighbour(p[i - 1], p[i])) return "a step between tiles that are not neighbours";
            const int ax = static_cast<int>(p[i - 1].x), ay = static_cast<int>(p[i - 1].y);
            const int bx = static_cast<int>(p[i].x), by = static_cast<int>(p[i].y);
            const bool straight = (ax == bx && std::abs(ay - by) == 2) || (ay == by && std::abs(ax - bx) == 1);
            if (straight && map.isBuild(ax, ay) && map.isBuild(bx, by)) return "a straight step between building tiles";
        }
        // Lengths are compared rather than tiles, because several routes can share the same cost
        // and any of them is accepted.
        if (pathLength(p) != want.length) return "a length other than the reference's";
        if (boostLength != want.length) return "Boost.Graph's search finds another length";
    }
    return "";
}

// Proves the answers right before timing them. Each iteration then runs the whole query set
// through the tile-level finder and Boost.Graph in alternating order, and once more through the
// two-level find().
void BM_TilePathVsBoostGraph(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    town(); // the map first: the finder sizes its mini grid from it
    AStarPathFinder finder(PathInfo::getInstance());
    int connected = 0;
    const std::string fault = checkCorrectness(finder, connected);
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        // Leaves before the timing loop, so a wrong answer yields an error and no figures.
        return;
    }
    // Built outside the timed loop, so allocating its stores is not charged to Boost.Graph.
    BoostSearch boostSearch;
    Clock::duration ours{}, reference{}, twoLevel{};
    bool oursFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
            // True in pass 0 when oursFirst is set and in pass 1 when it is not, so each side runs
            // exactly once per iteration and the order flips with the next.
            if (oursFirst == (pass == 0)) {
                for (const auto& [a, b] : town().queries) {
                    engine::PointArray* p = finder.findTiles(a, b);
                    benchmark::DoNotOptimize(p);
                    // Releasing the result is part of the finder's measured time.
                    if (p) p->release();
                }
                ours += Clock::now() - start;
            } else {
                for (const auto& [a, b] : town().queries) benchmark::DoNotOptimize(boostSearch.run(a, b));
                reference += Clock::now() - start;
            }
        }
        oursFirst = !oursFirst;
        // Timed on its own after both passes, so the two-level search does not enter the ratio
        // against Boost.Graph.
        const auto start = Clock::now();
        for (const auto& [a, b] : town().queries) {
            finder.setIsMiniPath(false); // each search starts at tile level, as the worker's body sets it
            engine::PointArray* p = finder.find(a, b);
            benchmark::DoNotOptimize(p);
            if (p) p->release();
        }
        twoLevel += Clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tiles_over_boost"] = static_cast<double>(ours.count()) / static_cast<double>(reference.count());
    // Reported beside the ratio for comparison; nothing in this function enforces it.
    state.counters["target_max"] = 0.35;
    // Milliseconds per iteration, which is the full set of 1,000 queries, so the same number read
    // in microseconds is the average per query.
    state.counters["tiles_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["boost_ms"] = std::chrono::duration<double, std::milli>(reference).count() / n;
    state.counters["two_level_ms"] = std::chrono::duration<double, std::milli>(twoLevel).count() / n;
    state.counters["connected_queries"] = connected;
}

} // namespace

// The benchmark's own time covers the whole iteration, all three searches together; the separate
// figures are in the counters.
BENCHMARK(BM_TilePathVsBoostGraph)->Unit(benchmark::kMillisecond);
