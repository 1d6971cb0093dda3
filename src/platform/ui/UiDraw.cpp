// The interface's draw commands, one batch per sorting canvas.
#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/ui/UiInternal.h"

namespace dressup {

namespace {
// Turns the laid-out interface into draw commands. CollectCommands walks the layout once and
// EmitImage or EmitText appends each graphic to the list of its batch. Two routes read those
// lists: AppendToDrawList sorts the batches itself and moves the commands out, while
// InstallDrawSource publishes sort keys and emits a batch later by index. Both share the static
// lists from Scratch, indexed like UiLayout::Batches(), so a new collection replaces the previous
// one and must come before any emit.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Per-batch command lists, kept between frames so steady drawing does not allocate. Texts are
// not copied into them: `texts` points at each command's UIText text (null for images), valid
// until the interface changes, i.e. within one build.
struct BatchCommands {
    std::vector<DrawCommand> commands;
    std::vector<const std::string*> texts;
    void clear() { commands.clear(); texts.clear(); }
    bool empty() const { return commands.empty(); }
};
// May hold more lists than the last walk had batches, as nothing here shrinks it; loop bounds come
// from UiLayout::Batches() instead.
std::vector<BatchCommands>& Scratch() {
    static std::vector<BatchCommands> lists;
    return lists;
}

// Copies a collected command into a list entry, reusing the entry's text storage.
void CopyInto(DrawCommand& d, const DrawCommand& c, const std::string* text) {
    // The string is taken out first because the assignment of c would overwrite it; it returns
    // once filled. A null text leaves it empty, so no old text survives.
    std::string keep = std::move(d.text);
    d = c;
    keep.assign(text ? *text : std::string());
    d.text = std::move(keep);
}

void EmitImage(const UiVisit& v, const UIImage& img, Color tint, const Affine2& toTopLeft, BatchCommands& out) {
    Rect r = v.rect;
    const Sprite* sprite = img.sprite;
    const bool textured = sprite && sprite->texture;
    Rect source = textured ? sprite->rect : Rect{0, 0, 1, 1};
    // The size checks keep both divisions away from zero. A 200x100 sprite in a 100x100 rectangle
    // has want 2 against a ratio of 1, so the height becomes 50 and y moves up by 25.
    if (img.preserveAspect && textured && source.width > 0 && source.height > 0 && r.width > 0 && r.height > 0) {
        const float want = source.width / source.height;
        if (r.width / r.height > want) {
            const float w = r.height * want;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    const float f = Clamp01(img.fillAmount);
    if (f <= 0) return;
    if (f < 1) {
        // The visible part as its own quad and source, so any back end draws it the same way.
        if (img.fillHorizontal) {
            const float cut = 1 - f;
            // Origin 1 keeps the right part. With width 100 and fill 0.25, x moves by 75 and the
            // width becomes 25; the shift comes first because it needs the full width. The source
            // is cut by the same fraction, so the picture is cropped, not squeezed.
            if (img.fillOrigin == 1) {
                r.x += r.width * cut;
                source.x += source.width * cut;
            }
            r.width *= f;
            source.width *= f;
        } else {
            const float cut = 1 - f;
            // Only one of the two rectangles shifts, because local y grows upwards and source y
            // downwards.
            if (img.fillOrigin == 1) r.y += r.height * cut;   // keeps the top
            else source.y += source.height * cut;             // keeps the bottom (source rows run down)
            r.height *= f;
            source.height *= f;
        }
    }
    DrawCommand c;
    c.kind = textured ? DrawCommand::Kind::Image : DrawCommand::Kind::Rect;
    c.texture = textured ? sprite->texture.get() : nullptr;
    c.source = source;
    // Maps the unit square onto the rectangle with y flipped: 0 lands on the top edge, 1 on the
    // bottom edge.
    const Affine2 unit{r.width, 0, 0, -r.height, r.x, r.y + r.height};
    c.transform = toTopLeft * v.localToScreen * unit;
    c.color = Multiply(img.color, tint);
    c.clip = v.clip;
    // Clip rectangles arrive with a bottom-left origin. On a 600 pixel high screen, y 100 with
    // height 200 becomes a top edge of 300.
    if (v.clip) c.clipRect = {v.clipRect.x, static_cast<float>(Screen::height()) - (v.clipRect.y + v.clipRect.height),
                              v.clipRect.width, v.clipRect.height};
    out.commands.push_back(c);
    // Each command needs an entry here, even a null one, because readers pair the two vectors by
    // index.
    out.texts.push_back(nullptr);
}

// Text is sent as an anchor point, not a quad: the transform holds only a translation, and the
// canvas scale goes into the font size and the maximum width.
void EmitText(const UiVisit& v, const UIText& txt, Color tint, const Affine2& toTopLeft, BatchCommands& out) {
    if (txt.text.empty()) return;
    const Rect& r = v.rect;
    const float ax = txt.alignment < 0 ? r.x : (txt.alignment > 0 ? r.x + r.width : r.x + r.width / 2);
    const Vector2 anchor = (toTopLeft * v.localToScreen).Apply({ax, r.y + r.height / 2});
    const Affine2& m = v.localToScreen;
    // The square root of the area scale gives one factor for both axes, unchanged by rotation; the
    // absolute value covers mirrored transforms. Scales of 2 and 2 give 2, scales of 4 and 1 also
    // give 2.
    const float pixelsPerUnit = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.transform = {1, 0, 0, 1, anchor.x, anchor.y};
    c.fontSize = static_cast<float>(txt.fontSize) * pixelsPerUnit;
    c.alignment = txt.alignment < 0 ? -1 : (txt.alignment > 0 ? 1 : 0);
    c.maxWidth = r.width * pixelsPerUnit;
    c.color = Multiply(txt.color, tint);
    c.clip = v.clip;
    if (v.clip) c.clipRect = {v.clipRect.x, static_cast<float>(Screen::height()) - (v.clipRect.y + v.clipRect.height),
                              v.clipRect.width, v.clipRect.height};
    out.commands.push_back(c);
    out.texts.push_back(&txt.text);
}
}  // namespace

namespace UI {

int SortingLayerValue(const std::string& name) { return SortingLayers::IndexOf(name); }

// Overlay batches come after all others and compare by sorting order alone. Full ties return false
// both ways, which leaves the decision to the caller: walk order here, walk index in the ray cast.
bool DrawsBefore(const UiDrawBatch& a, const UiDrawBatch& b) {
    if (a.overlay != b.overlay) return !a.overlay;
    if (a.overlay) return a.sortingOrder < b.sortingOrder;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    return a.sortingOrder < b.sortingOrder;
}

// Fills the per-batch lists from a fresh walk; UiLayout::Batches() describes them.
void CollectCommands() {
    auto& lists = Scratch();
    for (auto& l : lists) l.clear();
    const Affine2 toTopLeft = UiLayout::ToTopLeft();
    UiLayout::Walk([&](const UiVisit& v) {
        if (!v.node || !v.node->graphic || !v.node->graphic->enabled()) return;
        const std::size_t b = static_cast<std::size_t>(v.batch);
        // Batches are discovered during the walk, so the lists grow as their indices turn up.
        if (lists.size() <= b) lists.resize(b + 1);
        Color tint = Color::White();
        // Only an enabled button on the same object tints the graphic; a button on a parent has no
        // effect.
        if (v.node->button && v.node->button->enabled()) tint = v.node->button->StateTint();
        Graphic* g = v.node->graphic;
        if (const auto* img = dynamic_cast<const UIImage*>(g)) EmitImage(v, *img, tint, toTopLeft, lists[b]);
        else if (const auto* txt = dynamic_cast<const UIText*>(g)) EmitText(v, *txt, tint, toTopLeft, lists[b]);
    });
    // Batches without a visible graphic may not have got a list above. This gives them an empty
    // one, so callers can index by batch without a check.
    if (lists.size() < UiLayout::Batches().size()) lists.resize(UiLayout::Batches().size());
}

// Appends to `commands` but replaces `batches`, which come out in walk order, not drawing order.
// Starting from no commands, lists of 3, 0 and 2 give two batches: first 0 with count 3, and first
// 3 with count 2.
void BuildDrawCommands(std::vector<DrawCommand>& commands, std::vector<UiDrawBatch>& batches) {
    batches.clear();
    CollectCommands();
    auto& lists = Scratch();
    const auto& keys = UiLayout::Batches();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        UiDrawBatch b = keys[i].batch;
        b.first = commands.size();
        for (std::size_t k = 0; k < lists[i].commands.size(); ++k)
            CopyInto(commands.emplace_back(), lists[i].commands[k], lists[i].texts[k]);
        b.count = commands.size() - b.first;
        if (b.count > 0) batches.push_back(b);
    }
}

void AppendToDrawList(DrawList& list) {
    static std::vector<DrawCommand> commands;
    static std::vector<UiDrawBatch> batches;
    static std::vector<std::size_t> order;
    // Needed because BuildDrawCommands only appends; last frame's entries would otherwise shift
    // every offset.
    commands.clear();
    BuildDrawCommands(commands, batches);
    order.clear();
    for (std::size_t i = 0; i < batches.size(); ++i) order.push_back(i);
    // Sorts indices, not commands, so `first` and `count` stay valid. Stability keeps batches with
    // equal keys in walk order.
    std::stable_sort(order.begin(), order.end(),
                     [](std::size_t a, std::size_t b) { return DrawsBefore(batches[a], batches[b]); });
    for (std::size_t i : order)
        for (std::size_t k = 0; k < batches[i].count; ++k)
            list.commands.push_back(std::move(commands[batches[i].first + k]));
}

void InstallDrawSource() {
    DrawSource source;
    source.collect = [](std::vector<DrawBatch>& out) {
        CollectCommands();
        const auto& keys = UiLayout::Batches();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Skipping leaves gaps in the ids on purpose: an id is the list's index, which emit
            // uses to find it again.
            if (Scratch()[i].empty()) continue;
            DrawBatch b;
            b.sortingLayer = keys[i].batch.sortingLayer;
            b.sortingOrder = keys[i].batch.sortingOrder;
            b.sequence = i;
            b.overlay = keys[i].batch.overlay;
            b.id = static_cast<std::uint32_t>(i);
            out.push_back(b);
        }
    };
    source.emit = [](std::uint32_t id, DrawList& list) {
        // Ids past the lists are ignored; an id whose list is empty adds nothing.
        if (id >= Scratch().size()) return;
        const BatchCommands& b = Scratch()[id];
        for (std::size_t k = 0; k < b.commands.size(); ++k) CopyInto(list.Add(b.commands[k].kind), b.commands[k], b.texts[k]);
    };
    RenderModel::SetDrawSource("ui", std::move(source));
}

}  // namespace UI
}  // namespace dressup
