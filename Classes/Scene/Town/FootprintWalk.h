// The footprint walk: the order in which a block of tiles (or mini tiles) of the staggered lattice is visited.
#pragma once

namespace town {

/**
 * Visits `runs` runs of `steps` cells from (x0, y0): within a run y + 1, then x - 1 when the
 * new y is odd; between runs the run's start moves y + 1, then x + 1 when that new y is even.
 * `visit(x, y, run, step)` returns false to stop early. Both counts below 1 visit nothing.
 */
template <class Visit>
void footprintWalk(int x0, int y0, int runs, int steps, Visit&& visit) {
    int sx = x0;
    int sy = y0;
    for (int r = 0; r < runs; ++r) {
        int x = sx;
        int y = sy;
        for (int s = 0; s < steps; ++s) {
            if (!visit(x, y, r, s)) return;
            ++y;
            if (y % 2 != 0) --x;
        }
        ++sy;
        if (sy % 2 == 0) ++sx;
    }
}

/** The first mini tile of tile (x, y): (3x + 1 on odd rows, else 3x; 3y). */
inline void firstMiniTile(int x, int y, int& mx, int& my) {
    mx = 3 * x + (y % 2 != 0 ? 1 : 0);
    my = 3 * y;
}

} // namespace town
