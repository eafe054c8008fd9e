// The script parser on any text: it loads, or names the line that is wrong.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/tools/ScriptDriver.h"

namespace {
std::string scriptPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::Engine engine;
    char name[] = "/tmp/confetto-fuzz-script-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    scriptPath = name;
    std::atexit([] { std::remove(scriptPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (FILE* f = std::fopen(scriptPath.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    game::ScriptDriver driver;
    std::string error;
    driver.Load(scriptPath, &error);
    engine::Log::Clear();
    return 0;
}
