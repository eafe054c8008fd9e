#pragma once

namespace engine {

/// Serves the engine's file reads through SDL streams, which reach packaged assets (the APK
/// on Android) as well as plain files.
class SdlFiles {
public:
    /// Makes SDL the reader and opener of Files for the whole process.
    static void Install();
};

}  // namespace engine
