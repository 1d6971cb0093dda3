// StaticParams: pointer, animation, render-order, colour and effect utilities. A namespace,
// because the frame-routine builders (tweens, screen fade) add to it from their own files.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace dressup {
class Animator;
}

namespace StaticParams {

// True only in the frame of a primary press whose point query hits an object so named.
bool InputMethod(const std::string& _nameForCompare);
// In that frame, the transform of the collider the press hit; none otherwise.
dressup::Transform* InputMethod();

bool CkeckIsThisAnimPlaying(const dressup::Animator* _animator, const std::string& _animationName);

// Sorting layer of every sprite renderer of the object and its descendants (inactive included).
void SetLayer(const std::string& _ObjName, const std::string& _LayerName);
void SetLayer(dressup::Transform* _Obj, const std::string& _LayerName);
// Adds to the order in layer of every sprite renderer of the object and its descendants.
void SetOrderInLayer(const std::string& _ObjName, int _sortingorder);
void SetOrderInLayer(dressup::Transform* _Obj, int _sortingorder);

// Alpha of every interface image, sprite renderer and interface text of the object and its
// descendants (red, green and blue kept).
void SetColor(dressup::SceneObject* _go, float _colorTarget_a);
// The whole colour of every interface image, interface text and sprite renderer.
void SetColor(dressup::SceneObject* _go, dressup::Color _targetCol);

// 0 .. _max - 1, each once, in random order.
std::vector<int> GenerateRandomMas(int _max);
int GetNumberFromName(const std::string& itemName);
// The local date and time in a form usable in file names.
std::string GetDateFormatted();
// `text` with ":", "\" and "/" made "_" and blanks made "__".
std::string FileSafeDate(const std::string& text);
// A copy of "Effects/EffectsFireworks" 10 units in front of the camera at the screen's centre.
dressup::SceneObject* PushEffectFireworks();

}  // namespace StaticParams
