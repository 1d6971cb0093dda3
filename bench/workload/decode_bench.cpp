// The workload's pictures decoded from their PNGs and from their QOI copies: every picture once
// per iteration, on one thread, into fresh buffers (as start-up does).
//   build-workload/bench/workload/bench_workload_decode
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/data/ImageFile.h"

namespace {

namespace fs = std::filesystem;

// Matches the extension exactly, dot included, so ".png" finds "a.png" but not "a.PNG". Whole
// files are read into memory, which keeps disk reads out of the timed loop in Decode.
std::vector<std::vector<std::uint8_t>> Files(const std::string& ext) {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(DRESSUP_WORKLOAD_ASSETS "/Resources")) {
        if (e.path().extension() != ext) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

void Decode(benchmark::State& state, const std::string& ext) {
    const auto files = Files(ext);
    std::size_t bytes = 0, pixels = 0;
    for (const auto& f : files) bytes += f.size();
    for (auto _ : state) {
        // Starts again on each pass so that the counter reports one pass over the files, not a
        // total that grows with the iteration count.
        pixels = 0;
        for (const auto& f : files) {
            const dressup::Image image = dressup::DecodeImage(f);
            if (!image.ok()) state.SkipWithError(image.error.c_str());
            // RGBA takes four bytes per pixel: a 64x64 picture gives 16384 bytes, so 4096 pixels.
            pixels += image.rgba.size() / 4;
            // Makes the pixels count as used, so the compiler cannot drop the decoding.
            benchmark::DoNotOptimize(image.rgba.data());
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
    // With no files the loop above times nothing; the error keeps that from passing as a result.
    if (files.empty()) state.SkipWithError(("no " + ext + " files: build the workload's assets first").c_str());
}

void BM_DecodeWorkloadPng(benchmark::State& state) { Decode(state, ".png"); }
void BM_DecodeWorkloadQoi(benchmark::State& state) { Decode(state, ".qoi"); }
BENCHMARK(BM_DecodeWorkloadPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWorkloadQoi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
