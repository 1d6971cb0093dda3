// Enumerations and forward declarations shared by the drag engine's classes.
#pragma once

#include <cstdint>

namespace Quorvin {

class DragGame;
class DragGame_Child;
class DragGame_Parent;

// Which items may be pressed and which targets are right for them.
enum class DragGameType : std::int32_t {
    getOnlyOneByName = 0,
    getAnyByCompareNames = 1,
    getAnyAndHardSetTargetParent = 2,
    hardSetChildrenAndParents = 3,
    hardSetChildrenParentFromChildList = 4,
};

// How an item reacts to clicks.
enum class ClickChildType : std::int32_t {
    oneClick = 0,
    twoPointClick = 1,
    dragAndDoubleClick = 2,
};

enum class DragGame_Child_State : std::int32_t {
    defaultState = 0,
    dropCorrect = 1,
    drag = 2,
    dropWrong = 3,
};

}  // namespace Quorvin
