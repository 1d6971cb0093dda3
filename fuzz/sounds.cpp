// WAV and OGG decoding (one harness, two corpora): any bytes give a sound or an error; the
// header information agrees with what decodes, and nothing is asked for that the file cannot hold.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "platform/data/SoundFile.h"

using namespace dressup;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    DetectSoundFormat(bytes);
    const SoundInfo info = ReadSoundInfo(bytes);
    const DecodedSound sound = DecodeSound(bytes);
    if (info.ok()) {
        if (info.channels < 1 || info.channels > 2 || info.sampleRate <= 0 || info.frames < 0)
            fuzz::Fail("the header information is out of range");
    }
    if (!sound.ok()) return 0;
    if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate <= 0 ||
        sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0)
        fuzz::Fail("the decoded sound is malformed");
    if (info.ok() && (info.channels != sound.channels || info.sampleRate != sound.sampleRate))
        fuzz::Fail("the header and the decoded sound disagree");
    return 0;
}
