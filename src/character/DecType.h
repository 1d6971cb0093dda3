// DecType: the clothing slot of an item. The names also appear in file paths.
#pragma once

#include <cstdint>
#include <string>

enum class DecType : std::int32_t {
    Hair = 0,
    Pants = 1,
    Body = 2,
    Foot = 3,
    Face = 4,
    NONE = 5,
    BodyDress = 6,
    Head = 7,
    Neck = 8,
};

// "Hair", "Pants", ...; the number as text for a value outside the list.
std::string DecTypeName(DecType type);
