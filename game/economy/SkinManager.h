#pragma once
#include <vector>

#include "game/core/SingletonComponent.h"
#include "game/economy/Skin.h"

namespace game {

/// The skin catalogue and which skins and skin types the player owns, kept in the settings
/// record ("activeIndex", "enabledSkins", "enabledSkinTypes").
class SkinManager : public SingletonComponent<SkinManager> {
public:
    using SkinType = Skin::SkinType;

    /// The ordered skin list; a skin is named by its position here.
    std::vector<Skin> skins;

    /// The skins of a type, in list order.
    std::vector<const Skin*> GetAllSkinsByType(SkinType type) const;

    /// activeIndex[0]; the setter stores and saves the settings.
    int ActiveTileIndex() const;
    void SetActiveTileIndex(int index);
    /// activeIndex[1]; the setter stores and saves the settings.
    int ActiveJellyIndex() const;
    void SetActiveJellyIndex(int index);
    const Skin* ActiveTileSkin() const { return SkinAt(ActiveTileIndex()); }
    const Skin* ActiveJellySkin() const { return SkinAt(ActiveJellyIndex()); }

    /// skins[activeIndex[type]]; nullptr when there is no such skin.
    const Skin* GetActiveSkin(SkinType type) const;
    /// activeIndex[type] = idx, not saved.
    void SetActiveSkin(SkinType type, int idx);

    /// The skins listed in "enabledSkins", in listed order.
    std::vector<const Skin*> GetEnabledSkins() const;
    /// The enabled skins of a type (skins, despite the name).
    std::vector<const Skin*> GetEnabledSkinIndices(SkinType type) const;
    /// The skins of a type that are not enabled, in list order.
    std::vector<const Skin*> GetDisabledSkins(SkinType type) const;
    bool IsSkinEnabled(const Skin* skin) const;
    /// Moves (or adds) the skin to the end of the enabled list and saves the settings.
    void EnableSkin(const Skin* skin);

    /// The numbers listed in "enabledSkinTypes".
    std::vector<int> GetEnabledSkinTypes() const;
    bool IsSkinTypeUnlocked(SkinType type) const;
    /// Moves (or adds) the type to the end of the list and saves the settings.
    void UnlockSkinType(SkinType type);

    /// A uniformly random disabled skin of the type, or nullptr when none is left.
    const Skin* GetRandomSkin(SkinType type) const;

    /// The integers of a comma-separated line; pieces that are not integers are skipped.
    static std::vector<int> ParseList(const std::string& line);
    /// Integers joined with commas.
    static std::string JoinList(const std::vector<int>& values);

private:
    const Skin* SkinAt(int index) const;
    int IndexOf(const Skin* skin) const;
};

}  // namespace game
