// RenderModel: turns the enabled renderers of the loaded scenes into the frame's DrawList.
//
// Built at the Render step of every frame for the main camera (clear colour = its background):
//  - Sprite renderers and text meshes, enabled on active objects, back to front by sorting layer
//    index (project settings), then sortingOrder, then creation order. Items outside the screen
//    and fully transparent ones are left out.
//  - Batches from draw sources (interface canvases) sort among them with the same key; overlay
//    batches (screen-space overlay canvases) come after everything else, in their own key order.
//  - Masks: a SpriteMask, or a sprite renderer whose material writes the mask, covers every
//    masked renderer (material "visibleInsideMask" / "visibleOutsideMask") whatever its sorting
//    layer; a SpriteMask's custom range narrows that. Consecutive masked commands under the
//    same masks form a run: MaskBegin for each covering mask (same maskId, shapes added
//    together), the commands with that maskId, then MaskEnd. An inside-mask renderer that no
//    mask covers is not drawn.
// Renderers keep themselves in a registry (enable/disable), so building never scans the scene,
// and the list's storage is reused frame to frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace dressup {

class Renderer;
class SpriteMask;

// One block of commands from a draw source, placed in drawing order like a renderer.
struct DrawBatch {
    int sortingLayer = 0;        // SortingLayers::IndexOf(...)
    int sortingOrder = 0;
    std::uint64_t sequence = 0;  // tie-break (creation order); lower first
    bool overlay = false;        // screen-space overlay: after all world content
    std::uint32_t id = 0;        // handed back to `emit`
};

// Contributors of batches (the interface toolkit's canvases). Each frame `collect` appends the
// batches it wants drawn; `emit` is then called once per batch, at its place in the order, and
// appends that batch's commands (DrawList::Add).
struct DrawSource {
    std::function<void(std::vector<DrawBatch>& out)> collect;
    std::function<void(std::uint32_t id, DrawList& list)> emit;
};

namespace RenderModel {
// This frame's list, built on the first call in a frame (a back end's Render step asks for it).
const DrawList& CurrentDrawList();
// Builds the list now (tests and benchmarks).
void Build();
// What the main camera shows of the sorting layers below `belowLayer` (its renderers and world
// canvases), without the screen-space overlay canvases, into `out`: a picture of the world
// without the interface. An unknown layer name leaves out only the overlays. The frame's own
// list is not touched.
void BuildView(DrawList& out, const std::string& belowLayer);
// Installs or replaces the source under `key` (an empty source removes it). Sources belong to
// the engine (a fresh one has none); installing under the same key again replaces.
void SetDrawSource(const std::string& key, DrawSource source);
// The enabled renderers and masks right now (unordered), for modules that query them.
const std::vector<Renderer*>& ActiveRenderers();
const std::vector<SpriteMask*>& ActiveMasks();
}  // namespace RenderModel

// Component types (Camera, SpriteRenderer, TextMesh, SpriteMask, Animator) for scene data.
void RegisterRenderComponents();
// Resource loaders: Sprite and Texture (.png), Material (.mat), AnimatorController (.anim.json).
void RegisterRenderResources();
// Where a scripted press lands on renderers.
void InstallRender();

}  // namespace dressup
