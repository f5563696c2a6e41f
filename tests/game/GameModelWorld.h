#pragma once
// The smallest world a game model runs in: settings, the running game, a view that records every
// redraw request and a sound player that records every sound. A level comes from the real level
// pictures or from letter rows (see LevelPicture.h).

#include "LevelPicture.h"
#include "data/Settings.h"
#include "frame/Screen.h"
#include "game/BonusActor.h"
#include "game/GameModel.h"
#include "game/GhostActor.h"
#include "game/PlayerActor.h"
#include "game/RedrawFlags.h"
#include "sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

struct Redraw {
    uint32_t flags;
    uint32_t parameter;
    bool operator==(const Redraw&) const = default;
};

class RecordingView : public Screen {
public:
    void redraw(uint32_t flags, RedrawParam parameter) override {
        requests.push_back({flags, static_cast<uint32_t>(parameter)});
    }
    int count(uint32_t flags) const {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [flags](const Redraw& r) { return r.flags == flags; }));
    }
    bool has(Redraw wanted) const {
        return std::find(requests.begin(), requests.end(), wanted) != requests.end();
    }
    std::vector<Redraw> requests;
};

class RecordingSoundPlayer : public SoundPlayer {
public:
    void play(DWORD id) override { played.push_back(id); }
    BOOL load(DWORD, HINSTANCE) override { return TRUE; }
    int count(DWORD id) const { return static_cast<int>(std::count(played.begin(), played.end(), id)); }
    std::vector<DWORD> played;
};

inline CellPoint at(int x, int y) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
}

// A 20 × 19 grid of open floor with the given letters placed on it.
inline std::vector<std::string> openRows(std::initializer_list<std::tuple<int, int, char>> marks) {
    std::vector<std::string> rows(MazeGrid::kHeight, std::string(MazeGrid::kWidth, '_'));
    for (auto [x, y, letter] : marks)
        rows[y][x] = letter;
    return rows;
}

class GameModelWorld {
public:
    static constexpr uint32_t kFreezeEnds = 500;

    explicit GameModelWorld(int level = 1) {
        srand15(1);
        progress.level = static_cast<uint8_t>(level);
        model.setView(&view);
        model.init(&settings, &progress, nullptr, GetModuleHandleW(nullptr), &sound);
    }

    // Replaces the level's maze by the rows and places the actors anew on it.
    void useRows(const std::vector<std::string>& rows) {
        LevelPicture picture(rows);
        model.maze = MazeGrid();
        EXPECT_TRUE(model.maze.loadFromBitmap(picture.dc()));
        model.spawnActors();
    }

    // Ticks until the level-start freeze is over; the clock then stands at the given time.
    void thaw(uint32_t now = 600) {
        model.tick(now - 1, Direction::None);
        model.tick(now, Direction::None);
        ASSERT_EQ(model.frozen, 0);
    }

    PlayerActor* player() { return model.findPlayer(); }
    GhostActor* ghost(int i) { return static_cast<GhostActor*>(model.actorAt(1 + i)); }

    // Leaves only the player on the board, so that no ghost gets in a test's way.
    void removeGhosts() {
        while (model.actors.count() > 1) {
            delete model.actorAt(1);
            model.actors.removeAt(1);
        }
    }

    Settings settings;
    GameProgress progress;
    RecordingView view;
    RecordingSoundPlayer sound;
    GameModel model;
};
