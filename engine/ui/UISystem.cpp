/*
 * Runs the interface in two steps a frame. BeginFrame lays out the canvases and then handles
 * events; Render makes a few glyphs, rebuilds the draw list and draws it. Pointer targets and
 * drawn graphics come from the same tree walk, which carries alpha, raycast blocking and the clip
 * rectangle from parent to child, so their orders agree. The canvas list holds plain pointers that
 * the service does not own: a canvas must unregister before it dies.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIOcclusion.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

namespace {

// Passed down the tree by value, so what one branch changes does not reach its siblings. The clip
// holds min x, min y, max x, max y, and starts wide enough to cut nothing.
struct Inherited {
    float alpha = 1.0f;
    bool blocks = true;
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Rectangles that do not meet give an inverted result, with a minimum above its maximum: x ranges
// 0..10 and 20..30 give 20..10. Nothing here normalises it.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// The box is aligned to the axes, so a rotated mask clips to its bounding box and not to its own
// outline.
glm::vec4 ScreenBounds(const RectTransform* rt) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& c : rt->GetWorldCorners()) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo.x, lo.y, hi.x, hi.y};
}

// Applies the canvas groups and masks on one object to what its subtree inherits.
void Apply(const GameObject* go, Inherited& in) {
    for (auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            // Such a group replaces the inherited alpha and blocking: 0.5 under 0.5 stays 0.5,
            // where a plain group would give 0.25. The clip is left alone, so masks above still
            // cut it.
            if (g->ignoreParentGroups()) {
                in.alpha = g->alpha();
                in.blocks = g->blocksRaycasts();
            } else {
                in.alpha *= g->alpha();
                in.blocks = in.blocks && g->blocksRaycasts();
            }
        } else if (dynamic_cast<RectMask2D*>(c.get())) {
            if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
                in.clip = Intersect(in.clip, ScreenBounds(rt));
        }
    }
}

// What a separately drawn canvas inherits from the objects above it.
Inherited FromAncestors(const Canvas* canvas) {
    std::vector<const GameObject*> chain;
    // Starts at the parent because Walk applies the canvas's own object; including it here would
    // multiply its alpha in twice.
    for (const GameObject* g = canvas->gameObject()->parent(); g; g = g->parent()) chain.push_back(g);
    Inherited in;
    // Outermost ancestor first: a group that ignores its parents must come after them to discard
    // what they set.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) Apply(*it, in);
    return in;
}

// Visits the graphics of a canvas in drawing order, skipping nested canvases drawn apart.
template <class F>
void Walk(const GameObject* go, const Canvas* owner, Inherited in, F& visit) {
    if (!go->activeInHierarchy()) return;
    // An overriding canvas is left to its own walk. Comparing with the owner lets that walk get
    // past its first object.
    if (auto* c = go->GetComponent<Canvas>(); c && c != owner && c->enabled() && c->overrideSorting()) return;
    // Done before the visits, so an object's own group and mask also act on its own graphics.
    Apply(go, in);
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled()) visit(g, in);
    }
    // Children follow their parent's graphics, and later siblings follow earlier ones, so they end
    // up on top.
    for (auto& ch : go->children()) Walk(ch.get(), owner, in, visit);
}

}  // namespace

UISystem::UISystem() : atlas_(std::make_unique<UIAtlas>()) {
    Engine::Current().AddHooks(this);
}

UISystem::~UISystem() {
    Engine::Current().RemoveHooks(this);
}

UISystem& UISystem::Get() {
    return Engine::Current().Get<UISystem>();
}

UISystem* UISystem::Find() {
    return Engine::Exists() ? Engine::Current().Find<UISystem>() : nullptr;
}

void UISystem::Register(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::Unregister(Canvas* c) {
    std::erase(canvases_, c);
}

std::vector<Canvas*> UISystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->drawsSeparately()) out.push_back(c);
    // The sort is stable: canvases with equal orders stay in the order they registered.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    });
    return out;
}

void UISystem::UpdateLayout() {
    for (Canvas* c : SortedCanvases()) {
        // A nested canvas is not fitted to the screen by itself; layout starts from the roots.
        if (!c->isRootCanvas()) continue;
        c->FitToScreen();
        LayoutUtility::LayoutTree(c->gameObject());
    }
}

// Uses the positions the last layout left. Alpha is not tested, so a fully transparent graphic can
// still take the pointer although BuildDrawList skips it.
std::vector<UISystem::Target> UISystem::CollectTargets() const {
    std::vector<Target> out;
    auto visit = [&](Graphic* g, const Inherited& in) {
        if (in.blocks && g->raycastTarget()) out.push_back({g, in.clip});
    };
    for (Canvas* c : SortedCanvases()) Walk(c->gameObject(), c, FromAncestors(c), visit);
    return out;
}

// Lays out again because event handling may have changed the tree since BeginFrame. The returned
// reference is to the shared list, which the next call overwrites.
const UIDrawList& UISystem::BuildDrawList() {
    UpdateLayout();
    list_.Clear();
    stats_ = {};
    const glm::vec4 screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (Canvas* c : SortedCanvases()) {
        const float scale = c->scaleFactor();
        auto visit = [&](Graphic* g, const Inherited& in) {
            if (in.alpha <= 0.0f) return;
            UIDrawContext ctx;
            ctx.list = &list_;
            ctx.matrix = g->transform()->localToWorldMatrix();
            ctx.alpha = in.alpha;
            ctx.clip = Intersect(in.clip, screen);
            const glm::vec3 ls = g->transform()->lossyScale();
            // The larger axis wins and mirroring is ignored: a scale of (-2, 1) gives 2. A zero
            // scale falls back to the canvas's factor.
            ctx.pixelScale = std::max(std::abs(ls.x), std::abs(ls.y));
            if (ctx.pixelScale <= 0) ctx.pixelScale = scale;
            g->Populate(ctx);
            ++stats_.graphics;
        };
        Walk(c->gameObject(), c, FromAncestors(c), visit);
    }
    // Culling comes before the pixel and batch counts, so those describe what is left to draw,
    // while the graphics count includes hidden ones.
    if (cullHidden_) UIOcclusion::Cull(list_, glm::vec2(screen.z, screen.w));
    stats_.pixels = UIOcclusion::CoveredPixels(list_, glm::vec2(screen.z, screen.w));
    for (const auto& b : list_.batches())
        if (b.indexCount > 0) ++stats_.drawCalls;
    stats_.quads = static_cast<int>(list_.quadCount());
    return list_;
}

Font* UISystem::font(bool bold) {
    const int i = bold ? 1 : 0;
    if (!fontTried_[i]) {
        // Set before opening, so a failure is remembered too: later calls return null without
        // searching the disk again.
        fontTried_[i] = true;
        const std::string dir = "/usr/share/fonts/truetype/";
        std::vector<std::string> paths =
            bold ? std::vector<std::string>{dir + "comfortaa/Comfortaa-Bold.ttf",
                                            dir + "dejavu/DejaVuSans-Bold.ttf", dir + "dejavu/DejaVuSans.ttf"}
                 : std::vector<std::string>{dir + "comfortaa/Comfortaa-Regular.ttf",
                                            dir + "dejavu/DejaVuSans.ttf"};
        fonts_[i] = Font::Open(paths, atlas_.get());
    }
    return fonts_[i].get();
}

void UISystem::BeginFrame() {
    if (canvases_.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    // Layout comes first so that events are tested against this frame's positions.
    UpdateLayout();
    EventSystem::current().Process();
    Engine::Current().loop().currentFrame().uiMs += MsSince(start);
}

bool UISystem::WarmGlyphs(double budgetMs) {
    constexpr int kPrintable = 0x7f - 0x20;
    const auto start = std::chrono::steady_clock::now();
    // One counter covers both fonts: 0 to 94 are regular, 95 to 189 bold. For example, 100 is the
    // bold glyph 0x20 + 5 = 0x25.
    while (warmNext_ < 2 * kPrintable) {
        Font* f = font(warmNext_ >= kPrintable);
        const auto c = static_cast<char32_t>(0x20 + warmNext_ % kPrintable);
        // Advanced before the skip below; otherwise a missing font would keep the loop on the same
        // glyph.
        ++warmNext_;
        if (!f || f->GetGlyph(c).rendered) continue;  // loaded from the glyph file, or made already
        f->Render(c);
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >
            budgetMs)
            break;
    }
    // Also true when a font could not be opened, which is why SaveGlyphs checks the fonts itself.
    return warmNext_ >= 2 * kPrintable;
}

bool UISystem::SaveGlyphs(const std::string& path, std::string* error) {
    while (!WarmGlyphs(1e9)) {
    }
    if (!font(false) || !font(true)) {
        if (error) *error = "the interface fonts cannot be opened";
        return false;
    }
    // The font order, regular then bold, must match the one in LoadGlyphs.
    return GlyphFile::Save(path, {font(false), font(true)}, *atlas_, error);
}

bool UISystem::LoadGlyphs(const std::string& path, std::string* error) {
    Font* regular = font(false);
    Font* bold = font(true);
    if (!regular || !bold) {
        if (error) *error = "the interface fonts cannot be opened";
        return false;
    }
    return GlyphFile::Load(path, {regular, bold}, error) >= 0;
}

void UISystem::Render() {
    if (canvases_.empty() || !renderEnabled_ || !Screen::graphicsAvailable()) return;
    const auto start = std::chrono::steady_clock::now();
    // A glyph takes several milliseconds to render on first use: making the printable ones a
    // few a frame from the start keeps a panel full of new text from stalling its first frame.
    WarmGlyphs(2.0);
    BuildDrawList();
    // Made on the first draw, after the graphics check above, so a run without graphics does not
    // create it here.
    if (!renderer_) renderer_ = std::make_unique<UIRenderer>();
    renderer_->Draw(list_, *atlas_, Screen::width(), Screen::height());
    Engine::Current().loop().currentFrame().uiMs += MsSince(start);
}

}  // namespace engine
