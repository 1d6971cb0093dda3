// An OGG Vorbis file held in memory, read by libvorbisfile through these callbacks: the file's
// bytes must outlive the OggVorbis_File opened on them.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

namespace dressup {

struct OggMemory {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
};

// Read, seek and tell over an OggMemory (passed as the datasource); no close.
ov_callbacks OggMemoryCallbacks();

}  // namespace dressup
