/*
 * Reads the screen's pixels into a new texture and can save that as a PNG, treating a null texture
 * as failure.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    if (!Screen::graphicsAvailable()) return nullptr;
    const int w = Screen::width(), h = Screen::height();
    auto tex = std::make_shared<Texture2D>(w, h);
    RenderTexture* previous = RenderTexture::active();
    // ReadPixels reads from the active target, so it is set to the screen for the read. The
    // caller's target is restored before the result is checked, so a failed read does not lose it.
    RenderTexture::SetActive(nullptr);
    const bool ok = tex->ReadPixels({0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    RenderTexture::SetActive(previous);
    if (!ok) return nullptr;
    // The screen's alpha is a by-product of blending; a screenshot is opaque.
    auto& px = tex->EditRawData();
    // Pixels are four bytes with alpha last: a 2x1 picture has 8 bytes, and bytes 3 and 7 are set.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return tex;
}

bool ScreenCapture::CaptureToFile(const std::string& path) {
    auto tex = CaptureScreenshotAsTexture();
    if (!tex) {
        Log::Error("Screenshot {0} not taken: graphics are unavailable", path);
        return false;
    }
    if (!tex->SavePNG(path)) {
        Log::Error("Screenshot {0} could not be written", path);
        return false;
    }
    Log::Info("Screenshot written to {0}", path);
    return true;
}

}  // namespace engine
