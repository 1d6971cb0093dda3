// The render module's one header for game code: sprites, renderers, masks, materials, sorting
// layers, the animator and the draw list.
#pragma once

#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
