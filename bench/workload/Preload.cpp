/*
 * Sorts the scene's textures into those on screen now and those only its backgrounds will need,
 * comparing them by address. LaterTextures relies on the list from ShownTextures to leave out what
 * is already covered.
 */
#include "Preload.h"

#include <algorithm>

#include "WorkloadComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"

namespace dressup::workload {

namespace {
// Skips null sprites and sprites without a texture. The result keeps the order of first
// appearance, and its pointers are not owning.
void AddOnce(std::vector<const Texture*>& out, const Sprite* s, const std::vector<const Texture*>* except = nullptr) {
    if (!s || !s->texture) return;
    const Texture* t = s->texture.get();
    if (std::find(out.begin(), out.end(), t) != out.end()) return;
    if (except && std::find(except->begin(), except->end(), t) != except->end()) return;
    out.push_back(t);
}
}  // namespace

std::vector<const Texture*> ShownTextures() {
    std::vector<const Texture*> out;
    for (const Renderer* r : RenderModel::ActiveRenderers())
        if (const auto* s = dynamic_cast<const SpriteRenderer*>(r); s && s->isActiveAndEnabled()) AddOnce(out, s->sprite);
    return out;
}

std::vector<const Texture*> LaterTextures(const std::vector<const Texture*>& shown) {
    std::vector<const Texture*> out;
    // Several backgrounds may share a texture; it is still added once.
    for (const WorkloadBackground* b : FindObjectsOfType<WorkloadBackground>())
        for (const Sprite* s : b->backgrounds) AddOnce(out, s, &shown);
    return out;
}

}  // namespace dressup::workload
