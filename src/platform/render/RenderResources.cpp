// Registration of the render module: its component types, and the loaders of sprites and
// textures (PNG), materials (.mat) and animator controllers (.anim.json).
#include <nlohmann/json.hpp>

#include "platform/data/Json.h"

#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/ImageFile.h"
#include "platform/data/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/scene/SceneData.h"
#include "platform/render/Sprite.h"

namespace dressup {
namespace {

// Only the header is read here; the pixels are decoded when a back end first asks for them.
std::unique_ptr<Texture> TextureFromFile(const ResourceFile& f, const char* what, int shrink = 1) {
    const ImageInfo info = ReadImageInfo(std::span<const std::uint8_t>(f.bytes.data(), f.bytes.size()));
    if (!info.ok()) {
        Log::Error(std::string(what) + " " + f.filePath + ": not a readable picture (" + info.error + "); left empty");
        return nullptr;
    }
    return std::make_unique<Texture>(f.filePath, f.bytes, info.width, info.height, shrink);
}

// "<name>.sprite.json" beside the picture: pivot, pixels per unit and "downscale", each optional.
// "downscale": N keeps the picture N times smaller a side than its file, at the same size in the
// world (pictures painted at twice the size they are drawn need not cost four times the memory).
// Returns the downscale (1 when absent or wrong).
int ReadSideFile(const ResourceFile& f, Sprite& sprite) {
    std::string base = f.filePath;
    for (const char* ext : {".png", ".qoi"}) {
        if (base.size() > 4 && base.compare(base.size() - 4, 4, ext) == 0) {
            base.resize(base.size() - 4);
            break;
        }
    }
    const std::string side = base + ".sprite.json";
    std::string ioError;
    const auto text = Files::ReadAllText(side, ioError);
    if (!text) {
        if (!ioError.empty()) Log::Error(side + ": could not be read (" + ioError + "); the project defaults apply");
        return 1;
    }
    nlohmann::json j;
    std::string parseError;
    if (!ParseJson(*text, j, parseError) || !j.is_object()) {
        Log::Error(side + ": not a JSON object" + (parseError.empty() ? "" : " (" + parseError + ")") +
                   "; the project defaults apply");
        return 1;
    }
    if (auto ppu = j.find("pixelsPerUnit"); ppu != j.end()) {
        if (ppu->is_number() && ppu->get<double>() > 0) sprite.pixelsPerUnit = ppu->get<float>();
        else Log::Error(side + ": pixelsPerUnit must be a positive number; the project default applies");
    }
    if (auto pv = j.find("pivot"); pv != j.end()) {
        if (pv->is_array() && pv->size() == 2 && (*pv)[0].is_number() && (*pv)[1].is_number())
            sprite.pivot = {(*pv)[0].get<float>(), (*pv)[1].get<float>()};
        else Log::Error(side + ": pivot must be [x, y]; the project default applies");
    }
    int shrink = 1;
    if (auto d = j.find("downscale"); d != j.end()) {
        if (d->is_number_integer() && d->get<std::int64_t>() >= 1 && d->get<std::int64_t>() <= kMaxShrink)
            shrink = d->get<int>();
        else Log::Error(side + ": downscale must be a whole number from 1 to " + std::to_string(kMaxShrink) +
                        "; the picture is kept at its full size");
    }
    return shrink;
}

std::unique_ptr<Sprite> LoadSprite(const ResourceFile& f) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = f.name;
    const ProjectSettings& settings = ProjectSettings::Get();
    sprite->pixelsPerUnit = settings.spritePixelsPerUnit;
    sprite->pivot = settings.spritePivot;
    const int shrink = ReadSideFile(f, *sprite);
    std::shared_ptr<Texture> texture = TextureFromFile(f, "Sprite", shrink);
    if (!texture) return nullptr;
    sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // The same size in the world as the full picture (a rounded-up edge adds under a pixel).
    sprite->pixelsPerUnit /= static_cast<float>(shrink);
    sprite->texture = std::move(texture);
    return sprite;
}

std::unique_ptr<Material> LoadMaterial(const ResourceFile& f) {
    const std::string text(f.bytes.begin(), f.bytes.end());
    nlohmann::json j;
    std::string parseError;
    if (!ParseJson(text, j, parseError) || !j.is_object()) {
        Log::Error("Material " + f.filePath + ": not a JSON object" +
                   (parseError.empty() ? "" : " (" + parseError + ")") + "; left empty");
        return nullptr;
    }
    auto m = std::make_unique<Material>();
    m->name = f.name;
    if (auto it = j.find("maskInteraction"); it != j.end()) {
        const std::string v = it->is_string() ? it->get<std::string>() : std::string();
        if (v == "none") m->maskInteraction = MaskInteraction::None;
        else if (v == "visibleInsideMask") m->maskInteraction = MaskInteraction::VisibleInsideMask;
        else if (v == "visibleOutsideMask") m->maskInteraction = MaskInteraction::VisibleOutsideMask;
        else
            Log::Error("Material " + f.filePath + ": maskInteraction " + JsonExcerpt(*it) +
                       " is not \"none\", \"visibleInsideMask\" or \"visibleOutsideMask\"; using \"none\"");
    }
    if (auto it = j.find("writesMask"); it != j.end()) {
        if (it->is_boolean()) m->writesMask = it->get<bool>();
        else Log::Error("Material " + f.filePath + ": writesMask must be true or false; using false");
    }
    return m;
}

}  // namespace

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<TextMesh>("TextMesh");
    ComponentRegistry::Register<SpriteMask>("SpriteMask");
    ComponentRegistry::Register<Animator>("Animator");
}

void RegisterRenderResources() {
    Resources::RegisterLoader<Sprite>({".png"}, LoadSprite);
    Resources::RegisterLoader<Texture>({".png"}, [](const ResourceFile& f) { return TextureFromFile(f, "Texture"); });
    Resources::RegisterLoader<Material>({".mat"}, LoadMaterial);
    Resources::RegisterLoader<AnimatorController>({".anim.json"}, LoadAnimatorController);
}

}  // namespace dressup
