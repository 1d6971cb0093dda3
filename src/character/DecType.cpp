/*
 * Turns a slot value into the text used for it, with the number itself as the fallback.
 */
#include "character/DecType.h"

std::string DecTypeName(DecType type) {
    switch (type) {
        case DecType::Hair: return "Hair";
        case DecType::Pants: return "Pants";
        case DecType::Body: return "Body";
        case DecType::Foot: return "Foot";
        case DecType::Face: return "Face";
        case DecType::NONE: return "NONE";
        case DecType::BodyDress: return "BodyDress";
        case DecType::Head: return "Head";
        case DecType::Neck: return "Neck";
    }
    // Reached by values without an enumerator: 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(type));
}
