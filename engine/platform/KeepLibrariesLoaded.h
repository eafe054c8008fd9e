#pragma once

namespace engine {

/// In AddressSanitizer builds, keeps every shared library loaded now (the GL driver and what it
/// pulled in) mapped until the process ends. LeakSanitizer looks only at exit, after the driver
/// has been unloaded: what the driver's globals still held would then look leaked, with no
/// names on the frames. Kept mapped, those globals keep it reachable and only real leaks are
/// reported. Does nothing in other builds.
void KeepLibrariesLoadedForLeakChecks();

}  // namespace engine
