// `dressup --validate`: checks the game's data without playing it.
#pragma once

#include <string>
#include <vector>

namespace dressup {

// Checks every scene of the build list and every template under the resources: component types
// and fields the registry knows, references that resolve, resources that load; then the
// resources, sounds and text keys the game's code asks for by name. Needs the component types
// registered and the platform installed, and runs no game code. Returns one line per problem
// (file, object path, what is wrong); none when the data is sound.
std::vector<std::string> ValidateGameData();

}  // namespace dressup
