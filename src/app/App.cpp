#include "app/App.h"

#include <cstdio>

namespace dressup {

int RunApp(int, char**) {
    std::puts("dressup: not yet");
    return 0;
}

}  // namespace dressup
