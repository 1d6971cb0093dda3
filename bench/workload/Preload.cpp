#include "Preload.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "WorkloadComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"

namespace dressup::workload {

namespace {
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
    for (const WorkloadBackground* b : FindObjectsOfType<WorkloadBackground>())
        for (const Sprite* s : b->backgrounds) AddOnce(out, s, &shown);
    return out;
}

std::thread DecodeInBackground(std::vector<const Texture*> textures) {
    return std::thread([textures = std::move(textures)] {
        for (const Texture* t : textures) t->Pixels();
    });
}

void DecodeTextures(const std::vector<const Texture*>& textures, unsigned threads) {
    std::vector<const Texture*> jobs = textures;
    // Largest first, so the long decodes start at once and the small ones fill the gaps.
    std::sort(jobs.begin(), jobs.end(), [](const Texture* a, const Texture* b) {
        return static_cast<long>(a->width()) * a->height() > static_cast<long>(b->width()) * b->height();
    });
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i]->Pixels();
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

}  // namespace dressup::workload
