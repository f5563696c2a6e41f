#pragma once
// A simple scripted player: it heads for the nearest dot along the maze's own shortest paths, and
// picks another one only once its goal has been eaten.

#include "game/GameModel.h"
#include "game/MazeGrid.h"
#include "game/PlayerActor.h"

#include <cstdlib>

namespace gametest {

inline bool isEdible(CellKind kind) {
    return kind == CellKind::Dot || kind == CellKind::Energizer;
}

// The nearest edible cell by grid distance among the reachable ones; here when none is left.
inline CellPoint nearestDot(const GameModel& model, CellPoint here) {
    CellPoint best = here;
    int bestDistance = 1 << 30;
    for (int y = 0; y < MazeGrid::kHeight; ++y)
        for (int x = 0; x < MazeGrid::kWidth; ++x) {
            if (!isEdible(model.maze.kindAt(x, y)))
                continue;
            const int distance = std::abs(x - here.x) + std::abs(y - here.y);
            const CellPoint cell{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
            if (distance >= bestDistance || !model.maze.isReachable(here, cell))
                continue;
            best = cell;
            bestDistance = distance;
        }
    return best;
}

class DotSeeker {
public:
    Direction steer(const GameModel& model, const PlayerActor& player) {
        CellPoint here = player.currentCell();
        // The cells just past the edge of a tunnel are the ones on the other side.
        here.x %= MazeGrid::kWidth;
        here.y %= MazeGrid::kHeight;
        if (!isEdible(model.maze.kindAt(goal_)) || !model.maze.isReachable(here, goal_))
            goal_ = nearestDot(model, here);
        return model.maze.firstStepDirection(here, goal_);
    }

private:
    CellPoint goal_{};
};

} // namespace gametest
