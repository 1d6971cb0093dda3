// The developer option (--dev on the command line): the game's keyboard test keys, which add
// coins or wipe progress, work only while it is on. Off by default, so a child at a desktop
// keyboard cannot trigger them.
#pragma once

namespace StaticParams {

bool DeveloperOption();
void SetDeveloperOption(bool on);

}  // namespace StaticParams
