// Sound groups: what a sound is for, so that a whole group can be queried or stopped.
#pragma once

#include <cstdint>

enum class StreamGroup : std::int32_t {
    FX = 0,     // effects; the group of a sound unless set
    VOICE = 1,  // voiced lines (none yet)
    MUSIC = 2,  // background music
};
