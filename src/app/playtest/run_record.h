// What one bot run did, as a playtest collects it, and the recorder a headless run fills it with: the run's
// outcome and counts, where the player was when it was seen and caught, the hiding places it used and where
// the enemies walked. The recorder reads the run's timeline as it is said, so the report counts exactly the
// events the timeline shows, at the player's place in the frame each was said.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace app::playtest {

struct RunRecord {
    std::string outcome;  // the run's own: finished, game over, gave up or time is up
    double gameSeconds = 0;
    int catches = 0;
    bool secondChance = false;
    int hides = 0;
    int seen = 0;
    int notebooks = 0;  // found, the last count the timeline gave
    int locks = 0;      // open, likewise
    bool board = false;
    // Game seconds from the start of the level the player was first caught in to that catch; none when
    // never caught.
    std::optional<double> firstCatchSeconds;
    std::vector<glm::vec2> seenAt;       // the player's place on the floor (x, z) at each sighting
    std::vector<glm::vec2> caughtAt;     // and at each catch
    std::vector<std::string> hidIn;      // the hiding spot of each hide, in order
    std::vector<std::string> escapedBy;  // the teleport of each escape through one
    std::vector<glm::vec2> enemyWalks;   // every enemy in play, every kWalkFrames frames
};

// Frames between two samples of where the enemies are: half a second at the default frame time.
inline constexpr unsigned kWalkFrames = 30;

std::string RunRecordJson(const RunRecord& record);
// Nothing when the text is not a whole record.
std::optional<RunRecord> ParseRunRecord(std::string_view json);

// Fills a record from a headless run and writes it to a file; given no file, it does nothing at all.
class RunRecorder {
public:
    RunRecorder(engine::World& world, std::filesystem::path file);

    // A line of the timeline, as said: "[    4.633] seen by Stalker".
    void Hear(std::string_view line);
    // Writes the record with the run's outcome; false, with one line on `errors`, when it cannot.
    bool Finish(const char* outcome, std::ostream& errors);

private:
    glm::vec2 PlayerPlace() const;
    void SampleEnemies();

    engine::World& world_;
    std::filesystem::path file_;
    RunRecord record_;
    double sceneStartedAt_ = 0;  // game time of the last scene's first line
};

}  // namespace app::playtest
