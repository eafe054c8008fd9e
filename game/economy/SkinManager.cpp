/*
 * Answers which skins are owned and active by reading the settings record anew for each such
 * query, with no cached copy. Owned skins and types are stored as comma-separated numbers:
 * ParseList reads them, MovedToEnd reorders them and JoinList writes them back. Callers get
 * pointers into the skins vector, while the record holds positions in it, so reordering the
 * catalogue changes what saved numbers mean, and resizing it may leave earlier pointers dangling.
 */
#include "game/economy/SkinManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Random.h"
#include "game/core/Settings.h"

namespace game {

namespace {

constexpr std::size_t kSkinTypes = 3;

// A damaged record may hold a short list: a missing slot reads as no skin.
int ActiveAt(std::size_t slot) {
    const auto& active = Settings::Instance().activeIndex;
    return slot < active.size() ? active[slot] : -1;
}

void StoreActive(std::size_t slot, int value, bool save) {
    auto& settings = Settings::Instance();
    // A short list grows to one slot per type, filled with 0: storing 2 in slot 1 of {5} gives {5,
    // 2, 0}.
    if (settings.activeIndex.size() < kSkinTypes) settings.activeIndex.resize(kSkinTypes, 0);
    settings.activeIndex[slot] = value;
    if (save) settings.Save();
}

// Removes `value` from the list and appends it: the list keeps the order things were got.
std::vector<int> MovedToEnd(std::vector<int> list, int value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
    list.push_back(value);
    return list;
}

}  // namespace

std::vector<int> SkinManager::ParseList(const std::string& line) {
    std::vector<int> out;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last piece is visited too; start then becomes size +
    // 1 and ends the loop.
    while (start <= line.size()) {
        std::size_t end = line.find(',', start);
        if (end == std::string::npos) end = line.size();
        std::size_t a = start, b = end;
        while (a < b && (line[a] == ' ' || line[a] == '\t')) ++a;
        while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t')) --b;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(line.data() + a, line.data() + b, value);
        // A number counts only if it fills the trimmed piece and fits an int: "3, 7x,,12" gives 3
        // and 12.
        if (a < b && ec == std::errc() && ptr == line.data() + b) out.push_back(value);
        start = end + 1;
    }
    return out;
}

std::string SkinManager::JoinList(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

const Skin* SkinManager::SkinAt(int index) const {
    if (index < 0 || index >= static_cast<int>(skins.size())) return nullptr;
    return &skins[static_cast<std::size_t>(index)];
}

int SkinManager::IndexOf(const Skin* skin) const {
    // Works by address, so a copied Skin gives -1 even when its fields match, and so does null.
    if (!skins.empty() && skin >= skins.data() && skin < skins.data() + skins.size())
        return static_cast<int>(skin - skins.data());
    return -1;
}

std::vector<const Skin*> SkinManager::GetAllSkinsByType(SkinType type) const {
    std::vector<const Skin*> out;
    for (const Skin& s : skins)
        if (s.type == type) out.push_back(&s);
    return out;
}

int SkinManager::ActiveTileIndex() const {
    return ActiveAt(0);
}
void SkinManager::SetActiveTileIndex(int index) {
    StoreActive(0, index, true);
}
int SkinManager::ActiveJellyIndex() const {
    return ActiveAt(1);
}
void SkinManager::SetActiveJellyIndex(int index) {
    StoreActive(1, index, true);
}

const Skin* SkinManager::GetActiveSkin(SkinType type) const {
    if (skins.empty()) return nullptr;
    // The stored number is a position in the whole catalogue, not among the skins of this type,
    // and the skin found is not checked against `type`.
    return SkinAt(ActiveAt(static_cast<std::size_t>(type)));
}

void SkinManager::SetActiveSkin(SkinType type, int idx) {
    const auto slot = static_cast<std::size_t>(type);
    // StoreActive does not check its slot, so the bound is tested here: slot 3 would index past a
    // list of three.
    if (slot < kSkinTypes) StoreActive(slot, idx, false);
}

std::vector<const Skin*> SkinManager::GetEnabledSkins() const {
    std::vector<const Skin*> out;
    for (int i : ParseList(Settings::Instance().enabledSkins))
        if (const Skin* s = SkinAt(i)) out.push_back(s);
    return out;
}

std::vector<const Skin*> SkinManager::GetEnabledSkinIndices(SkinType type) const {
    std::vector<const Skin*> out;
    for (const Skin* s : GetEnabledSkins())
        if (s->type == type) out.push_back(s);
    return out;
}

std::vector<const Skin*> SkinManager::GetDisabledSkins(SkinType type) const {
    std::vector<const Skin*> out;
    for (const Skin* s : GetAllSkinsByType(type))
        if (!IsSkinEnabled(s)) out.push_back(s);
    return out;
}

bool SkinManager::IsSkinEnabled(const Skin* skin) const {
    const auto enabled = GetEnabledSkins();
    return skin && std::find(enabled.begin(), enabled.end(), skin) != enabled.end();
}

void SkinManager::EnableSkin(const Skin* skin) {
    const int index = IndexOf(skin);
    if (index < 0) return;
    std::vector<int> listed;
    // Going through the skins drops numbers outside the catalogue: with six skins, "1,4,9" becomes
    // "4,1" when skin 1 is enabled again.
    for (const Skin* s : GetEnabledSkins()) listed.push_back(IndexOf(s));
    auto& settings = Settings::Instance();
    settings.enabledSkins = JoinList(MovedToEnd(std::move(listed), index));
    settings.Save();
}

std::vector<int> SkinManager::GetEnabledSkinTypes() const {
    return ParseList(Settings::Instance().enabledSkinTypes);
}

bool SkinManager::IsSkinTypeUnlocked(SkinType type) const {
    const auto types = GetEnabledSkinTypes();
    return std::find(types.begin(), types.end(), static_cast<int>(type)) != types.end();
}

void SkinManager::UnlockSkinType(SkinType type) {
    auto& settings = Settings::Instance();
    // Unlike skins, listed types are not checked against the known ones, so unknown numbers stay
    // in the record.
    settings.enabledSkinTypes = JoinList(MovedToEnd(GetEnabledSkinTypes(), static_cast<int>(type)));
    settings.Save();
}

const Skin* SkinManager::GetRandomSkin(SkinType type) const {
    const auto disabled = GetDisabledSkins(type);
    // With every skin of the type owned there is no index to draw.
    if (disabled.empty()) return nullptr;
    return disabled[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(disabled.size())))];
}

}  // namespace game
