/*
 * Maps layer names to indices and bit masks through one table of 32 strings shared by the whole
 * process. The table is filled on first use, and SetLayerName changes what later lookups return.
 * Nothing here locks it.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine {

namespace {
// The project's layer settings: the engine's built-in layers and the game's named layers.
std::array<std::string, 32>& Table() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Camera1Only";
        n[9] = "Button3D";
        n[10] = "Pin";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& t = Table();
    // Unnamed slots never match. If two layers share a name, the lowest index wins.
    for (int i = 0; i < 32; ++i)
        if (!t[static_cast<std::size_t>(i)].empty() && t[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Table()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names) {
        const int l = NameToLayer(n);
        // Layer i sets bit i: "Default" and "UI" give 1 | 32 = 33.
        if (l >= 0) mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Table()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
