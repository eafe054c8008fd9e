#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Names of the 32 object layers (render culling masks and physics masks).
class LayerMask {
public:
    static constexpr int kEverything = ~0;
    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, empty when it has none.
    static std::string LayerToName(int layer);
    /// Bit mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Names (or renames) a layer of the project's settings.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
