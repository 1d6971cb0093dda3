// Where this build finds the game's assets: a variable of one file that CMake generates in the
// build folder, rather than a -D with the clone's path on every compile (which would make each
// fresh clone compile everything again instead of reusing the compiler cache). Every file of the
// app and its tests sees this header (-include). The web build names its assets folder itself.
#pragma once

#ifndef DRESSUP_ASSETS_DIR
extern const char* const dressup_assets_dir;
#define DRESSUP_ASSETS_DIR dressup_assets_dir
#endif
