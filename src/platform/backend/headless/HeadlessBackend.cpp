/*
 * Runs the engine without a window: Init sizes the screen and lets frames begin, Install puts in a
 * silent audio device, and Shutdown removes that device and ends the frames.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace dressup {

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

bool HeadlessBackend::Init(const BackendOptions& options) {
    // A zero or negative size becomes 1.
    Screen::SetSize(std::max(options.width, 1), std::max(options.height, 1));
    ready_ = true;
    return true;
}

void HeadlessBackend::Install() {
    // A fresh silent device: voices of an earlier run do not carry over.
    Audio::SetDevice(std::make_unique<HeadlessAudioDevice>());
    deviceInstalled_ = true;
}

double HeadlessBackend::NowSeconds() { return Engine::Get().unscaledTime(); }

bool HeadlessBackend::Screenshot(const std::string& path) {
    Log::Error("Screenshot " + path + ": a headless run draws no pixels (run with --offscreen)");
    return false;
}

void HeadlessBackend::Shutdown() {
    // The flag keeps a Shutdown without Install, or a repeated one, from replacing a device set
    // elsewhere.
    if (deviceInstalled_) Audio::SetDevice(nullptr);
    deviceInstalled_ = false;
    ready_ = false;
}

}  // namespace dressup
