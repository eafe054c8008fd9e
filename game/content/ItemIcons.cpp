/*
 * Fixes where the item icons lie, what their files are called and how the background slices
 * picture is laid out, then fills a level set by those rules. LoadInto joins the folder it is
 * given with FileName and SlicesFileName. SlicesWidth and SliceSpan both derive from SliceOf, so
 * the coordinates used for drawing follow the stored columns.
 */
#include "game/content/ItemIcons.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "game/content/IconTexture.h"
#include "game/levels/LevelSet.h"

namespace game {

namespace fs = std::filesystem;

std::string ItemIcons::DefaultDir() {
    std::error_code ec;
    // Programs run from <build>/bin, tests from <build>/tests.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // For /b/bin/app this gives /b/generated/icons; the ".." is removed in the text alone, without
    // a look at the disk.
    if (!ec) return (exe.parent_path() / ".." / "generated" / "icons").lexically_normal().string();
#ifdef CONFETTO_SOURCE_DIR
    return (fs::path(CONFETTO_SOURCE_DIR) / "build" / "generated" / "icons").string();
#else
    return "generated/icons";
#endif
}

std::string ItemIcons::FileName(ItemType type, int index) {
    const char* kind = "item";
    switch (type) {
        case ItemType::Background:
            kind = "background";
            break;
        case ItemType::Podium:
            kind = "podium";
            break;
        case ItemType::Lead:
            kind = "lid";
            break;
        case ItemType::Candy:
            kind = "candy";
            break;
        case ItemType::Jar:
            kind = "jar";
            break;
    }
    return std::string(kind) + "-" + std::to_string(index) + ".png";
}

std::string ItemIcons::SlicesFileName(int count) {
    // Named by its count: a content folder with another number of backgrounds finds none.
    return "background-slices-" + std::to_string(count) + ".png";
}

ItemIcons::Slice ItemIcons::SliceOf(int i, int n, int size) {
    // Must be floor, not a plain cast: for j = 0 the value is -0.5, which has to become column -1,
    // the spare one left of the icon.
    auto first = [&](int j) { return static_cast<int>(std::floor(static_cast<double>(j) * size / n - 0.5)); };
    auto columns = [&](int j) {
        return static_cast<int>(std::floor(static_cast<double>(j + 1) * size / n + 0.5)) - first(j) + 1;
    };
    // With n = 4 and size = 256, slice 1 has first = 63, columns = 128 - 63 + 1 = 66 and at = 66.
    Slice s{first(i), columns(i), 0};
    for (int j = 0; j < i; ++j) s.at += columns(j);
    return s;
}

int ItemIcons::SlicesWidth(int n, int size) {
    if (n <= 0) return 0;
    const Slice last = SliceOf(n - 1, n, size);
    return last.at + last.columns;
}

std::pair<float, float> ItemIcons::SliceSpan(int i, int n, int size) {
    const Slice s = SliceOf(i, n, size);
    const double width = SlicesWidth(n, size);
    // Steps over the spare left column: slice 1 of 4 at size 256 starts at 64 - 63 + 66 = 67 of
    // 264.
    const double start = static_cast<double>(i) * size / n - s.first + s.at;
    return {static_cast<float>(start / width), static_cast<float>(static_cast<double>(size) / n / width)};
}

int ItemIcons::LoadInto(LevelSet& set, const std::string& dir) {
    int found = 0;
    auto load = [&](ItemType type, std::vector<Picture>& list, std::size_t count) {
        // Sized up front, so entry i stays model i when files are missing.
        list.assign(count, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            auto pic = IconTexture::Open((fs::path(dir) / FileName(type, static_cast<int>(i))).string());
            if (pic) ++found;
            list[i] = std::move(pic);
        }
    };
    load(ItemType::Lead, set.icons, set.caps.size());
    load(ItemType::Jar, set.iconsJars, set.jars.size());
    load(ItemType::Candy, set.iconsCandies, set.candies.size());
    load(ItemType::Podium, set.iconsPodiums, set.podiums.size());
    load(ItemType::Background, set.iconsBackgrounds, set.backgrounds.size());
    // Not counted in the result.
    set.iconBackgroundSlices = IconTexture::Open(
        (fs::path(dir) / SlicesFileName(static_cast<int>(set.backgrounds.size()))).string());
    return found;
}

}  // namespace game
