/*
 * Stateless helpers for pointer presses, sprite layering, recolouring, shuffled indices, file-name
 * dates and a fireworks effect. The overloads that take an object name look the object up and hand
 * its transform to the overloads that take a pointer. A missing object, camera or template makes a
 * call do nothing, or return none or false. Nothing is remembered between calls, so a press must
 * be queried in the very frame it happens.
 */
#include "toolkit/StaticParams.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/scene/SceneData.h"
#include "platform/data/Resources.h"
#include "platform/services/Input.h"
#include "platform/ui/UI.h"
#include "toolkit/Extensions.h"
#include "toolkit/Helpers.h"

using namespace dressup;

namespace {

// The collider under this frame's primary press, or none.
Collider2D* PressedCollider() {
    // Tested first, so frames without a new press do no camera or physics work; a button held
    // since an earlier frame does not count.
    if (!Input::GetMouseButtonDown(0)) return nullptr;
    const Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector3 world = cam->ScreenToWorldPoint(Input::mousePosition());
    return Physics2D::OverlapPoint(Vector2(world));
}

// Active objects first, then every loaded one.
SceneObject* FindForOrders(const std::string& name) {
    if (SceneObject* o = Engine::Get().FindObject(name, false)) return o;
    return Helpers::Find(name);
}

}  // namespace

namespace StaticParams {

bool InputMethod(const std::string& _nameForCompare) {
    const Collider2D* hit = PressedCollider();
    // The hit is tested before the name because a press on empty space has no object to read.
    return hit && hit->sceneObject().name == _nameForCompare;
}

Transform* InputMethod() {
    Collider2D* hit = PressedCollider();
    return hit ? &hit->transform() : nullptr;
}

bool CkeckIsThisAnimPlaying(const Animator* _animator, const std::string& _animationName) {
    return _animator && _animator->GetCurrentStateName(0) == _animationName;
}

void SetLayer(const std::string& _ObjName, const std::string& _LayerName) {
    if (SceneObject* o = FindForOrders(_ObjName)) SetLayer(&o->transform(), _LayerName);
}

void SetLayer(Transform* _Obj, const std::string& _LayerName) {
    if (!_Obj) return;
    for (SpriteRenderer* r : _Obj->sceneObject().GetComponentsInChildren<SpriteRenderer>(true)) r->sortingLayerName = _LayerName;
}

void SetOrderInLayer(const std::string& _ObjName, int _sortingorder) {
    if (SceneObject* o = FindForOrders(_ObjName)) SetOrderInLayer(&o->transform(), _sortingorder);
}

void SetOrderInLayer(Transform* _Obj, int _sortingorder) { Extensions::SetOrderInLayer(_Obj, _sortingorder); }

void SetColor(SceneObject* _go, float _colorTarget_a) {
    if (!_go) return;
    for (UIImage* i : _go->GetComponentsInChildren<UIImage>(true)) i->color.a = _colorTarget_a;
    for (SpriteRenderer* r : _go->GetComponentsInChildren<SpriteRenderer>(true)) r->color.a = _colorTarget_a;
    for (UIText* t : _go->GetComponentsInChildren<UIText>(true)) t->color.a = _colorTarget_a;
}

void SetColor(SceneObject* _go, Color _targetCol) {
    if (!_go) return;
    for (UIImage* i : _go->GetComponentsInChildren<UIImage>(true)) i->color = _targetCol;
    for (UIText* t : _go->GetComponentsInChildren<UIText>(true)) t->color = _targetCol;
    for (SpriteRenderer* r : _go->GetComponentsInChildren<SpriteRenderer>(true)) r->color = _targetCol;
}

// Shuffles by sorting: each index gets a random key, and the order of the keys becomes the order
// of the result. With _max = 3 and keys 90, 10, 50 the result is 1, 2, 0. Equal keys keep index
// order, and a zero or negative _max gives an empty list.
std::vector<int> GenerateRandomMas(int _max) {
    // A generator of its own, seeded from the shared one, so a seeded run stays repeatable.
    std::mt19937 keys(static_cast<std::uint32_t>(Random::Range(0, 0x7fffffff)));
    std::vector<std::pair<std::uint32_t, int>> keyed;
    // A negative _max cast to size_t would ask for a huge reservation, hence the test.
    if (_max > 0) keyed.reserve(static_cast<std::size_t>(_max));
    for (int i = 0; i < _max; ++i) keyed.emplace_back(keys(), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

int GetNumberFromName(const std::string& itemName) { return Extensions::GetNumberFromName(itemName); }

std::string FileSafeDate(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == ':' || ch == '\\' || ch == '/') out += '_';
        else if (ch == ' ') out += "__";
        else out += ch;
    }
    return out;
}

std::string GetDateFormatted() {
    // The engine has no calendar clock yet; this is the one wall-clock read of the game.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[64];
    // Writes 19 characters: ten for the date, a blank and eight for the time, well within the
    // buffer. FileSafeDate then turns a time such as 14:07:09 into 14_07_09 and the blank into two
    // underscores.
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return FileSafeDate(text);
}

SceneObject* PushEffectFireworks() {
    const Template* effect = Resources::Load<Template>("Effects/EffectsFireworks");
    const Camera* cam = Camera::main();
    if (!effect || !cam) return nullptr;
    // The halves are taken in float, so an odd size keeps its half pixel: 1081 gives 540.5.
    const Vector3 centre = cam->ScreenToWorldPoint({static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f, 10});
    return Instantiate(effect, centre, Quaternion::Identity());
}

}  // namespace StaticParams
