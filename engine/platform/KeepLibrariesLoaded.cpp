#include "engine/platform/KeepLibrariesLoaded.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONFETTO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CONFETTO_ASAN 1
#endif

#if defined(CONFETTO_ASAN) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

void KeepLibrariesLoadedForLeakChecks() {
#if defined(CONFETTO_ASAN) && defined(__linux__)
    // A library already loaded gets the no-delete mark and one more reference; none is loaded.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace engine
