// Picture: a still of the world as the main camera sees it, without the interface, as pixels
// (a photo the game saves). Pixels come from a back end that paints: the SDL back end installs a
// painter (window and offscreen alike); the headless back end has none, so a picture there is
// refused with a log line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace dressup::Picture {

// Paints `list` at width x height into straight RGBA rows, top down; false when it cannot.
using Painter = std::function<bool(const DrawList& list, int width, int height, std::vector<std::uint8_t>& rgba)>;

// Installed by a back end that draws (none: pictures are refused).
void SetPainter(Painter painter);
// The main camera's view of the sorting layers below `belowLayer` at the screen's size, without
// the overlay canvases (RenderModel::BuildView), painted into `rgba`; false with a log line when
// this run draws nothing.
bool WorldWithout(const std::string& belowLayer, std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace dressup::Picture
