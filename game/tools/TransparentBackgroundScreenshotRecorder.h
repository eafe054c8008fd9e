#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace game {

/// On the main camera: while F10 is held, records numbered PNG frames with a transparent
/// background at a fixed frame rate. Each frame is drawn twice, over black and over white;
/// the difference of the two gives each pixel's coverage.
class TransparentBackgroundScreenshotRecorder : public engine::Component {
public:
    std::string folderBaseName = "Screenshots";
    int frameRate = 24;
    /// Not read: a recording lasts as long as the key is held.
    int framesToCapture = 24;
    std::string folderName;
    engine::Ref<engine::GameObject> whiteCamGameObject;
    engine::Ref<engine::Camera> whiteCam;
    engine::Ref<engine::GameObject> blackCamGameObject;
    engine::Ref<engine::Camera> blackCam;
    engine::Ref<engine::Camera> mainCam;
    int videoFrame = 0;
    float originalTimescaleTime = 1.0f;
    int originalCaptureFramerate = 0;
    bool done = false;
    int screenWidth = 0;
    int screenHeight = 0;
    std::shared_ptr<engine::Texture2D> textureBlack, textureWhite, textureTransparentBackground;
    bool isWorking = false;
    bool hideJar = true;
    bool hideButtons = true;
    bool hideFunnel = true;
    bool hideTube = true;
    /// The backdrop model covers the whole view, so no background would show through it.
    bool hideBackground = true;
    /// Parent of the recording folders; empty for "<data folder>/recordings".
    std::string baseFolder;

    TransparentBackgroundScreenshotRecorder();
    ~TransparentBackgroundScreenshotRecorder() override;

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void StartCapture();
    void StopCapture();
    engine::Routine CaptureFrame();
    void RenderCamToTexture(engine::Camera& cam, engine::Texture2D& tex);
    void CreateBlackAndWhiteCameras();
    void CreateNewFolderForScreenshots();
    void CacheAndInitialiseFields();
    void WriteScreenImageToTexture(engine::Texture2D& tex);
    /// Composes the transparent frame from the black and white renderings.
    void CalculateOutputTexture();
    void SavePng();

    /// The coverage rule, for one pixel: colour over black and over white -> straight colour
    /// and alpha.
    static void Compose(const float black[3], const float white[3], float out[4]);

private:
    void HideSceneParts();
    engine::GameObject* MakeCamera(const char* name, const engine::Color& background);

    std::shared_ptr<engine::RenderTexture> _target;
};

}  // namespace game
