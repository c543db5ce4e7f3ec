// Plays a recording back (--replay): the world starts as the header says; before each frame the recorded
// controls are used again and the frame's input is put back where the window's or the bot's would go; as
// each frame ends the world is checked against the recorded scene loads and state hashes. The first
// difference ends the replay, named by its frame.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/recording/recording.h"

namespace engine {
class World;
}

namespace app {

struct Options;

// Reads and checks the file of --replay, and says on `out`, before anything runs, where this build differs
// from the one that recorded it and whether the file was cut short or has no end. False, with one line on
// `errors`, for a file it refuses.
bool ReadReplay(const std::string& file, Recording& recording, std::ostream& out, std::ostream& errors);

// Sets a world made with the recording's seed up as the session began: the data folder (--data, else the
// game's own), the header's first scene, frame time, difficulty, screen size and preferences (kept in
// memory: a replay never changes the player's). False, with one line on `errors`, when the scene is not
// there or does not load.
bool PrepareReplay(const Options& options, const Recording& recording, engine::World& world,
                   std::ostream& out, std::ostream& errors);

class Replay : public Driver {
public:
    // Checks `world`'s frame ends from now on; the recording must outlive the replay.
    Replay(const Recording& recording, std::string file, engine::World& world);
    ~Replay() override;

    void Think(engine::World& world) override;
    // "replayed" after the recording's last frame, "went apart" at the first difference.
    const char* ended() const override;

    // The game seconds the replay runs at most: past them it stopped short.
    float seconds() const;
    // Prints "replay: N frames, M state hashes match", or where it went apart; 0 when it went to the end
    // with every check passed, else 1.
    int Verdict(engine::World& world, std::ostream& out) const;

private:
    void Check(engine::World& world);
    // Compares the world's state hash at this frame's end with the recorded one; goes apart when they differ.
    bool HashMatches(engine::World& world, uint64_t recorded, size_t line);
    void GoApart(engine::World& world, const std::string& what);

    const Recording& recording_;
    std::string file_;
    std::shared_ptr<Replay*> self_;           // the world holds it weakly
    size_t nextFrame_ = 0;                    // of recording_.frames
    size_t nextCheck_ = 0;                    // of recording_.checks
    const RecordedFrame* reached_ = nullptr;  // the last recorded frame reached: its input holds
    uint64_t hash_ = 0;                       // the world's state hash at hashedFrame_'s end
    uint64_t hashedFrame_ = 0;
    uint64_t sceneLoads_;
    uint64_t lastGoodFrame_ = 0;  // the last frame whose hash matched
    size_t hashesMatched_ = 0;
    bool done_ = false;
    std::string apart_;  // where and how it went apart
};

}  // namespace app
