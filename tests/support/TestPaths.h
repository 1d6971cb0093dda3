// The test fixtures' folder and the game binary of this build, as variables of one file that
// CMake generates (see app/BuildPaths.h for why not -D flags). Every test file sees this header.
#pragma once

extern const char* const dressup_test_fixtures;
extern const char* const dressup_binary;
#define DRESSUP_TEST_FIXTURES dressup_test_fixtures
#define DRESSUP_BINARY dressup_binary
