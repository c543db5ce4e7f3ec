// The window's sound out: an SDL audio device fed from the main loop with the mixer's output, kept a few
// tens of milliseconds ahead of what it plays. Without a device the game goes on silent after one line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace app {

class Mixer;

class Speaker {
public:
    explicit Speaker(std::ostream& errors);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    bool open() const { return device_ != 0; }
    // Tops the device's queue up with the next of the mix.
    void Feed(Mixer& mixer);

private:
    uint32_t device_ = 0;
    std::vector<float> buffer_;
};

}  // namespace app
