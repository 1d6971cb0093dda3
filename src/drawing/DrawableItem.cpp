#include "drawing/DrawableItem.h"

#include "character/DecType.h"
#include "character/JsonData.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/scene/SceneManager.h"
#include "toolkit/TransformExtender.h"
#include "toolkit/TransformItem.h"

using namespace dressup;

namespace {
const char* const kImg = "Img";
const char* const kImgEditable = "ImgEditable";
}  // namespace

void DrawableItem::OnCreate() {
    decorItem = GetComponent<DecorItem>();
    BuildPath();
    if (SceneObject* editable = sceneObject().FindChild(kImgEditable, true))
        ImgEditable = editable->GetComponent<SpriteRenderer>();
}

void DrawableItem::OnStart() { TryLoad(); }

void DrawableItem::BuildPath() {
    path_.clear();
    const std::string scene = SceneManager::ActiveSceneName();
    if (!decorItem) {
        Log::Error("DrawableItem: no DecorItem on this object, so its colouring is neither read nor stored", this);
        return;
    }
    if (!JsonData::IsSafeName(scene, "scene name") || !JsonData::IsSafeName(name(), "drawable item name")) return;
    path_ = Files::Combine(Files::Combine(Files::Combine(DataFolder::Path(), scene), DecTypeName(decorItem->curDecType)),
                           name());
}

void DrawableItem::TryLoad() {
    if (path_.empty()) {
        EnableSprite(kImg);
        return;
    }
    drawableItemParams = JsonData::LoadFile<DrawableItemParams>(path_);
    const std::string& shown = drawableItemParams.activeObjName;
    // Any other name still shows the colouring, as before; it is only said.
    if (!shown.empty() && shown != kImg && shown != kImgEditable)
        Log::Error("DrawableItem: the colouring " + path_ + " names " + JsonData::QuoteNames({shown}) +
                       " as its image, which is neither \"Img\" nor \"ImgEditable\"; it shows the colouring",
                   this);
    if (!drawableItemParams.activeObjName.empty()) {
        EnableSprite(kImgEditable);
        SetColor(drawableItemParams.color);
    } else {
        EnableSprite(kImg);
    }
}

void DrawableItem::Init() { TryLoad(); }

void DrawableItem::StartEdit() { EnableSprite(kImgEditable); }

void DrawableItem::SetColor(Color colour) {
    drawableItemParams.color = colour;
    EnableSprite(kImgEditable);
    if (!ImgEditable) {
        Log::Error("DrawableItem: no \"ImgEditable\" image below this item, so the colour is not shown", this);
        return;
    }
    TransformExtender::LerpColor(&ImgEditable->transform(), colour, 1);
}

void DrawableItem::Save() {
    if (ImgEditable) {
        // The colour stored is the one reached so far; the fade stops there, so what the child
        // sees after OK is what comes back next time.
        if (auto* fade = ImgEditable->GetComponent<TransformItem>()) fade->StopColorLerp();
        drawableItemParams.color = ImgEditable->color;
    }
    if (path_.empty()) {
        Log::Error("DrawableItem: the colouring of \"" + name() + "\" is not stored: its path could not be made", this);
        return;
    }
    JsonData::Save(path_, drawableItemParams);
}

void DrawableItem::EnableSprite(const std::string& spriteName) {
    for (SpriteRenderer* sprite : GetComponentsInChildren<SpriteRenderer>(true)) {
        SceneObject& o = sprite->sceneObject();
        if (o.name == spriteName) o.SetActive(true);
        else if (o.name.find(kImg) != std::string::npos) o.SetActive(false);
    }
    drawableItemParams.activeObjName = spriteName;
}
