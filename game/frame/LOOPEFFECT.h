#pragma once

#include <string>

namespace nubo {

// A looping effect the sound manager started: its file and the audio engine's id for it.
struct LOOPEFFECT {
    std::string file;
    unsigned int id = 0;
};

}  // namespace nubo
