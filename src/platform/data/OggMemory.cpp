/*
 * Lets libvorbisfile decode from a memory buffer by giving it fread, fseek and ftell look-alikes
 * that share one cursor, pos.
 */
#include "platform/data/OggMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dressup {

namespace {

// Counts whole items like fread: with 10 bytes left, size 4 and nmemb 5, it copies 2 items and
// moves pos by 8. The subtraction relies on MemSeek keeping pos within size.
std::size_t MemRead(void* ptr, std::size_t size, std::size_t nmemb, void* source) {
    auto* m = static_cast<OggMemory*>(source);
    if (size == 0) return 0;
    const std::size_t count = std::min(nmemb, (m->size - m->pos) / size);
    if (count) std::memcpy(ptr, m->data + m->pos, count * size);
    m->pos += count * size;
    return count;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<OggMemory*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                  : static_cast<ogg_int64_t>(m->size);
    const ogg_int64_t target = base + offset;
    // Landing exactly on size is allowed.
    if (target < 0 || target > static_cast<ogg_int64_t>(m->size)) return -1;
    m->pos = static_cast<std::size_t>(target);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<OggMemory*>(source)->pos); }

}  // namespace

ov_callbacks OggMemoryCallbacks() { return ov_callbacks{MemRead, MemSeek, nullptr, MemTell}; }

}  // namespace dressup
