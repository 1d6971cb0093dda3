// ModalWindows: the windows that take every press behind them. A modal panel (a body with a dim
// backdrop) is up while its body is active; a cover (the advert) is up while its own test says
// so. Input code asks IsUp() before it acts on a press, a drag start, a swipe or a bonus tap;
// things that run on their own time (the level countdown, the bonus target's motion) ask
// IsCoverUp() and stand still while an advert hides them. A drag that began before a window
// opened is not a press and finishes as usual.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class ModalWindows {
public:
    // The body of a modal window (destroyed bodies drop out by themselves).
    static void Add(dressup::SceneObject& body);
    // A full-screen cover that is up while `isUp()` is true; a second call with the same name
    // replaces the test.
    static void AddCover(const std::string& name, bool (*isUp)());

    // True while any window or cover is up.
    static bool IsUp();
    // True while a cover (the advert) is up.
    static bool IsCoverUp();
    // The names of what is up now, covers first (for dumps and log lines).
    static std::vector<std::string> Up();

private:
    struct Cover {
        std::string name;
        bool (*isUp)() = nullptr;
    };
    static inline std::vector<dressup::Ref<dressup::SceneObject>> windows_;
    static inline std::vector<Cover> covers_;
    static inline dressup::ResetHook reset_{[] {
        windows_.clear();
        covers_.clear();
    }};
};
