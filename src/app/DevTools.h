// Developer tools (on with --dev): keys that change the game's time scale and take screenshots.
//   +  / -   double / halve the time scale (1/16 .. 16)
//   0        time scale back to 1
//   F12      screenshot into <data folder>/Screenshots/ (drawn runs only)
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace dressup {

class DevTools : public Component {
public:
    // How a screenshot is written (the back end); false when there are no pixels.
    static inline std::function<bool(const std::string& path)> screenshot;

    void OnFrame() override;

private:
    int shots_ = 0;
};

// Makes the persistent "__DevTools__" object (called by the runner when --dev is given).
void InstallDevTools();

}  // namespace dressup
