/*
 * Photographs chosen objects with a private camera that stays disabled and renders on request.
 * Draw encloses the subjects' active renderers in one box, fits the camera to it and renders into
 * a square texture; Capture calls Draw, reads that texture back and makes it opaque. The camera
 * and its target are made once in the constructor, so one instance can take many pictures of the
 * same size and background.
 */
#include "game/tools/JarCapture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {
constexpr float kFieldOfView = 22.0f;
constexpr float kPitchDegrees = 14.0f;
// Part of the picture the jar may take, from its centre to each edge.
constexpr float kMargin = 0.46f;
}  // namespace

JarCapture::JarCapture(int side, const engine::Color& background) : side_(side) {
    auto* object = engine::GameObject::Create("JarCaptureCamera");
    object_ = object;
    camera_ = object->AddComponent<engine::Camera>();
    camera_->fieldOfView = kFieldOfView;
    camera_->clearFlags = engine::CameraClearFlags::SolidColor;
    camera_->backgroundColor = background;
    camera_->nearClipPlane = 0.1f;
    camera_->farClipPlane = 60.0f;
    target_ = std::make_shared<engine::RenderTexture>(side, side);
    camera_->SetTargetTexture(target_);
    camera_->SetEnabled(false);  // drawn on demand only
}

JarCapture::~JarCapture() {
    if (auto* object = object_.get()) engine::Destroy(object);
}

bool JarCapture::Draw(const std::vector<engine::GameObject*>& subjects) {
    bool any = false;
    engine::Bounds box;
    for (auto* subject : subjects) {
        if (!subject || !subject->activeInHierarchy()) continue;
        for (auto* r : subject->GetComponentsInChildren<engine::Renderer>()) {
            if (!r->renderMesh() || !r->gameObject()->activeInHierarchy()) continue;
            const engine::Bounds b = r->bounds();
            // The first box is taken as it is, because growing the default one could pull that
            // box's own position into the frame.
            if (!any)
                box = b;
            else
                box.Encapsulate(b);
            any = true;
        }
    }
    if (!any || !camera_) return false;
    const float pitch = glm::radians(kPitchDegrees);
    // The direction is a unit vector, about (0, 0.24, 0.97) for 14 degrees: mostly along z with a
    // little height.
    camera_->FrameBounds(box, glm::vec3(0, std::sin(pitch), std::cos(pitch)), kMargin);
    camera_->Render();
    return true;
}

std::shared_ptr<engine::Texture2D> JarCapture::Capture(const std::vector<engine::GameObject*>& subjects) {
    if (!Draw(subjects)) return nullptr;
    auto pic = std::make_shared<engine::Texture2D>(side_, side_);
    // ReadPixels takes its pixels from the active target, so the camera's target is made active
    // for the read. The previous one is put back before the result is tested, so a failed read
    // does not leave it switched.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target_.get());
    const bool ok = pic->ReadPixels({0, 0, static_cast<float>(side_), static_cast<float>(side_)}, 0, 0);
    engine::RenderTexture::SetActive(previous);
    if (!ok) return nullptr;
    // The picture is opaque: the glass's coverage is already blended over the background.
    auto& px = pic->EditRawData();
    // Alpha is the last of a pixel's four bytes, hence the start at 3 and the stride of 4.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return pic;
}

}  // namespace game
