/*
 * Turns catalogue items into square icons with transparent surroundings and saves them as PNG
 * files. RenderAll walks the item types and calls Render for each index; Render instantiates the
 * item's template, dresses it and passes it to RenderModel, which frames it, draws it into the
 * off-screen target and reads the pixels back. Backgrounds skip the camera: they are painted
 * directly and cut to a rounded tile. Camera, light and target are reused from icon to icon, and
 * Render destroys its model before returning, because the next one is drawn on the same layer.
 */
#include "game/content/IconRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/content/BackgroundModels.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ItemIcons.h"
#include "game/content/JarModels.h"
#include "game/gameplay/MeshColor.h"

namespace game {

namespace {

// Icons draw only this layer, so whatever else is in the scene stays out of them.
constexpr int kIconLayer = 31;
constexpr float kFieldOfView = 24.0f;

// The read-back is premultiplied by alpha; PNG wants straight colours.
void Unpremultiply(engine::Texture2D& t) {
    auto& px = t.EditRawData();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const int a = px[i + 3];
        // Alpha 0 would divide by zero and 255 changes nothing. Otherwise 64 at alpha 128 becomes
        // 64 * 255 / 128 = 127, and a colour above its alpha, such as 130, is held at 255.
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k)
            px[i + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::min(255, px[i + static_cast<std::size_t>(k)] * 255 / a));
    }
}

// A jar's icon shows it three quarters full of the catalogue's first candies, in layers.
void FillJar(engine::GameObject& jar, const JarModel& model, const ContentLibrary& library) {
    const auto& set = library.levelSet();
    const auto& kinds = library.catalogue().candies;
    if (set.candies.empty()) return;
    const float size = kinds.front().size;
    const auto spots = JarModels::FillPositions(model, size, 100000, model.meshHeight * 0.72f);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Splits the spots into thirds: of 90, the first 30 take candy 0, the next 30 candy 1 and
        // the rest candy 2. With fewer than three candies the last one repeats.
        const std::size_t k =
            std::min(i * 3 / std::max<std::size_t>(spots.size(), 1), set.candies.size() - 1);
        // Children of the jar, so they count in its bounds and go when it is destroyed.
        engine::GameObject* c = engine::Instantiate(*set.candies[k], jar.transform());
        c->transform()->SetLocalPosition(spots[i]);
        // The turns come from the index, not from chance, so they are the same on each run; spot
        // 10 gets 10 and 190 degrees.
        c->transform()->SetLocalRotation(
            engine::Quaternion::Euler(static_cast<float>(i * 37 % 360), static_cast<float>(i * 91 % 360), 0));
    }
}

}  // namespace

IconRenderer::IconRenderer(int size) : size_(size) {
    stage_ = engine::GameObject::Create("IconStage");
    auto* cam = engine::GameObject::Create("IconCamera", stage_->transform());
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->fieldOfView = kFieldOfView;
    camera_->clearFlags = engine::CameraClearFlags::SolidColor;
    // Transparent black, so pixels the model does not cover read back with alpha 0.
    camera_->backgroundColor = engine::Color(0, 0, 0, 0);
    camera_->cullingMask = 1 << kIconLayer;
    camera_->nearClipPlane = 0.05f;
    camera_->farClipPlane = 100.0f;
    target_ = std::make_shared<engine::RenderTexture>(size, size);
    camera_->SetTargetTexture(target_);
    camera_->SetEnabled(false);  // drawn on demand only
    auto* sun = engine::GameObject::Create("IconLight", stage_->transform());
    // Seen from the origin, this point is also the light's direction: down, left and away from the
    // camera, so light falls from the upper right front.
    sun->transform()->LookAt(glm::normalize(glm::vec3(-0.45f, -0.8f, -0.5f)));
    sun->AddComponent<engine::Light>()->shadowStrength = 0.45f;
}

IconRenderer::~IconRenderer() {
    if (stage_) engine::DestroyImmediate(stage_);
}

std::shared_ptr<engine::Texture2D> IconRenderer::RenderModel(engine::GameObject& model, float pitchDegrees) {
    model.SetLayerRecursively(kIconLayer);
    bool any = false;
    engine::Bounds box;
    for (auto* r : model.GetComponentsInChildren<engine::Renderer>()) {
        if (!r->renderMesh()) continue;
        const engine::Bounds b = r->bounds();
        // The first box is copied, since growing a default one could take in space the model does
        // not fill.
        if (!any)
            box = b;
        else
            box.Encapsulate(b);
        any = true;
    }
    // Look down at `pitchDegrees` from the front (+z), from as close as the box's corners allow.
    const float pitch = glm::radians(pitchDegrees);
    // The vector points from the model to the camera: a pitch of 0 is level with it, and 90 looks
    // straight down.
    camera_->FrameBounds(box, glm::vec3(0, std::sin(pitch), std::cos(pitch)), 0.45f);
    camera_->Render();
    auto pic = std::make_shared<engine::Texture2D>(size_, size_);
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target_.get());
    const bool ok = pic->ReadPixels({0, 0, static_cast<float>(size_), static_cast<float>(size_)}, 0, 0);
    // Put back before the result is checked, so a failed read leaves the earlier active target in
    // place too.
    engine::RenderTexture::SetActive(previous);
    if (!ok) return nullptr;
    Unpremultiply(*pic);
    return pic;
}

std::shared_ptr<engine::Texture2D> IconRenderer::RenderBackground(const BackgroundModel& background) const {
    auto pic = BackgroundModels::Paint(background, size_, size_);
    // A rounded tile: corners outside the rounding become transparent, softly.
    const float r = static_cast<float>(size_) * 0.14f, half = static_cast<float>(size_) * 0.5f;
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            // Sets up the distance to a rounded square, negative inside. At size 256 the radius is
            // 35.84 and the edge lies 127 pixels from the centre: midway along a side, a pixel at
            // 126.5 has d = -0.5 and stays opaque, while one at 127.5 has d = 0.5 and is clear.
            const glm::vec2 q =
                glm::abs(glm::vec2(x + 0.5f - half, y + 0.5f - half)) - glm::vec2(half - r - 1.0f);
            const float d =
                glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
            engine::Color c = pic->GetPixel(x, y);
            // Replaces the painted alpha and leaves the colour straight, so Unpremultiply is not
            // needed here.
            c.a = std::clamp(0.5f - d, 0.0f, 1.0f);
            pic->SetPixel(x, y, c);
        }
    return pic;
}

// Gives nullptr for an index outside its list or a failed read-back. Jar templates and catalogue
// jars must run in the same order, as one index serves both.
std::shared_ptr<engine::Texture2D> IconRenderer::Render(const ContentLibrary& library, ItemType type,
                                                        int index) {
    const auto& set = library.levelSet();
    const auto& cat = library.catalogue();
    auto in = [index](const auto& list) { return index >= 0 && index < static_cast<int>(list.size()); };
    const engine::Template* tmpl = nullptr;
    float pitch = 20.0f;
    switch (type) {
        case ItemType::Background:
            return in(cat.backgrounds) ? RenderBackground(cat.backgrounds[static_cast<std::size_t>(index)])
                                       : nullptr;
        case ItemType::Podium:
            if (in(set.podiums)) tmpl = set.podiums[static_cast<std::size_t>(index)];
            pitch = 32.0f;
            break;
        case ItemType::Lead:
            if (in(set.caps)) tmpl = set.caps[static_cast<std::size_t>(index)];
            pitch = 30.0f;
            break;
        case ItemType::Candy:
            if (in(set.candies)) tmpl = set.candies[static_cast<std::size_t>(index)];
            pitch = 22.0f;
            break;
        case ItemType::Jar:
            if (in(set.jars)) tmpl = set.jars[static_cast<std::size_t>(index)];
            pitch = 14.0f;
            break;
    }
    if (!tmpl) return nullptr;
    engine::GameObject* model = engine::Instantiate(*tmpl);
    if (type == ItemType::Candy)
        model->transform()->SetRotation(engine::Quaternion::Euler(-18.0f, 25.0f, 8.0f));
    // Filled before the colours are applied below, so that the candies get theirs as well.
    if (type == ItemType::Jar) FillJar(*model, cat.jars[static_cast<std::size_t>(index)], library);
    // Colours are applied at once: the icon is drawn before any frame runs.
    for (auto* mc : model->GetComponentsInChildren<MeshColor>(true)) mc->Apply();
    auto pic = RenderModel(*model, pitch);
    engine::DestroyImmediate(model);
    return pic;
}

std::shared_ptr<engine::Texture2D> IconRenderer::Slices(
    const std::vector<std::shared_ptr<engine::Texture2D>>& icons) {
    if (icons.empty() || !icons.front()) return nullptr;
    const int w = icons.front()->width(), h = icons.front()->height();
    // One missing or odd-sized icon rejects the whole picture, as the copy below uses one width
    // and height for all.
    for (const auto& icon : icons)
        if (!icon || icon->width() != w || icon->height() != h) return nullptr;
    const int n = static_cast<int>(icons.size());
    const int width = ItemIcons::SlicesWidth(n, w);
    auto out = std::make_shared<engine::Texture2D>(width, h);
    auto& px = out->EditRawData();
    for (int i = 0; i < n; ++i) {
        const ItemIcons::Slice slice = ItemIcons::SliceOf(i, n, w);
        const auto& src = icons[static_cast<std::size_t>(i)]->rawData();
        for (int k = 0; k < slice.columns; ++k) {
            // Where a slice reaches past its icon, the edge column is repeated.
            const int from = std::clamp(slice.first + k, 0, w - 1);
            for (int y = 0; y < h; ++y)
                std::copy_n(src.begin() + (static_cast<std::ptrdiff_t>(y) * w + from) * 4, 4,
                            px.begin() + (static_cast<std::ptrdiff_t>(y) * width + slice.at + k) * 4);
        }
    }
    return out;
}

// Returns the number of icon files written, without the combined picture; a failed icon sets ok to
// false and the work goes on.
int IconRenderer::RenderAll(const ContentLibrary& library, const std::string& dir, int size, bool& ok,
                            const std::function<void(int, int)>& progress) {
    ok = true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto& set = library.levelSet();
    const std::pair<ItemType, std::size_t> kinds[] = {
        {ItemType::Jar, set.jars.size()},
        {ItemType::Lead, set.caps.size()},
        {ItemType::Candy, set.candies.size()},
        {ItemType::Podium, set.podiums.size()},
        {ItemType::Background, library.catalogue().backgrounds.size()}};
    int total = 0, done = 0, written = 0;
    for (const auto& [type, count] : kinds) total += static_cast<int>(count);
    IconRenderer icons(size);
    std::vector<std::shared_ptr<engine::Texture2D>> backgrounds;
    for (const auto& [type, count] : kinds) {
        for (std::size_t i = 0; i < count; ++i) {
            auto pic = icons.Render(library, type, static_cast<int>(i));
            // Failed ones are kept as null so that Slices refuses the set rather than closing the
            // gap.
            if (type == ItemType::Background) backgrounds.push_back(pic);
            const std::string path =
                (std::filesystem::path(dir) / ItemIcons::FileName(type, static_cast<int>(i))).string();
            if (pic && pic->SavePNG(path))
                ++written;
            else
                ok = false;
            if (progress) progress(++done, total);
        }
    }
    // One picture to decode in the menu instead of every background's icon.
    const std::string slices =
        (std::filesystem::path(dir) / ItemIcons::SlicesFileName(static_cast<int>(backgrounds.size())))
            .string();
    // An empty background list also makes Slices return null and so sets ok to false.
    if (const auto pic = Slices(backgrounds); !pic || !pic->SavePNG(slices)) ok = false;
    return written;
}

}  // namespace game
