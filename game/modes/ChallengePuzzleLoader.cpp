/*
 * Turns the JSON text of challenge puzzles into checked ChallengePuzzle values, or into one
 * message about the first problem found. LoadDir lists and sorts the files, LoadFile reads one,
 * and Parse hands the parsed JSON to Read, which walks it with the checks of Reader. A failed
 * check throws a Failure that Parse catches, so callers see just a bool and a string. Jars,
 * entities, spawners, pins and plays are read in that order because later indices are checked
 * against lists already filled. The caller's `out` changes only on success.
 */
#include "game/modes/ChallengePuzzleLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/JsonUtility.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// Carries a finished message from a check up to Parse. It does not derive from std::exception, so
// Parse needs a catch clause of its own for it.
struct Failure {
    std::string message;
};

// Boards are a few screens at most; anything beyond is a typing slip.
constexpr float kMaxCoordinate = 100.0f;
// The controller's default candy scale: candies per jar are its capacity / (4 x scale).
constexpr float kCandiesScale = 1.5f;

// Holds the file name and the checks that Read and ReadPlay are built from. `field` is the full
// path of a value, such as "pins[1].maxSlide", and serves only the message. The references and
// pointers handed back point into the parsed JSON, which Parse keeps alive until Read has
// returned.
struct Reader {
    std::string file;

    // Never returns, so callers use a value straight after its check without an else branch. An
    // empty `field` marks a problem of the whole file, and the "field" part is left out of the
    // message.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw Failure{file + ": " + (field.empty() ? "" : "field '" + field + "': ") + problem};
    }

    const json& Object(const json& j, const std::string& field) const {
        if (!j.is_object()) Fail(field, "expects an object but holds " + engine::json_detail::Describe(j));
        return j;
    }
    const json& Array(const json& j, const std::string& field) const {
        if (!j.is_array()) Fail(field, "expects an array but holds " + engine::json_detail::Describe(j));
        return j;
    }
    // Refuses any key outside `known`, so a misspelt optional field such as "widht" is an error
    // instead of silently leaving the default. A new field in the format has to be added to the
    // list at the matching call, or every file using it is refused.
    void Keys(const json& obj, const std::string& prefix, std::initializer_list<const char*> known) const {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                Fail(Join(prefix, it.key()), "is not a known field");
    }
    const json& Member(const json& obj, const char* name, const std::string& prefix) const {
        auto it = obj.find(name);
        if (it == obj.end()) Fail(Join(prefix, name), "is missing");
        return *it;
    }
    // Returns null when the field is absent, and the caller then keeps the default of the struct
    // member. A field that is present but null in the JSON is still returned, and the type check
    // that follows refuses it.
    static const json* Optional(const json& obj, const char* name) {
        auto it = obj.find(name);
        return it == obj.end() ? nullptr : &*it;
    }
    float Number(const json& j, const std::string& field) const {
        if (!j.is_number()) Fail(field, "expects a number but holds " + engine::json_detail::Describe(j));
        // The range is tested on the double, before narrowing, so the cast to float cannot
        // overflow.
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e6) Fail(field, "holds an unusable number");
        return static_cast<float>(v);
    }
    float Coordinate(const json& j, const std::string& field) const {
        const float v = Number(j, field);
        if (std::fabs(v) > kMaxCoordinate)
            Fail(field, fmt::format("{} lies off the board (|v| <= {})", v, kMaxCoordinate));
        return v;
    }
    float Positive(const json& j, const std::string& field) const {
        const float v = Number(j, field);
        // Tests the narrowed float: 1e-50 in the file becomes 0 here and is refused.
        if (!(v > 0)) Fail(field, fmt::format("must be above 0 but is {}", v));
        return v;
    }
    float Share(const json& j, const std::string& field) const {
        const float v = Number(j, field);
        if (!(v > 0) || v > 1) Fail(field, fmt::format("{} is not within 0 (excluded) and 1", v));
        return v;
    }
    // Accepts 0 to count - 1, so with an empty list every index is refused. A value written as 1.0
    // is a floating-point number to the JSON library and fails the integer test. The comparison is
    // made on 64 bits, before the cast to int could cut a huge value down to a valid one.
    int Index(const json& j, const std::string& field, std::size_t count, const char* what) const {
        if (!j.is_number_integer())
            Fail(field, "expects an integer but holds " + engine::json_detail::Describe(j));
        const auto v = j.get<long long>();
        if (v < 0 || static_cast<std::size_t>(v) >= count)
            Fail(field, fmt::format("index {} is out of range: there are {} {}", v, count, what));
        return static_cast<int>(v);
    }
    glm::vec2 Point(const json& j, const std::string& field) const {
        Array(j, field);
        // The size must be known before j[0] and j[1] are read, since indexing a const array past
        // its end is undefined.
        if (j.size() != 2) Fail(field, "expects a point [x, y]");
        return {Coordinate(j[0], field + "[0]"), Coordinate(j[1], field + "[1]")};
    }
    static std::string Join(const std::string& prefix, const std::string& name) {
        return prefix.empty() ? name : prefix + "." + name;
    }
};

// Reads the "solution" or "wrong" list; `name` is used for the messages. It needs the finished pin
// list, because each drag's pin index is checked against it.
std::vector<ChallengePuzzle::Drag> ReadPlay(const Reader& r, const json& list, const char* name,
                                            const std::vector<ChallengePuzzle::Pin>& pins) {
    r.Array(list, name);
    std::vector<ChallengePuzzle::Drag> out;
    float last = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string f = fmt::format("{}[{}]", name, i);
        const json& o = r.Object(list[i], f);
        r.Keys(o, f, {"pin", "at", "by", "seconds"});
        ChallengePuzzle::Drag d;
        d.pin = r.Index(r.Member(o, "pin", f), f + ".pin", pins.size(), "pins");
        d.at = r.Number(r.Member(o, "at", f), f + ".at");
        if (d.at < 0 || d.at > 600) r.Fail(f + ".at", fmt::format("{} s is not within 0..600", d.at));
        // Equal start times pass, so two drags may begin together: 1.0, 1.0, 2.5 is accepted,
        // while 1.0, 0.5 is refused.
        if (d.at < last) r.Fail(f + ".at", "drags must be listed in the order they start");
        last = d.at;
        d.by = r.Number(r.Member(o, "by", f), f + ".by");
        d.seconds = r.Positive(r.Member(o, "seconds", f), f + ".seconds");
        out.push_back(d);
    }
    return out;
}

// The controller spawns and judges by these sums: a jar whose candies fall short of its
// target could never be completed, so such a puzzle is refused here.
void CheckCounts(const Reader& r, const ChallengePuzzle& p, const Catalogue& catalogue) {
    // With a scale of 1.5 this is 1/6, so a jar with a capacity of 300 asks for 50 candies.
    // GameChallengeLevel derives its own multiplier from candiesScale by the same formula, and the
    // two must agree for this check to mean anything.
    const float multiplier = 1.0f / (4.0f * kCandiesScale);
    auto capacity = [&](int jar) {
        return static_cast<float>(
            catalogue.jars[static_cast<std::size_t>(p.jars[static_cast<std::size_t>(jar)].model)]
                .candiesTotal);
    };
    std::vector<int> spawned(p.jars.size(), 0);
    for (const auto& s : p.spawners) {
        const int kind = p.entities[static_cast<std::size_t>(s.entity)].candy;
        float total = 0;
        // The sum covers every entity of the spawner's kind, not just its own entity, as
        // StartLevel does. If one kind fills two jars of capacity 300 with count 1 each, the total
        // is 600 and a spawner of ratio 1 makes 100 candies. A ratio of 0.5 on each jar's spawner
        // gives the 50 that each jar needs.
        for (const auto& e : p.entities)
            if (e.candy == kind) total += e.count * capacity(e.jar);
        spawned[static_cast<std::size_t>(p.entities[static_cast<std::size_t>(s.entity)].jar)] +=
            static_cast<int>(std::nearbyint(total * multiplier * s.ratio));
    }
    int all = 0, target = 0;
    for (std::size_t k = 0; k < p.jars.size(); ++k) {
        const int t = static_cast<int>(std::nearbyint(multiplier * capacity(static_cast<int>(k))));
        all += spawned[k];
        target += t;
        // With several jars each one must get its own target, since a candy in the wrong jar loses
        // the level. With a single jar the overall sum below is enough.
        if (p.isSorting() && spawned[k] < t)
            r.Fail(fmt::format("jars[{}]", k),
                   fmt::format("{} candies are made for it but it needs {}: raise the shares or ratios",
                               spawned[k], t));
    }
    if (all < target)
        r.Fail("entities", fmt::format("{} candies are made but the jars need {}: raise the shares or ratios",
                                       all, target));
    // OnCandyFound sees two neighbouring entities of one kind as a single run, so its run index
    // would never reach the end of the order and the level would fail. Kinds A, B, A are fine,
    // while A, A, B is refused.
    if (!p.isSorting())
        for (std::size_t i = 1; i < p.entities.size(); ++i)
            if (p.entities[i].candy == p.entities[i - 1].candy)
                r.Fail(fmt::format("entities[{}].candy", i),
                       "is the kind of the entity before it: an order level expects each run of a kind once");
}

// Builds the puzzle in a local value and returns it only when every section has passed. Indices
// are validated as they are read, which is what lets CheckCounts index the lists without checks of
// its own.
ChallengePuzzle Read(const Reader& r, const json& root, const Catalogue& catalogue) {
    r.Object(root, "");
    r.Keys(root, "", {"title", "jars", "entities", "spawners", "walls", "pins", "solution", "wrong"});
    ChallengePuzzle p;
    p.file = r.file;
    const json& title = r.Member(root, "title", "");
    if (!title.is_string() || title.get<std::string>().empty()) r.Fail("title", "expects a non-empty string");
    p.title = title.get<std::string>();

    const json& jars = r.Array(r.Member(root, "jars", ""), "jars");
    if (jars.empty()) r.Fail("jars", "needs at least one jar");
    for (std::size_t i = 0; i < jars.size(); ++i) {
        const std::string f = fmt::format("jars[{}]", i);
        const json& o = r.Object(jars[i], f);
        r.Keys(o, f, {"model", "position"});
        ChallengePuzzle::Jar jar;
        jar.model = r.Index(r.Member(o, "model", f), f + ".model", catalogue.jars.size(), "jar models");
        jar.position = r.Point(r.Member(o, "position", f), f + ".position");
        p.jars.push_back(jar);
    }

    const json& entities = r.Array(r.Member(root, "entities", ""), "entities");
    if (entities.empty()) r.Fail("entities", "needs at least one candy kind");
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const std::string f = fmt::format("entities[{}]", i);
        const json& o = r.Object(entities[i], f);
        r.Keys(o, f, {"candy", "count", "jar"});
        ChallengePuzzle::Entity e;
        e.candy = r.Index(r.Member(o, "candy", f), f + ".candy", catalogue.candies.size(), "candy kinds");
        e.count = r.Share(r.Member(o, "count", f), f + ".count");
        e.jar = r.Index(r.Member(o, "jar", f), f + ".jar", p.jars.size(), "jars in this puzzle");
        p.entities.push_back(e);
    }
    // Each count is above 0, so a share of 0 means that no entity names this jar. The limit leaves
    // room for rounded shares: three of 0.335 add up to 1.005 and pass, while three of 0.34 add up
    // to 1.02 and are refused.
    for (std::size_t k = 0; k < p.jars.size(); ++k) {
        float share = 0;
        for (const auto& e : p.entities)
            if (e.jar == static_cast<int>(k)) share += e.count;
        if (share <= 0) r.Fail(fmt::format("jars[{}]", k), "no entity is bound for this jar");
        if (share > 1.01f)
            r.Fail("entities", fmt::format("the shares bound for jar {} add up to {}, above 1", k, share));
    }

    const json& spawners = r.Array(r.Member(root, "spawners", ""), "spawners");
    // Sums the ratios per entity to find those without a spawner. Each entity needs one even if
    // another entity has the same candy kind, because spawned candies carry the index of their
    // spawner's entity.
    std::vector<float> ratios(p.entities.size(), 0.0f);
    for (std::size_t i = 0; i < spawners.size(); ++i) {
        const std::string f = fmt::format("spawners[{}]", i);
        const json& o = r.Object(spawners[i], f);
        r.Keys(o, f, {"entity", "position", "ratio", "width"});
        ChallengePuzzle::Spawner s;
        s.entity = r.Index(r.Member(o, "entity", f), f + ".entity", p.entities.size(), "entities");
        s.position = r.Point(r.Member(o, "position", f), f + ".position");
        if (const json* ratio = Reader::Optional(o, "ratio")) s.ratio = r.Share(*ratio, f + ".ratio");
        if (const json* width = Reader::Optional(o, "width")) {
            s.width = r.Positive(*width, f + ".width");
            if (s.width > 20) r.Fail(f + ".width", fmt::format("{} is wider than any board", s.width));
        }
        ratios[static_cast<std::size_t>(s.entity)] += s.ratio;
        p.spawners.push_back(s);
    }
    for (std::size_t e = 0; e < p.entities.size(); ++e)
        if (ratios[e] <= 0) r.Fail(fmt::format("entities[{}]", e), "no spawner makes this entity's candies");
    // Must come after the entity and spawner checks, as it uses their indices directly.
    CheckCounts(r, p, catalogue);

    if (const json* walls = Reader::Optional(root, "walls")) {
        r.Array(*walls, "walls");
        for (std::size_t i = 0; i < walls->size(); ++i) {
            const std::string f = fmt::format("walls[{}]", i);
            const json& o = r.Object((*walls)[i], f);
            r.Keys(o, f, {"from", "to", "thickness"});
            ChallengePuzzle::Wall w;
            w.from = r.Point(r.Member(o, "from", f), f + ".from");
            w.to = r.Point(r.Member(o, "to", f), f + ".to");
            // Two points this close give the bar no usable direction.
            if (glm::length(w.to - w.from) < 0.01f) r.Fail(f + ".to", "is the same point as 'from'");
            if (const json* t = Reader::Optional(o, "thickness"))
                w.thickness = r.Positive(*t, f + ".thickness");
            p.walls.push_back(w);
        }
    }

    const json& pins = r.Array(r.Member(root, "pins", ""), "pins");
    if (pins.empty()) r.Fail("pins", "needs at least one pin (the first sets the drag depth)");
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const std::string f = fmt::format("pins[{}]", i);
        const json& o = r.Object(pins[i], f);
        r.Keys(o, f, {"position", "length", "angle", "minSlide", "maxSlide", "speed"});
        ChallengePuzzle::Pin pin;
        pin.position = r.Point(r.Member(o, "position", f), f + ".position");
        pin.length = r.Positive(r.Member(o, "length", f), f + ".length");
        if (pin.length > 40) r.Fail(f + ".length", fmt::format("{} is longer than any board", pin.length));
        // Read as a plain number because degrees such as 180 would exceed the coordinate limit of
        // 100.
        if (const json* a = Reader::Optional(o, "angle")) pin.angle = r.Number(*a, f + ".angle");
        pin.minSlide = r.Coordinate(r.Member(o, "minSlide", f), f + ".minSlide");
        pin.maxSlide = r.Coordinate(r.Member(o, "maxSlide", f), f + ".maxSlide");
        if (pin.minSlide > pin.maxSlide)
            r.Fail(f + ".maxSlide", fmt::format("{} is below minSlide {}", pin.maxSlide, pin.minSlide));
        // A pin starts at slide 0, so 0 must lie within its limits: -3 to 0 and 0 to 2 pass, 1 to
        // 3 does not.
        if (pin.minSlide > 0 || pin.maxSlide < 0)
            r.Fail(f + ".minSlide", "the range must hold the rest position 0");
        if (const json* s = Reader::Optional(o, "speed")) pin.speed = r.Positive(*s, f + ".speed");
        p.pins.push_back(pin);
    }

    p.solution = ReadPlay(r, r.Member(root, "solution", ""), "solution", p.pins);
    if (p.solution.empty()) r.Fail("solution", "needs at least one drag");
    if (const json* wrong = Reader::Optional(root, "wrong")) p.wrong = ReadPlay(r, *wrong, "wrong", p.pins);
    return p;
}

}  // namespace

bool ChallengePuzzleLoader::Parse(std::string_view text, const std::string& fileName,
                                  const Catalogue& catalogue, ChallengePuzzle& out, std::string& error) {
    Reader r{fileName};
    try {
        std::string why;
        auto parsed = engine::json_detail::ParseRecordText(text, why);
        if (!parsed) {
            if (auto tag = why.find("[json.exception"); tag != std::string::npos)
                if (auto cut = why.find("] ", tag); cut != std::string::npos) why = why.substr(cut + 2);
            r.Fail("", "not valid JSON: " + why);
        }
        // Read throws before the assignment if a check fails, so `out` keeps its old value then.
        out = Read(r, *parsed, catalogue);
        return true;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        error = fileName + ": " + e.what();
    }
    return false;
}

// The path doubles as the label in the messages, so errors found by Parse start with the whole
// path.
bool ChallengePuzzleLoader::LoadFile(const std::string& path, const Catalogue& catalogue,
                                     ChallengePuzzle& out, std::string& error) {
    auto text = engine::Files::ReadText(path);
    if (!text) {
        error = path + ": cannot read the file";
        return false;
    }
    return Parse(*text, path, catalogue, out, error);
}

bool ChallengePuzzleLoader::LoadDir(const std::string& dir, const Catalogue& catalogue,
                                    std::vector<ChallengePuzzle>& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        out.clear();
        return true;
    }
    std::vector<fs::path> files;
    // If the folder cannot be opened, the iterator is already at its end: the loop does nothing
    // and `ec` reports the error below.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        error = dir + ": cannot list the folder: " + ec.message();
        return false;
    }
    // Directory iteration has no defined order, and this order becomes the level order. Names
    // compare as text, so "10-a.json" sorts before "2-a.json" and numbers need leading zeros.
    std::sort(files.begin(), files.end());
    // Collected apart from `out`, so one bad file leaves the caller's list untouched. LoadFile has
    // filled `error` by then.
    std::vector<ChallengePuzzle> puzzles;
    for (const auto& path : files) {
        ChallengePuzzle p;
        if (!LoadFile(path.string(), catalogue, p, error)) return false;
        puzzles.push_back(std::move(p));
    }
    out = std::move(puzzles);
    return true;
}

}  // namespace game
