/*
 * Watches for F9 each frame, picks a free file name and starts a coroutine that writes the picture
 * once the frame is drawn.
 */
#include "game/tools/TakeScreenshot.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"

namespace game {

namespace fs = std::filesystem;

std::string TakeScreenshot::Folder() const {
    if (!folder.empty()) return folder;
    return (fs::path(engine::Engine::Current().options().dataDir) / "recordings").string();
}

void TakeScreenshot::Update() {
    if (!engine::Input::GetKeyDown("f9")) return;
    const fs::path dir = Folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path path;
    // Counts up before testing, so existing pictures are kept: with 1 and 2 on disk, the first
    // press writes screenshot3.png. The count stays for the next press.
    do {
        ++screenshotCount;
        path = dir / ("screenshot" + std::to_string(screenshotCount) + ".png");
    } while (fs::exists(path, ec));
    StartCoroutine(CaptureCo(path.string()));
}

// The path is taken by value, as Update has returned by the time it is used.
engine::Routine TakeScreenshot::CaptureCo(std::string path) {
    // The frame must be drawn before it is read.
    co_await engine::WaitForEndOfFrame{};
    if (engine::ScreenCapture::CaptureToFile(path)) engine::Log::Info("Screenshot saved at : {0}", path);
}

}  // namespace game
