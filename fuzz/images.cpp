// PNG decoding: any bytes give a picture or an error, within the pixel budget; a decoded
// picture encodes and decodes again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "platform/data/ImageFile.h"

using namespace dressup;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const PngInfo info = ReadPngInfo(bytes);
    const Image image = DecodePng(bytes);
    if (!image.ok()) return 0;
    if (!info.ok() || info.width != image.width || info.height != image.height)
        fuzz::Fail("the header and the decoded picture disagree on the size");
    if (image.width <= 0 || image.height <= 0 ||
        static_cast<std::int64_t>(image.width) * image.height > kMaxImagePixels ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        fuzz::Fail("the decoded picture has the wrong size");
    std::string error;
    const std::vector<std::uint8_t> png = EncodePng(image.rgba.data(), image.width, image.height, error);
    if (png.empty()) fuzz::Fail("a decoded picture does not encode: " + error);
    const Image again = DecodePng(png);
    if (!again.ok() || again.rgba != image.rgba) fuzz::Fail("the encoded picture decodes different");
    return 0;
}
