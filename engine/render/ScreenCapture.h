#pragma once
#include <memory>
#include <string>

namespace engine {

class Texture2D;

/// Pictures of the screen (the default framebuffer) as drawn so far this frame: call after
/// the frame's render step and before the buffers are swapped.
class ScreenCapture {
public:
    /// The screen as an opaque texture; nullptr when graphics are unavailable.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    /// Writes the screen as a PNG file; false, with a log line, when graphics are
    /// unavailable or the file cannot be written.
    static bool CaptureToFile(const std::string& path);
};

}  // namespace engine
