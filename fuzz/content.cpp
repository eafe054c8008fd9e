// The content loader on any catalogue and level list: it loads, or names what is wrong.
// Input: the catalogue text, then optionally a line "%%" and the level list text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/ContentLoader.h"
#include "game/levels/LevelSet.h"

// The loader asks the level set for candy indices only when it writes a list; this harness
// links the loader without the rest of the game.
int game::LevelSet::IndexOfCandy(const engine::Template* candy) const {
    for (std::size_t i = 0; i < candies.size(); ++i)
        if (candies[i] == candy) return static_cast<int>(i);
    return -1;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::Engine engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find("\n%%\n");
    const std::string_view catalogueText = input.substr(0, split);
    game::Catalogue catalogue;
    std::string error;
    if (game::ContentLoader::ParseCatalogue(catalogueText, "catalogue.json", catalogue, error) &&
        split != std::string_view::npos) {
        const std::vector<const engine::Template*> candies(catalogue.candies.size(), nullptr);
        std::vector<game::Level> levels;
        game::ContentLoader::ParseLevels(input.substr(split + 4), "levels.json", catalogue, candies, levels,
                                         error);
    }
    engine::Log::Clear();
    return 0;
}
