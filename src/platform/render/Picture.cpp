/*
 * Takes a still of the world by building a separate draw list and handing it to the painter a back
 * end installed. Every refusal logs one error and returns false, though width and height have been
 * written by then.
 */
#include "platform/render/Picture.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModel.h"

namespace dressup::Picture {
namespace {
// Belongs to the back end that installed it, not to one engine run: it outlives Engine::Reset.
Painter& Installed() {
    static Painter painter;
    return painter;
}
}  // namespace

void SetPainter(Painter painter) { Installed() = std::move(painter); }

bool WorldWithout(const std::string& belowLayer, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = Screen::width();
    height = Screen::height();
    if (!Installed()) {
        Log::Error("Picture: this run draws nothing (no window or offscreen surface), so no picture was taken");
        return false;
    }
    if (width <= 0 || height <= 0) {
        Log::Error("Picture: the screen has no size, so no picture was taken");
        return false;
    }
    DrawList list;
    RenderModel::BuildView(list, belowLayer);
    // A painter that reports success must also have filled four bytes a pixel: 640 x 480 needs
    // 1,228,800. Widening width first does the product in size_t.
    if (!Installed()(list, width, height, rgba) || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Picture: the picture could not be painted");
        return false;
    }
    return true;
}

}  // namespace dressup::Picture
