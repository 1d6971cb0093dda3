/*
 * Builds a full-screen black overlay and changes its alpha a little each frame until it reaches 0
 * or 255. Three of the fades create a new canvas and image, while AutoFade without arguments
 * reuses an overlay found by name. The image is held through a Ref because it may be destroyed
 * while a routine waits for the next frame. The count then still runs to its end, so the ad
 * request and the scene load are reached all the same.
 */
#include "toolkit/ScreenFade.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UI.h"
#include "services/ManagerGoogle.h"
#include "toolkit/Helpers.h"

using namespace dressup;

namespace StaticParams {
namespace {

SceneObject& CreateFadeCanvas() {
    SceneObject& obj = Engine::Get().CreateObject("CanvasFade");
    RectTransform::Ensure(obj);
    Canvas& canvas = obj.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    canvas.sortingLayerName = "UI";
    canvas.sortingOrder = 10000;
    // The engine's canvas carries its own scaling settings: the defaults are the scaler's.
    obj.AddComponent<GraphicRaycaster>();
    return obj;
}

// A black image of 10000 x 10000 centred on the bottom-left corner: any screen up to 5000
// pixels a side is covered.
UIImage& NewOverlay() {
    SceneObject& canvas = CreateFadeCanvas();
    SceneObject& obj = Engine::Get().CreateObject("AutoFade", &canvas.transform());
    RectTransform& rect = RectTransform::Ensure(obj);
    UIImage& image = obj.AddComponent<UIImage>();
    obj.transform().SetPosition({0, 0, 0});
    rect.sizeDelta = {10000, 10000};
    obj.SetActive(true);
    return image;
}

// Takes a on the 0..255 scale and drops its fraction: 127.9 becomes 127, stored as about 0.498.
void SetBlack(UIImage& image, float a) {
    // Written as an 8-bit alpha, as the display takes it.
    image.color = {0, 0, 0, static_cast<float>(static_cast<int>(a)) / 255.0f};
}

Routine FadeOut(Ref<UIImage> image) {
    float _a = 255;
    if (image) SetBlack(*image, _a);
    while (_a != 0) {
        // MoveTowards lands exactly on its target, which the != test relies on. A 0.02 s frame
        // takes off 4.4, so going from 255 to 0 lasts about 1.2 seconds.
        _a = MoveTowards(_a, 0, kFadeSpeed * Time::deltaTime());
        if (image) SetBlack(*image, _a);
        co_await EndOfFrame{};
    }
    if (image) image->sceneObject().SetActive(false);
}

}  // namespace

Routine AutoFadeOn() {
    Ref<UIImage> image = &NewOverlay();
    float _a = image->color.a;
    while (_a != 255) {
        _a = MoveTowards(_a, 255, kFadeSpeed * Time::deltaTime());
        if (image) SetBlack(*image, _a);
        co_await EndOfFrame{};
    }
    if (image) image->sceneObject().SetActive(false);
}

// _scene is taken by value so that the routine owns the text across its waits, when the caller's
// string may be gone.
Routine AutoFade(std::string _scene, bool needAds) {
    Ref<UIImage> image = &NewOverlay();
    float _a = image->color.a;
    while (_a != 255) {
        _a = MoveTowards(_a, 255, kFadeSpeed * Time::deltaTime());
        if (image) SetBlack(*image, _a);
        co_await EndOfFrame{};
    }
    if (needAds) {
        if (ManagerGoogle* ads = ManagerGoogle::instance.Get()) ads->ShowInterstital();
        else Log::Error("AutoFade: no ManagerGoogle, so no interstitial before \"" + _scene + "\"");
    }
    if (image) image->sceneObject().SetActive(false);
    SceneManager::LoadScene(_scene);
}

Routine AutoFadeOff() {
    co_await FadeOut(&NewOverlay());
}

Routine AutoFade() {
    // This search also sees inactive objects, which matters because a finished fade leaves its
    // overlay inactive.
    SceneObject* overlay = Helpers::Find("AutoFade");
    if (!overlay) co_return;
    overlay->SetActive(true);
    UIImage* image = overlay->GetComponent<UIImage>();
    if (!image) {
        Log::Error("AutoFade: the object \"AutoFade\" has no interface image, so nothing is faded");
        co_return;
    }
    co_await FadeOut(image);
}

}  // namespace StaticParams
