#include "drawing/DrawableItem.h"

#include "character/Character.h"
#include "character/DecType.h"
#include "character/JsonData.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UI.h"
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
    if (ImgEditable) editablePlainColour_ = ImgEditable->color;
    if (const UIImage* strip = GetComponent<UIImage>()) {
        stripPlainColour_ = strip->color;
        stripPlainSprite_ = strip->sprite;
    }
}

void DrawableItem::OnStart() {
    // A copy put on a map character is placed below it after its creation: only now does it
    // know which game scene's colouring it wears.
    BuildPath();
    TryLoad();
}

void DrawableItem::BuildPath() {
    path_.clear();
    std::string scene = SceneManager::ActiveSceneName();
    if (const Character* wearer = GetComponentInParent<Character>(); wearer && !wearer->gameScene.empty())
        scene = wearer->gameScene;
    if (!decorItem) {
        Log::Error("DrawableItem: no DecorItem on this object, so its colouring is neither read nor stored", this);
        return;
    }
    if (!JsonData::IsSafeName(scene, "scene name") || !JsonData::IsSafeName(name(), "drawable item name")) return;
    path_ = Files::Combine(Files::Combine(Files::Combine(DataFolder::Path(), scene), DecTypeName(decorItem->curDecType)),
                           name());
}

void DrawableItem::TryLoad() {
    colourChosen_ = false;
    drawableItemParams = path_.empty() ? DrawableItemParams() : JsonData::LoadFile<DrawableItemParams>(path_);
    const std::string& shown = drawableItemParams.activeObjName;
    // Any other name still shows the colouring, as before; it is only said.
    if (!shown.empty() && shown != kImg && shown != kImgEditable)
        Log::Error("DrawableItem: the colouring " + path_ + " names " + JsonData::QuoteNames({shown}) +
                       " as its image, which is neither \"Img\" nor \"ImgEditable\"; it shows the colouring",
                   this);
    if (!drawableItemParams.activeObjName.empty()) {
        EnableSprite(kImgEditable);
        SetColor(drawableItemParams.color);
        return;
    }
    // Nothing stored: a pencil's colour tried and cancelled leaves the colourable image too.
    if (ImgEditable) {
        if (auto* fade = ImgEditable->GetComponent<TransformItem>()) fade->StopColorLerp();
        ImgEditable->color = editablePlainColour_;
    }
    EnableSprite(kImg);
}

void DrawableItem::Init() { TryLoad(); }

void DrawableItem::StartEdit() { EnableSprite(kImgEditable); }

void DrawableItem::SetColor(Color colour) {
    drawableItemParams.color = colour;
    colourChosen_ = true;
    EnableSprite(kImgEditable);
    if (!ImgEditable) {
        Log::Error("DrawableItem: no \"ImgEditable\" image below this item, so the colour is not shown", this);
        return;
    }
    TransformExtender::LerpColor(&ImgEditable->transform(), colour, 1);
}

void DrawableItem::Save() {
    // The colour on screen may still be gliding from the last one: the file keeps the one chosen,
    // so a quick OK stores no paler colour and the glide goes on to it.
    if (!colourChosen_ && ImgEditable) drawableItemParams.color = ImgEditable->color;
    if (path_.empty()) {
        Log::Error("DrawableItem: the colouring of \"" + name() + "\" is not stored: its path could not be made", this);
        return;
    }
    JsonData::Save(path_, drawableItemParams);
}

void DrawableItem::Store(const DrawableItemParams& look) {
    if (path_.empty()) return;
    JsonData::Save(path_, look);
    TryLoad();
}

void DrawableItem::EnableSprite(const std::string& spriteName) {
    for (SpriteRenderer* sprite : GetComponentsInChildren<SpriteRenderer>(true)) {
        SceneObject& o = sprite->sceneObject();
        if (o.name == spriteName) o.SetActive(true);
        else if (o.name.find(kImg) != std::string::npos) o.SetActive(false);
    }
    drawableItemParams.activeObjName = spriteName;
    ShowLookInStrip();
}

void DrawableItem::ShowLookInStrip() {
    UIImage* strip = GetComponent<UIImage>();
    if (!strip) return;
    const bool coloured = drawableItemParams.activeObjName == kImgEditable && ImgEditable && ImgEditable->sprite;
    strip->sprite = coloured ? ImgEditable->sprite : stripPlainSprite_;
    strip->color = coloured && colourChosen_ ? drawableItemParams.color : stripPlainColour_;
}
