// HeadlessBackend: runs without a window or pixels. Frames take the fixed step they are given,
// input comes from play scripts and tests (InputBackend), sounds play on the silent device's
// clock, and nothing is drawn: the draw list is never built, so a scripted run pays only for
// its logic.
#pragma once

#include "platform/backend/Backend.h"

namespace dressup {

class HeadlessBackend final : public Backend {
public:
    bool Init(const BackendOptions& options) override;
    void Install() override;
    bool BeginFrame() override { return ready_; }
    void Present() override {}
    // Game time without scaling: the fixed steps taken so far.
    double NowSeconds() override;
    bool realTime() const override { return false; }
    bool Screenshot(const std::string& path) override;
    void Shutdown() override;

private:
    bool ready_ = false, deviceInstalled_ = false;
};

}  // namespace dressup
