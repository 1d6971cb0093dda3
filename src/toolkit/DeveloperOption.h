// The developer option (--dev on the command line): the game's keyboard test keys, which add
// coins or wipe progress, work only while it is on. Off by default, so a child at a desktop
// keyboard cannot trigger them. A switch of the whole project, set once by the app at start-up.
#pragma once

namespace DeveloperOption {

bool IsOn();
void Set(bool on);

}  // namespace DeveloperOption
