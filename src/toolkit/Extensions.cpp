/*
 * Implements the helpers that are not templates: reading a number out of an object's name, a
 * random value, a visibility test and a sorting shift. Bad input gives a neutral result, such as
 * 0, false or no change.
 */
#include "toolkit/Extensions.h"

#include <cctype>
#include <climits>

#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"

using namespace dressup;

namespace {

// Whole-number parse that accepts surrounding blanks and a sign, nothing else.
bool ParseWholeNumber(const std::string& text, int& out) {
    std::size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end) return false;
    long long value = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
        // Stops long digit strings before the sum can overflow. One more than INT_MAX passes,
        // because "-2147483648" needs that magnitude; the range check below rejects it without the
        // minus.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int Extensions::GetNumberFromName(const std::string& _name) {
    std::string text = _name;
    if (const auto open = text.find('('); open != std::string::npos) text = text.substr(open + 1);
    std::string digits;
    // Drops each ")" but keeps other text, so "Item (3) b" leaves "3 b", which is no whole number
    // and gives 0.
    for (char ch : text)
        if (ch != ')') digits += ch;
    int value = 0;
    return ParseWholeNumber(digits, value) ? value : 0;
}

float Extensions::DoRandomValue(const Component*, float min, float max) { return Random::Range(min, max); }

bool Extensions::IsVisible(const Transform* trans) {
    const Camera* cam = Camera::main();
    if (!trans || !cam) return false;
    // Depth is the distance in front of the camera, so an object level with it is not seen.
    const Vector3 p = cam->WorldToViewportPoint(trans->position());
    return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0;
}

void Extensions::SetOrderInLayer(Transform* _Obj, int _sortingorder) {
    if (!_Obj) return;
    // Adding keeps the sprites' order among themselves; a second call shifts them again.
    for (SpriteRenderer* r : _Obj->sceneObject().GetComponentsInChildren<SpriteRenderer>(true)) r->sortingOrder += _sortingorder;
}
