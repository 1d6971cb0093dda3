// StaticParams tween routines: frame routines that move, rotate, scale or recolour objects a
// little every frame until a target is reached. The operations only build the routine; the caller
// starts it on one of its own components, so it ends with that component.
//
// Shared shape: the first run applies one step at once; then it waits (end of frame; AnimScale:
// next frame), tests its end and either ends or steps again. No routine snaps onto its target
// after the last step. A routine whose object is destroyed ends quietly.
#pragma once

#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

namespace StaticParams {

using dressup::Color;
using dressup::Quaternion;
using dressup::Ref;
using dressup::Routine;
using dressup::SceneObject;
using dressup::Transform;
using dressup::Vector3;

// Moving, in the plane only (z is set to 0 at every step). Fraction steps (5 × dt unless a speed
// is given); they end within 0.005 of the goal.
Routine MoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to);
Routine MoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to, float _speed);
Routine MoveToCorrectPlace(Ref<Transform> _from, Vector3 _to, float _speed);
// Bounded steps of at most _speed × dt units.
Routine MoveToCorrectPlaceTowards(Ref<Transform> _from, Ref<Transform> _to, float _speed);
// Sends a draggable item home (its defaultPosition marker); ends within 0.05 of it.
Routine MoveBack(Ref<Transform> _objectToMove);

// Rotating in world space until the rotations are equal (dot product above 0.999999).
Routine Rotate(Ref<Transform> _from, Ref<Transform> _to);
Routine Rotate(Ref<Transform> _from, Ref<Transform> _to, float _speed);
Routine Rotate(Ref<Transform> _from, Quaternion _to, float _speed);
// Angles in degrees about x, y and z.
Routine Rotate(Ref<Transform> _from, Vector3 _to, float _speed);

// Local scale. Toward another transform's scale: never ends by itself.
Routine Scale(Ref<Transform> _from, Ref<Transform> _to);
// Toward a fixed scale (fraction 4 × dt, or _speed × dt) until x is approximately the goal's x.
Routine Scale(Ref<Transform> _from, Vector3 _to);
Routine Scale(Ref<Transform> _from, Vector3 _to, float _speed);

// Sprite alpha (the sprites of _go and all its descendants, inactive ones included) by bounded
// steps; ends on the target alpha exactly.
Routine LerpColor(Ref<SceneObject> _go, float _colorTarget_a);
Routine LerpColor(Ref<SceneObject> _go, int _colorTarget_a, float _speed);
Routine LerpColor(Ref<SceneObject> _go, float _colorTarget_a, float _speed);
// Whole sprite colour by fraction steps of _speed × dt.
Routine LerpColor(Ref<SceneObject> _go, Color _col, float _speed);

// Interface images and texts of _go and its descendants. With _list_Exclude, an image whose object
// name is a key follows the alpha only while the alpha is below the key's value.
Routine LerpColorUI(Ref<SceneObject> _go, float _colorTarget_a, float _speed);
Routine LerpColorUI(Ref<SceneObject> _go, float _colorTarget_a, float _speed,
                    std::map<std::string, float> _list_Exclude);

// A pulse: grows uniformly to 1.2 × the starting x, then back to it (1 unit per second).
Routine AnimScale(Ref<Transform> _tr);

}  // namespace StaticParams
