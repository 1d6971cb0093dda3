// qoi_copies DIR...: writes a QOI copy beside every PNG under the folders (recursively) that has
// none or an older one; the native game and the workload load the copy in the PNG's place
// because it decodes many times faster. Each copy is checked by decoding it again and comparing
// with the PNG, and replaces the old one atomically. Exit 0 when every PNG has a good copy.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#define QOI_IMPLEMENTATION
#include <qoi.h>

#include "platform/data/ImageFile.h"

namespace fs = std::filesystem;
using dressup::Image;

namespace {

bool Convert(const fs::path& png, const fs::path& qoi, std::string& why) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) {
        why = "could not be read";
        return false;
    }
    const Image image = dressup::DecodePng(bytes);
    if (!image.ok()) {
        why = image.error;
        return false;
    }
    const qoi_desc desc{static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), 4, QOI_SRGB};
    int length = 0;
    void* encoded = qoi_encode(image.rgba.data(), &desc, &length);
    if (!encoded) {
        why = "could not be encoded";
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(encoded);
    const std::vector<std::uint8_t> out(p, p + length);
    std::free(encoded);
    const Image again = dressup::DecodeQoi(out);
    if (!again.ok() || again.rgba != image.rgba) {
        why = "its copy does not decode to the same pixels (" + (again.ok() ? std::string("they differ") : again.error) + ")";
        return false;
    }
    const fs::path temp = qoi.string() + ".part";
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!o.flush()) {
            why = "could not write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, qoi, ec);
    if (ec) {
        fs::remove(temp, ec);
        why = "could not replace " + qoi.string();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: qoi_copies DIR...\n", stderr);
        return 2;
    }
    int written = 0, failed = 0, current = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::vector<fs::path> pngs;
        for (auto it = fs::recursive_directory_iterator(argv[i], ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".png") pngs.push_back(it->path());
        if (ec) {
            std::fprintf(stderr, "qoi_copies: %s: %s\n", argv[i], ec.message().c_str());
            ++failed;
            continue;
        }
        for (const fs::path& png : pngs) {
            fs::path qoi = png;
            qoi.replace_extension(".qoi");
            std::error_code e1, e2;
            const auto qoiTime = fs::last_write_time(qoi, e1);
            if (!e1 && qoiTime >= fs::last_write_time(png, e2) && !e2) {
                ++current;
                continue;
            }
            std::string why;
            if (Convert(png, qoi, why)) {
                ++written;
            } else {
                std::fprintf(stderr, "qoi_copies: %s: %s\n", png.c_str(), why.c_str());
                ++failed;
            }
        }
    }
    std::printf("qoi_copies: %d written, %d already current, %d failed\n", written, current, failed);
    return failed ? 1 : 0;
}
