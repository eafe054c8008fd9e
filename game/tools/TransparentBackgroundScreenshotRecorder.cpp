/*
 * Turns the held key into a recording session and each frame of it into one PNG. Update opens and
 * closes the session; while it runs, LateUpdate starts one CaptureFrame coroutine per frame, which
 * draws two extra cameras in turn into one shared render target, copies each result into its own
 * texture, combines the two and writes the file. StartCapture builds the cameras, folder and
 * textures, and StopCapture releases the cameras and textures, so isWorking must be true before a
 * frame touches them.
 */
#include "game/tools/TransparentBackgroundScreenshotRecorder.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/core/Game.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarsManager.h"

namespace game {

namespace fs = std::filesystem;

TransparentBackgroundScreenshotRecorder::TransparentBackgroundScreenshotRecorder() = default;
TransparentBackgroundScreenshotRecorder::~TransparentBackgroundScreenshotRecorder() = default;

void TransparentBackgroundScreenshotRecorder::Update() {
    if (engine::Input::GetKeyDown("f10"))
        StartCapture();
    else if (engine::Input::GetKeyUp("f10"))
        StopCapture();
}

void TransparentBackgroundScreenshotRecorder::LateUpdate() {
    // Normally Update ends the session on key release. The done path covers a release that
    // CaptureFrame notices itself: it sets the flag, and the next call here stops the recording.
    if (!isWorking) return;
    if (!done) {
        StartCoroutine(CaptureFrame());
        return;
    }
    StopCapture();
    engine::Log::Info("Complete! " + std::to_string(videoFrame) +
                      " videoframes rendered. File names are 0 indexed)");
}

void TransparentBackgroundScreenshotRecorder::OnDestroy() {
    StopCapture();
}

// The order matters: MakeCamera dereferences mainCam, and CacheAndInitialiseFields must save the
// old capture rate before the new one is set, or StopCapture would restore the recording rate. A
// second call during a session does nothing.
void TransparentBackgroundScreenshotRecorder::StartCapture() {
    if (isWorking) return;
    mainCam = gameObject()->GetComponent<engine::Camera>();
    if (!mainCam) return;
    HideSceneParts();
    CreateBlackAndWhiteCameras();
    CreateNewFolderForScreenshots();
    CacheAndInitialiseFields();
    // Game time then moves exactly 1/frameRate a frame, however long a frame takes.
    engine::Time::SetCaptureFramerate(frameRate);
    isWorking = true;
}

void TransparentBackgroundScreenshotRecorder::HideSceneParts() {
    Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    if (!game) return;
    JarsManager* ring = game->jarsMgr.get();
    if (hideJar && ring)
        if (auto* bottle = ring->jarRef.get()) bottle->gameObject()->SetActive(false);
    if (hideBackground)
        if (auto* back = game->backgroundParent.get()) back->gameObject()->SetActive(false);
    if (hideButtons)
        if (auto* buttons = game->buttonsGroup.get()) buttons->gameObject()->SetActive(false);
    // The selected index can be out of range, for instance with an empty list, so it is checked
    // before the list is read.
    if (!ring || ring->selectedJarIndex < 0 || ring->selectedJarIndex >= static_cast<int>(ring->jars.size()))
        return;
    JarController* jar = ring->jars[static_cast<std::size_t>(ring->selectedJarIndex)].get();
    if (!jar) return;
    // Turns off just the part's renderer and leaves its object active. A path that is not found,
    // or a part without a MeshRenderer, is skipped.
    auto hide = [jar](const char* path) {
        if (auto* part = jar->transform()->Find(path))
            if (auto* r = part->gameObject()->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    };
    if (hideFunnel) hide("Root/FUNNEL/Funnel");
    if (hideTube) hide("Root/Body/Tube");
}

engine::GameObject* TransparentBackgroundScreenshotRecorder::MakeCamera(const char* name,
                                                                        const engine::Color& background) {
    auto* go = engine::GameObject::Create(name);
    auto* cam = go->AddComponent<engine::Camera>();
    // Both cameras take the same lens, mask and viewport from the main camera. The two renderings
    // must differ in nothing but the background, or their difference would no longer measure
    // coverage.
    const engine::Camera& main = *mainCam;
    cam->fieldOfView = main.fieldOfView;
    cam->nearClipPlane = main.nearClipPlane;
    cam->farClipPlane = main.farClipPlane;
    cam->orthographic = main.orthographic;
    cam->orthographicSize = main.orthographicSize;
    cam->cullingMask = main.cullingMask;
    cam->depth = main.depth;
    cam->rect = main.rect;
    cam->allowMSAA = main.allowMSAA;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    go->transform()->SetPosition(mainCam->transform()->position());
    go->transform()->SetRotation(mainCam->transform()->rotation());
    // This component sits on the main camera's object, so as children the two cameras follow its
    // movement during the recording.
    go->transform()->SetParent(transform(), true);
    cam->SetEnabled(false);  // drawn on demand only
    return go;
}

void TransparentBackgroundScreenshotRecorder::CreateBlackAndWhiteCameras() {
    auto* white = MakeCamera("White Background Camera", engine::Color(1, 1, 1, 1));
    whiteCamGameObject = white;
    whiteCam = white->GetComponent<engine::Camera>();
    auto* black = MakeCamera("Black Background Camera", engine::Color(0, 0, 0, 1));
    blackCamGameObject = black;
    blackCam = black->GetComponent<engine::Camera>();
}

void TransparentBackgroundScreenshotRecorder::CreateNewFolderForScreenshots() {
    const fs::path base = baseFolder.empty()
                              ? fs::path(engine::Engine::Current().options().dataDir) / "recordings"
                              : fs::path(baseFolder);
    std::error_code ec;
    fs::path folder = base / folderBaseName;
    // Takes the first free name: with "Screenshots" and "Screenshots1" present, the new folder is
    // "Screenshots2". The error_code overloads report failure without throwing, and a failed
    // existence test returns false, which ends the loop.
    for (int n = 1; fs::exists(folder, ec); ++n) folder = base / (folderBaseName + std::to_string(n));
    fs::create_directories(folder, ec);
    folderName = folder.string();
}

void TransparentBackgroundScreenshotRecorder::CacheAndInitialiseFields() {
    originalTimescaleTime = engine::Time::timeScale();
    originalCaptureFramerate = engine::Time::captureFramerate();
    // Keeps both sizes at one pixel or more. They are fixed for the session, since the textures,
    // the target and the read rectangle must agree.
    screenWidth = std::max(1, engine::Screen::width());
    screenHeight = std::max(1, engine::Screen::height());
    textureBlack = std::make_shared<engine::Texture2D>(screenWidth, screenHeight);
    textureWhite = std::make_shared<engine::Texture2D>(screenWidth, screenHeight);
    textureTransparentBackground = std::make_shared<engine::Texture2D>(screenWidth, screenHeight);
    _target = std::make_shared<engine::RenderTexture>(screenWidth, screenHeight);
}

// Waits for the end of the frame so that the scene has finished updating before it is drawn again.
engine::Routine TransparentBackgroundScreenshotRecorder::CaptureFrame() {
    co_await engine::WaitForEndOfFrame{};
    // StopCapture may have run during the wait and released the textures, so the state is tested
    // again.
    if (!isWorking) co_return;
    if (!engine::Input::GetKey("f10")) {
        done = true;
        co_return;
    }
    if (!blackCam || !whiteCam) co_return;
    RenderCamToTexture(*blackCam, *textureBlack);
    RenderCamToTexture(*whiteCam, *textureWhite);
    CalculateOutputTexture();
    SavePng();
    // Counted after saving, so the number in the file name starts at 0 while the log message
    // starts at 1.
    ++videoFrame;
    engine::Log::Info("Rendered frame " + std::to_string(videoFrame));
}

void TransparentBackgroundScreenshotRecorder::RenderCamToTexture(engine::Camera& cam,
                                                                 engine::Texture2D& tex) {
    cam.SetTargetTexture(_target);
    cam.Render();
    // ReadPixels takes its pixels from the active render target, so the shared target is made
    // active for the copy and the previous one put back afterwards. The copy must happen before
    // the next camera draws over the target.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(_target.get());
    WriteScreenImageToTexture(tex);
    engine::RenderTexture::SetActive(previous);
}

void TransparentBackgroundScreenshotRecorder::WriteScreenImageToTexture(engine::Texture2D& tex) {
    tex.ReadPixels({0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, 0, 0);
}

void TransparentBackgroundScreenshotRecorder::Compose(const float black[3], const float white[3],
                                                      float out[4]) {
    // Over black a pixel is colour x alpha; over white it is that plus (1 - alpha). So white -
    // black = 1 - alpha, and as both backgrounds are grey, one channel is enough to find it. Black
    // 0.2 and white 0.6 give alpha 0.6 and colour 0.2 / 0.6 = 0.33.
    const float alpha = black[0] - white[0] + 1.0f;
    // Bare background is 0 over black and 1 over white, so alpha is 0; the test avoids dividing by
    // it.
    for (int k = 0; k < 3; ++k) out[k] = alpha != 0.0f ? black[k] / alpha : 0.0f;
    out[3] = alpha;
}

void TransparentBackgroundScreenshotRecorder::CalculateOutputTexture() {
    const auto& b = textureBlack->rawData();
    const auto& w = textureWhite->rawData();
    auto& o = textureTransparentBackground->EditRawData();
    // Steps through four bytes a pixel and stops at the end of the shortest buffer.
    for (std::size_t i = 0; i + 3 < o.size() && i + 3 < b.size() && i + 3 < w.size(); i += 4) {
        const float black[3] = {b[i] / 255.0f, b[i + 1] / 255.0f, b[i + 2] / 255.0f};
        const float white[3] = {w[i] / 255.0f, w[i + 1] / 255.0f, w[i + 2] / 255.0f};
        float out[4];
        Compose(black, white, out);
        // Clamping keeps rounding errors in the division inside a byte, and adding 0.5 rounds to
        // nearest: 0.6 becomes 153.
        for (int k = 0; k < 4; ++k)
            o[i + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::clamp(out[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
}

void TransparentBackgroundScreenshotRecorder::SavePng() {
    // Padding to four digits keeps the files in order when sorted by name: frame 7 is "0007
    // shot.png".
    const std::string path = fmt::format("{0}/{1:04d} shot.png", folderName, videoFrame);
    if (!textureTransparentBackground->SavePNG(path))
        engine::Log::Warning("Could not write the frame {0}", path);
}

// Reached from key release, LateUpdate and OnDestroy; the isWorking test makes repeated calls
// harmless and keeps unsaved time settings from being applied.
void TransparentBackgroundScreenshotRecorder::StopCapture() {
    if (!isWorking) return;
    textureBlack.reset();
    textureWhite.reset();
    textureTransparentBackground.reset();
    _target.reset();
    if (auto* go = whiteCamGameObject.get()) engine::Destroy(go);
    if (auto* go = blackCamGameObject.get()) engine::Destroy(go);
    engine::Time::SetTimeScale(originalTimescaleTime);
    engine::Time::SetCaptureFramerate(originalCaptureFramerate);
    done = false;
    isWorking = false;
}

}  // namespace game
