/*
 * Reads the catalogue and level lists from JSON, checking types, ranges, names and cross
 * references, and writes levels back as JSON. Text goes through Parse into a JSON tree, which the
 * Read functions turn into structs field by field. A problem anywhere below throws Failure through
 * Ctx::Fail, and Guard turns it into the error text and a false result. Results are built in local
 * variables and moved to the caller's output at the end, so a failed read leaves that output as it
 * was.
 */
#include "game/content/ContentLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Files.h"
#include "engine/core/JsonUtility.h"
#include "game/levels/LevelSet.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

/// Thrown inside the loader only; turned into the error text at the top.
struct Failure {
    // The complete message, file name included. The struct does not derive from std::exception, so
    // Guard needs a catch of its own for it.
    std::string message;
};

/// Where we are in a file, for messages.
struct Ctx {
    std::string file;
    // The item being read, such as `jars[0] "Classic"` or `level 3`; empty while at the top of the
    // file.
    std::string where;

    // Joins the parts that are not empty, giving for example `levels.json: level 3: field 'jar':
    // is missing`. It does not return, so code after a failed check can rely on the check having
    // passed.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        std::string m = file + ": ";
        if (!where.empty()) m += where + ": ";
        if (!field.empty()) m += "field '" + field + "': ";
        throw Failure{m + problem};
    }
};

// Builds the dotted path shown in messages: `entities[0]` and `count` give `entities[0].count`,
// while an empty prefix gives just the name.
std::string Join(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

json Parse(std::string_view text, const Ctx& ctx) {
    std::string error;
    auto parsed = engine::json_detail::ParseRecordText(text, error);
    if (!parsed) {
        // Keep the parser's own words ("parse error at line 3, column 5: ..."), not its tags.
        if (auto tag = error.find("[json.exception"); tag != std::string::npos)
            if (auto cut = error.find("] ", tag); cut != std::string::npos) error = error.substr(cut + 2);
        ctx.Fail("", "not valid JSON: " + error);
    }
    // The tree is moved out of the parse result, as returning *parsed plainly would copy it.
    return std::move(*parsed);
}

// Refuses fields outside the known list, so a misspelt optional field is reported instead of being
// silently ignored. Callers make sure `obj` is an object first, because key() throws on the
// iterators of other JSON values. A new field in a Read function has to be added to its Keys list
// too.
void Keys(const Ctx& ctx, const json& obj, const std::string& prefix,
          std::initializer_list<const char*> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.Fail(Join(prefix, it.key()), "is not a known field");
    }
}

// Like Member and Array, this returns a reference into the caller's tree, not a copy, so the tree
// must outlive its use.
const json& Object(const Ctx& ctx, const json& j, const std::string& field) {
    if (!j.is_object()) ctx.Fail(field, "expects an object but holds " + engine::json_detail::Describe(j));
    return j;
}

const json& Member(const Ctx& ctx, const json& obj, const char* name, const std::string& prefix) {
    auto it = obj.find(name);
    if (it == obj.end()) ctx.Fail(Join(prefix, name), "is missing");
    return *it;
}

// Null means the field is absent. A field present with the JSON value null still gives a pointer,
// and then fails the type check of whoever reads it.
const json* Optional(const json& obj, const char* name) {
    auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
}

const json& Array(const Ctx& ctx, const json& j, const std::string& field) {
    if (!j.is_array()) ctx.Fail(field, "expects an array but holds " + engine::json_detail::Describe(j));
    return j;
}

float Number(const Ctx& ctx, const json& j, const std::string& field) {
    if (!j.is_number()) ctx.Fail(field, "expects a number but holds " + engine::json_detail::Describe(j));
    const double v = j.get<double>();
    // The bound is tested on the double, before the narrowing to float.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) ctx.Fail(field, "holds an unusable number");
    return static_cast<float>(v);
}

/// A number the game can play with: from `lo` to `hi`.
float Ranged(const Ctx& ctx, const json& j, const std::string& field, float lo, float hi) {
    const float v = Number(ctx, j, field);
    // Compared as floats, so a file value of 0.005 meets a limit of 0.005f exactly; both ends are
    // allowed. Written as a negated test, it would also refuse a NaN.
    if (!(v >= lo && v <= hi)) ctx.Fail(field, fmt::format("must be from {} to {} but is {}", lo, hi, v));
    return v;
}

int Integer(const Ctx& ctx, const json& j, const std::string& field) {
    // A value written as 3.0 is refused too, because the parser stores it as a floating-point
    // number.
    if (!j.is_number_integer())
        ctx.Fail(field, "expects an integer but holds " + engine::json_detail::Describe(j));
    const auto v = j.get<long long>();
    if (v < -1000000 || v > 1000000) ctx.Fail(field, fmt::format("holds {}, out of range", v));
    return static_cast<int>(v);
}

// Checks a reference into a list of `count` entries: with 6 entries it accepts 0 to 5, and with
// none it refuses everything. `what` names the list in the message.
int Index(const Ctx& ctx, const json& j, const std::string& field, std::size_t count, const char* what) {
    const int v = Integer(ctx, j, field);
    // The sign is tested first, since a negative value cast to size_t would become a huge one.
    if (v < 0 || static_cast<std::size_t>(v) >= count)
        ctx.Fail(field, fmt::format("index {} is out of range: there are {} {}", v, count, what));
    return v;
}

std::string String(const Ctx& ctx, const json& j, const std::string& field) {
    if (!j.is_string()) ctx.Fail(field, "expects a string but holds " + engine::json_detail::Describe(j));
    return j.get<std::string>();
}

bool Bool(const Ctx& ctx, const json& j, const std::string& field) {
    if (!j.is_boolean())
        ctx.Fail(field, "expects true or false but holds " + engine::json_detail::Describe(j));
    return j.get<bool>();
}

engine::Color ColorValue(const Ctx& ctx, const json& j, const std::string& field) {
    const std::string text = String(ctx, j, field);
    auto c = engine::HexColor(text);
    // The leading '#' is required here, whatever HexColor itself would accept.
    if (!c || text.empty() || text[0] != '#')
        ctx.Fail(field, "'" + text + "' is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *c;
}

glm::vec3 Vec3(const Ctx& ctx, const json& j, const std::string& field) {
    const json& a = Array(ctx, j, field);
    if (a.size() != 3) ctx.Fail(field, "expects 3 numbers");
    // The elements pass through Number alone, so they may be negative and have no bound tighter
    // than its own.
    return {Number(ctx, a[0], field + "[0]"), Number(ctx, a[1], field + "[1]"),
            Number(ctx, a[2], field + "[2]")};
}

template <class E>
E Enum(const Ctx& ctx, const json& j, const std::string& field,
       std::initializer_list<std::pair<const char*, E>> names) {
    // Names must match exactly, including case. The list of known names grows while the search
    // runs, so when no name matches it is complete for the message. Fail never returns, which is
    // why no value follows it.
    const std::string text = String(ctx, j, field);
    std::string list;
    for (auto& [name, value] : names) {
        if (text == name) return value;
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    ctx.Fail(field, "unknown value '" + text + "' (known: " + list + ")");
}

std::string Title(const Ctx& ctx, const json& item) {
    return String(ctx, Member(ctx, item, "title", ""), "title");
}

// --- catalogue -----------------------------------------------------------------------------

// What the game can play: a jar the camera frames, candies a level can end with.
constexpr float kMaxJarRadius = 3;
constexpr float kMaxJarHeight = 8;
constexpr int kMaxCandiesTotal = 1000;
/// The densest packing of equal spheres: no jar holds more candies than this share of its room.
constexpr double kDensestPacking = 0.74;

/// Room inside a jar's walls, from its lathe profile.
double InnerVolume(const JarModel& jar) {
    // Sums the frustums between neighbouring profile points, each with volume pi * h * (a² + ab +
    // b²) / 3. For a straight wall of radius 0.9 and thickness 0.06 from height 0 to 3, a and b
    // are both 0.84 and the room is about 6.65.
    double v = 0;
    for (std::size_t i = 1; i < jar.profile.size(); ++i) {
        // The wall is taken off the radius and clamped at zero, so a bottom centre of radius 0
        // does not turn negative and add volume when squared.
        const double a = std::max(0.0, static_cast<double>(jar.profile[i - 1].radius - jar.wallThickness));
        const double b = std::max(0.0, static_cast<double>(jar.profile[i].radius - jar.wallThickness));
        // Two points at the same height, as on a flat bottom, give h = 0 and add nothing.
        const double h = jar.profile[i].height - jar.profile[i - 1].height;
        v += 3.14159265358979 * h * (a * a + a * b + b * b) / 3.0;
    }
    return v;
}

/// A jar's capacity must fit its room with the largest candy it may take, or no level ends.
void CheckCapacities(const Ctx& file, const Catalogue& c) {
    float largest = 0;
    for (const CandyKind& k : c.candies) largest = std::max(largest, k.size);
    // Volume of a sphere whose diameter is the largest candy size, whatever the candy's real
    // shape: at 0.32 it is about 0.0172.
    const double candy = 3.14159265358979 / 6.0 * static_cast<double>(largest) * largest * largest;
    for (std::size_t i = 0; i < c.jars.size(); ++i) {
        const JarModel& jar = c.jars[i];
        // A room of 6.65 with candies of size 0.32 allows 0.74 * 6.65 / 0.01716, which the message
        // rounds down to 286. A jar asking for 287 is refused.
        const double room = InnerVolume(jar);
        if (jar.candiesTotal * candy > kDensestPacking * room)
            Ctx{file.file, fmt::format("jars[{}] \"{}\"", i, jar.title)}.Fail(
                "candiesTotal",
                fmt::format("{} candies of size {} cannot fit: the jar has room for at most {}",
                            jar.candiesTotal, largest,
                            static_cast<long long>(kDensestPacking * room / candy)));
    }
}

JarModel ReadJar(const Ctx& ctx, const json& o) {
    // The known-field check comes before the reads, so a misspelt required field is reported under
    // the name in the file rather than as missing.
    Keys(ctx, o, "",
         {"title", "profile", "wallThickness", "candiesTotal", "meshHeight", "thickness", "horizontalLimit",
          "depthLimit", "invertDepthLimit", "lidAnchor"});
    JarModel jar;
    jar.title = Title(ctx, o);
    const json& profile = Array(ctx, Member(ctx, o, "profile", ""), "profile");
    if (profile.size() < 3) ctx.Fail("profile", "needs at least 3 points from the bottom to the rim");
    // Starts below the lowest height allowed, so the first point passes the order check.
    float lastHeight = -1;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const std::string f = fmt::format("profile[{}]", i);
        const json& p = Array(ctx, profile[i], f);
        if (p.size() != 2) ctx.Fail(f, "expects a pair [radius, height]");
        ProfilePoint point{Ranged(ctx, p[0], f + "[0]", 0, kMaxJarRadius),
                           Ranged(ctx, p[1], f + "[1]", 0, kMaxJarHeight)};
        if (point.radius < 0) ctx.Fail(f, "has a negative radius");
        // Equal heights are allowed, which lets a profile hold flat parts. InnerVolume relies on
        // this order, as a step down would subtract room.
        if (point.height < lastHeight) ctx.Fail(f, "goes down: points run from the bottom to the rim");
        lastHeight = point.height;
        jar.profile.push_back(point);
    }
    // Heights never go down, so the last point is the highest; if it is at 0, so are the others.
    if (!(jar.profile.back().height > 0)) ctx.Fail("profile", "has no height");
    jar.wallThickness = Ranged(ctx, Member(ctx, o, "wallThickness", ""), "wallThickness", 0.005f, 0.3f);
    jar.candiesTotal = Integer(ctx, Member(ctx, o, "candiesTotal", ""), "candiesTotal");
    // The capacity gets its plain limits here. Whether that many candies fit is left to
    // CheckCapacities, which also needs the candy sizes.
    if (jar.candiesTotal <= 0 || jar.candiesTotal > kMaxCandiesTotal)
        ctx.Fail("candiesTotal",
                 fmt::format("must be from 1 to {} but is {}", kMaxCandiesTotal, jar.candiesTotal));
    jar.meshHeight = Ranged(ctx, Member(ctx, o, "meshHeight", ""), "meshHeight", 0.1f, kMaxJarHeight);
    jar.thickness = Ranged(ctx, Member(ctx, o, "thickness", ""), "thickness", 0.001f, 0.3f);
    jar.horizontalLimit = Ranged(ctx, Member(ctx, o, "horizontalLimit", ""), "horizontalLimit", -5, 5);
    jar.depthLimit = Ranged(ctx, Member(ctx, o, "depthLimit", ""), "depthLimit", -5, 5);
    jar.invertDepthLimit = Bool(ctx, Member(ctx, o, "invertDepthLimit", ""), "invertDepthLimit");
    // Without an anchor the lid sits on the axis at the rim: a last point of [0.7, 3.1] puts it at
    // (0, 3.1, 0), in place of the default height in JarModel.
    if (const json* anchor = Optional(o, "lidAnchor"))
        jar.lidAnchor = Vec3(ctx, *anchor, "lidAnchor");
    else
        jar.lidAnchor = {0, jar.profile.back().height, 0};
    return jar;
}

LidModel ReadLid(const Ctx& ctx, const json& o) {
    Keys(ctx, o, "", {"title", "shape", "radius", "height"});
    LidModel lid;
    lid.title = Title(ctx, o);
    lid.shape = Enum<LidShape>(ctx, Member(ctx, o, "shape", ""), "shape",
                               {{"flat", LidShape::Flat},
                                {"dome", LidShape::Dome},
                                {"knob", LidShape::Knob},
                                {"cork", LidShape::Cork},
                                {"screw", LidShape::Screw},
                                {"crown", LidShape::Crown}});
    lid.radius = Ranged(ctx, Member(ctx, o, "radius", ""), "radius", 0.05f, kMaxJarRadius);
    lid.height = Ranged(ctx, Member(ctx, o, "height", ""), "height", 0.01f, 2);
    return lid;
}

CandyKind ReadCandy(const Ctx& ctx, const json& o) {
    Keys(ctx, o, "", {"title", "meshColor", "buttonColor", "textColor", "labelColor", "shape", "size"});
    CandyKind kind;
    kind.title = Title(ctx, o);
    kind.meshColor = ColorValue(ctx, Member(ctx, o, "meshColor", ""), "meshColor");
    kind.buttonColor = ColorValue(ctx, Member(ctx, o, "buttonColor", ""), "buttonColor");
    kind.textColor = ColorValue(ctx, Member(ctx, o, "textColor", ""), "textColor");
    kind.labelColor = ColorValue(ctx, Member(ctx, o, "labelColor", ""), "labelColor");
    kind.shape = Enum<CandyShape>(ctx, Member(ctx, o, "shape", ""), "shape",
                                  {{"round", CandyShape::Round},
                                   {"lentil", CandyShape::Lentil},
                                   {"cube", CandyShape::Cube},
                                   {"star", CandyShape::Star},
                                   {"heart", CandyShape::Heart},
                                   {"bean", CandyShape::Bean}});
    // The lower limit keeps the size above zero, and with it the candy volume CheckCapacities
    // divides by.
    kind.size = Ranged(ctx, Member(ctx, o, "size", ""), "size", 0.05f, 1);
    return kind;
}

PodiumModel ReadPodium(const Ctx& ctx, const json& o) {
    Keys(ctx, o, "", {"title", "shape", "radius", "height", "color", "secondaryColor"});
    PodiumModel p;
    p.title = Title(ctx, o);
    p.shape = Enum<PodiumShape>(ctx, Member(ctx, o, "shape", ""), "shape",
                                {{"round", PodiumShape::Round},
                                 {"square", PodiumShape::Square},
                                 {"stepped", PodiumShape::Stepped},
                                 {"star", PodiumShape::Star},
                                 {"flower", PodiumShape::Flower},
                                 {"hexagon", PodiumShape::Hexagon}});
    p.radius = Ranged(ctx, Member(ctx, o, "radius", ""), "radius", 0.1f, 5);
    p.height = Ranged(ctx, Member(ctx, o, "height", ""), "height", 0.01f, 3);
    p.color = ColorValue(ctx, Member(ctx, o, "color", ""), "color");
    p.secondaryColor = ColorValue(ctx, Member(ctx, o, "secondaryColor", ""), "secondaryColor");
    return p;
}

BackgroundModel ReadBackground(const Ctx& ctx, const json& o) {
    Keys(ctx, o, "", {"title", "topColor", "bottomColor", "pattern", "patternColor"});
    BackgroundModel b;
    b.title = Title(ctx, o);
    b.topColor = ColorValue(ctx, Member(ctx, o, "topColor", ""), "topColor");
    b.bottomColor = ColorValue(ctx, Member(ctx, o, "bottomColor", ""), "bottomColor");
    b.pattern = Enum<BackgroundPattern>(ctx, Member(ctx, o, "pattern", ""), "pattern",
                                        {{"plain", BackgroundPattern::Plain},
                                         {"dots", BackgroundPattern::Dots},
                                         {"stripes", BackgroundPattern::Stripes},
                                         {"stars", BackgroundPattern::Stars},
                                         {"hearts", BackgroundPattern::Hearts},
                                         {"waves", BackgroundPattern::Waves}});
    b.patternColor = ColorValue(ctx, Member(ctx, o, "patternColor", ""), "patternColor");
    return b;
}

LidColor ReadLidColor(const Ctx& ctx, const json& o) {
    Keys(ctx, o, "", {"title", "color"});
    return LidColor{Title(ctx, o), ColorValue(ctx, Member(ctx, o, "color", ""), "color")};
}

// Reads one catalogue list in file order, since levels refer to jars, lids, lid colours and
// candies by position. `read` turns one JSON object into a T, and T needs a `title` member for the
// duplicate check.
template <class T, class F>
std::vector<T> ReadList(const Ctx& file, const json& root, const char* name, std::size_t minimum, F read) {
    const json& list = Array(file, Member(file, root, name, ""), name);
    if (list.size() < minimum)
        file.Fail(name, fmt::format("needs at least {} entries (the starting items use them) but has {}",
                                    minimum, list.size()));
    std::vector<T> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A context for this item alone, so that messages from `read` name the entry and not just
        // the file.
        Ctx item{file.file, fmt::format("{}[{}]", name, i)};
        Object(item, list[i], "");
        // The title is added to the context only if it is a string. A missing or mistyped one is
        // left for `read` to report, with the index alone naming the item.
        if (auto t = list[i].find("title"); t != list[i].end() && t->is_string())
            item.where += " \"" + t->get<std::string>() + "\"";
        T value = read(item, list[i]);
        // Titles must be unique within their list, compared exactly; the same title may appear in
        // two different lists.
        for (const T& earlier : out)
            if (earlier.title == value.title)
                item.Fail("title", "'" + value.title + "' is used twice in " + name);
        out.push_back(std::move(value));
    }
    return out;
}

// --- levels --------------------------------------------------------------------------------

Level ReadLevel(const Ctx& ctx, const json& o, const Catalogue& catalogue,
                const std::vector<const engine::Template*>& candies) {
    Object(ctx, o, "");
    Keys(ctx, o, "", {"entities", "ratios", "jar", "color", "lead"});
    Level level;
    const json& entities = Array(ctx, Member(ctx, o, "entities", ""), "entities");
    if (entities.empty()) ctx.Fail("entities", "needs at least one candy kind");
    // Running total of the entities' shares, tested once the loop has read them all.
    float sum = 0;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const std::string f = fmt::format("entities[{}]", i);
        const json& e = Object(ctx, entities[i], f);
        Keys(ctx, e, f, {"count", "aditionalCandies", "candy", "extraInt"});
        Level::LevelEntity entity;
        entity.count = Number(ctx, Member(ctx, e, "count", f), f + ".count");
        if (entity.count < 0 || entity.count > 1)
            ctx.Fail(f + ".count", fmt::format("share {} is not within 0..1", entity.count));
        sum += entity.count;
        // Checked against the catalogue, not against `candies`, so a wrong index is reported even
        // when the caller passes no templates.
        const int candy =
            Index(ctx, Member(ctx, e, "candy", f), f + ".candy", catalogue.candies.size(), "candy kinds");
        // `candies` may be shorter than the catalogue, or empty when levels are parsed without
        // templates. The entity then has a null candy and the level still loads.
        entity.candy = static_cast<std::size_t>(candy) < candies.size()
                           ? candies[static_cast<std::size_t>(candy)]
                           : nullptr;
        // These numbers point at entities of this same level, not at candy kinds, and may name an
        // entity further down the list. Hence the limit is the full size of the JSON array and not
        // the entities read so far.
        if (const json* extra = Optional(e, "aditionalCandies")) {
            const json& list = Array(ctx, *extra, f + ".aditionalCandies");
            for (std::size_t k = 0; k < list.size(); ++k)
                entity.aditionalCandies.push_back(Index(
                    ctx, list[k], fmt::format("{}.aditionalCandies[{}]", f, k), entities.size(), "entities"));
        }
        // When absent, extraInt keeps the default that Level::LevelEntity gives it.
        if (const json* extra = Optional(e, "extraInt"))
            entity.extraInt = Integer(ctx, *extra, f + ".extraInt");
        level.entities.push_back(std::move(entity));
    }
    // The tolerance allows for rounded shares: three of 0.333 add up to 0.999 and pass, while
    // three of 0.3 add up to 0.9 and fail.
    if (std::fabs(sum - 1.0f) > 0.01f)
        ctx.Fail("entities", fmt::format("shares add up to {} instead of 1", sum));
    // Ratios may be left out, which gives an empty list. Each must lie within 0..1, but unlike the
    // shares they need not add up to 1.
    if (const json* ratios = Optional(o, "ratios")) {
        const json& list = Array(ctx, *ratios, "ratios");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string f = fmt::format("ratios[{}]", i);
            const json& r = Object(ctx, list[i], f);
            Keys(ctx, r, f, {"entityIndex", "ratio"});
            Level::Ratio ratio;
            ratio.entityIndex =
                Index(ctx, Member(ctx, r, "entityIndex", f), f + ".entityIndex", entities.size(), "entities");
            ratio.ratio = Number(ctx, Member(ctx, r, "ratio", f), f + ".ratio");
            if (ratio.ratio < 0 || ratio.ratio > 1)
                ctx.Fail(f + ".ratio", fmt::format("{} is not within 0..1", ratio.ratio));
            level.ratios.push_back(ratio);
        }
    }
    // These three are positions in catalogue lists: `color` picks from lidColors and `lead` from
    // lids. Reordering a catalogue list therefore changes what existing levels show.
    level.jar = Index(ctx, Member(ctx, o, "jar", ""), "jar", catalogue.jars.size(), "jars");
    level.color = Index(ctx, Member(ctx, o, "color", ""), "color", catalogue.lidColors.size(), "lid colours");
    level.lead = Index(ctx, Member(ctx, o, "lead", ""), "lead", catalogue.lids.size(), "lids");
    return level;
}

// The name a file goes by in error messages, currently the path as given. The Load methods also
// pass it to the Parse methods as their file name.
std::string FileLabel(const std::string& path) {
    return path;
}

// Runs `body` and reports whether it finished. `error` is written only on failure, so a true
// result leaves older text in it.
template <class F>
bool Guard(std::string& error, F body) {
    try {
        body();
        return true;
    } catch (const Failure& f) {
        // Both handlers fall through to the final return false. The second covers what the JSON,
        // file system and standard libraries throw.
        error = f.message;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

}  // namespace

namespace {
/// A folder where a content file should be reads as empty text: say what it is instead.
bool IsFolder(const std::string& path) {
    // The error_code overload does not throw. A path that does not exist gives false, and the read
    // that follows reports it.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}
}  // namespace

bool ContentLoader::LoadCatalogue(const std::string& path, Catalogue& out, std::string& error) {
    // Tested before reading, because a folder can read as empty text and would then be reported as
    // bad JSON.
    if (IsFolder(path)) {
        error = FileLabel(path) + ": not a file";
        return false;
    }
    auto text = engine::Files::ReadText(path);
    if (!text) {
        error = FileLabel(path) + ": cannot read the file";
        return false;
    }
    return ParseCatalogue(*text, FileLabel(path), out, error);
}

bool ContentLoader::ParseCatalogue(std::string_view text, const std::string& fileName, Catalogue& out,
                                   std::string& error) {
    return Guard(error, [&] {
        // An empty `where`: messages at this level name the file and field only. ReadList makes a
        // narrower context for the entries.
        Ctx ctx{fileName, ""};
        const json root = Parse(text, ctx);
        Object(ctx, root, "");
        Keys(ctx, root, "", {"jars", "lids", "candies", "podiums", "backgrounds", "lidColors"});
        Catalogue c;
        // Minimums: the items a new player owns must exist.
        c.jars = ReadList<JarModel>(ctx, root, "jars", 1, ReadJar);
        c.lids = ReadList<LidModel>(ctx, root, "lids", 2, ReadLid);
        c.candies = ReadList<CandyKind>(ctx, root, "candies", 4, ReadCandy);
        c.podiums = ReadList<PodiumModel>(ctx, root, "podiums", 1, ReadPodium);
        c.backgrounds = ReadList<BackgroundModel>(ctx, root, "backgrounds", 1, ReadBackground);
        c.lidColors = ReadList<LidColor>(ctx, root, "lidColors", 1, ReadLidColor);
        // Runs after the lists are read, since it compares jars with candies.
        CheckCapacities(ctx, c);
        // The last step, reached only when nothing above has thrown; until here `out` is
        // untouched.
        out = std::move(c);
    });
}

bool ContentLoader::LoadLevels(const std::string& path, const Catalogue& catalogue,
                               const std::vector<const engine::Template*>& candies, std::vector<Level>& out,
                               std::string& error) {
    if (IsFolder(path)) {
        error = FileLabel(path) + ": not a file";
        return false;
    }
    auto text = engine::Files::ReadText(path);
    if (!text) {
        error = FileLabel(path) + ": cannot read the file";
        return false;
    }
    return ParseLevels(*text, FileLabel(path), catalogue, candies, out, error);
}

bool ContentLoader::ParseLevels(std::string_view text, const std::string& fileName,
                                const Catalogue& catalogue,
                                const std::vector<const engine::Template*>& candies, std::vector<Level>& out,
                                std::string& error) {
    return Guard(error, [&] {
        Ctx ctx{fileName, ""};
        const json root = Parse(text, ctx);
        Object(ctx, root, "");
        Keys(ctx, root, "", {"levels"});
        const json& list = Array(ctx, Member(ctx, root, "levels", ""), "levels");
        // An empty list is an error here, although LevelsToJson will write one.
        if (list.empty()) ctx.Fail("levels", "holds no level");
        std::vector<Level> levels;
        levels.reserve(list.size());
        // Levels are numbered from 0 in messages, matching their position in the list.
        for (std::size_t i = 0; i < list.size(); ++i)
            levels.push_back(
                ReadLevel(Ctx{fileName, fmt::format("level {}", i)}, list[i], catalogue, candies));
        out = std::move(levels);
    });
}

// Writes levels in the form ParseLevels reads. A candy is saved as its position in `set`, so the
// set must hold the templates the levels point at, in the order of the catalogue that will be used
// to read the text back.
std::string ContentLoader::LevelsToJson(const std::vector<Level>& levels, const LevelSet& set) {
    using engine::JsonUtility;
    // The outer object and array are laid out by hand, so that a line break follows each level and
    // the last one has no comma.
    std::string out = "{\n  \"levels\": [\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        // An ordered object keeps its fields in the order they are added, so the assignments below
        // set the order in the file.
        json o = json::object();
        json entities = json::array();
        for (const auto& e : level.entities) {
            json je = json::object();
            je["count"] = JsonUtility::ToOrderedJson(e.count);
            je["aditionalCandies"] = JsonUtility::ToOrderedJson(e.aditionalCandies);
            je["candy"] = set.IndexOfCandy(e.candy);
            je["extraInt"] = e.extraInt;
            entities.push_back(std::move(je));
        }
        o["entities"] = std::move(entities);
        json ratios = json::array();
        // An initializer list of pairs that start with a string becomes a JSON object. The array
        // is written even when empty, which reads back the same as a missing one.
        for (const auto& r : level.ratios)
            ratios.push_back(
                json{{"entityIndex", r.entityIndex}, {"ratio", JsonUtility::ToOrderedJson(r.ratio)}});
        o["ratios"] = std::move(ratios);
        o["jar"] = level.jar;
        o["color"] = level.color;
        o["lead"] = level.lead;
        out += "    " + engine::json_detail::Dump(o, false) + (i + 1 < levels.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

// Checks that the .json files directly in `dir` parse and hold an object at the top; their fields
// are not looked at. `count` is the number of files that passed, so after a failure it tells how
// many came before the bad one.
bool ContentLoader::CheckChallenges(const std::string& dir, int& count, std::string& error) {
    count = 0;
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing folder is not an error: the result is true with a count of 0.
    if (!fs::exists(dir, ec)) return true;
    std::vector<fs::path> files;
    // If the folder cannot be opened, the iterator starts at its end and the loop is skipped, so
    // the error is tested after it. Extensions are compared exactly, so `.JSON` is passed over.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        error = dir + ": cannot list the folder: " + ec.message();
        return false;
    }
    // The order of a directory listing is unspecified; sorting makes the first error reported, and
    // the count with it, the same on each run.
    std::sort(files.begin(), files.end());
    return Guard(error, [&] {
        for (const auto& path : files) {
            Ctx ctx{path.string(), ""};
            if (IsFolder(path.string())) ctx.Fail("", "not a file");
            auto text = engine::Files::ReadText(path.string());
            if (!text) ctx.Fail("", "cannot read the file");
            // The parsed tree is a temporary that lives to the end of this statement, and the
            // reference Object returns is not kept.
            Object(ctx, Parse(*text, ctx), "");
            ++count;
        }
    });
}

}  // namespace game
