/*
 * Checks how records are turned into JSON text and back. A record names its members once in
 * Fields, and the same listing serves writing and reading. With FromJson and FromJsonOverwrite a
 * problem anywhere gives up the whole text: the defaults or the old record stay and one error is
 * logged. The log is part of the checks, so Errors counts its error lines and the loops over bad
 * texts call Log::Clear before each case.
 */
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using engine::JsonUtility;
using engine::Log;

struct Settings {
    bool audio = true;
    std::vector<int> activeIndex{0, 1, 2};
    std::string enabledSkins;
    template <class V>
    void Fields(V& v) {
        // The text beside each member is its key in the JSON, and the order of these calls is the
        // order of the keys in the output.
        v("audio", audio);
        v("activeIndex", activeIndex);
        v("enabledSkins", enabledSkins);
    }
    bool operator==(const Settings&) const = default;
};

// Listed out of alphabetical order, so a writer that sorts its keys gives a different text.
struct Unsorted {
    int zeta = 1;
    int alpha = 2;
    int mid = 3;
    template <class V>
    void Fields(V& v) {
        v("zeta", zeta);
        v("alpha", alpha);
        v("mid", mid);
    }
};

enum class Kind : int { None = 0, Jar = 4, Lid = 9 };

struct Inner {
    std::string name = "inner";
    float weight = 0.5f;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("weight", weight);
    }
    bool operator==(const Inner&) const = default;
};

struct Everything {
    bool flag = false;
    std::int8_t small = -3;
    std::uint8_t byte = 200;
    std::int16_t shortValue = -1234;
    unsigned int count = 7;
    std::int64_t big = std::numeric_limits<std::int64_t>::min();
    // 2^64 - 1 has no exact double, so this value survives only if integers are not passed through
    // floating point.
    std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    float ratio = 0.1f;
    double precise = 0.123456789012345;
    std::string text = "héllo \"quoted\"\n";
    Kind kind = Kind::Jar;
    std::vector<std::string> names{"a", "b"};
    std::array<int, 3> triple{1, 2, 3};
    Inner inner;
    std::vector<Inner> inners{Inner{"x", 1.0f}};
    std::optional<int> maybe;
    std::optional<Inner> maybeInner = Inner{"opt", 2.0f};
    std::vector<std::vector<int>> grid{{1}, {2, 3}};
    // std::vector<bool> hands out proxy objects and not bool&, so its elements cannot be visited
    // like those of other vectors.
    std::vector<bool> bits{true, false, true};
    std::vector<Kind> kinds{Kind::Lid, Kind::None};
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("small", small);
        v("byte", byte);
        v("shortValue", shortValue);
        v("count", count);
        v("big", big);
        v("huge", huge);
        v("ratio", ratio);
        v("precise", precise);
        v("text", text);
        v("kind", kind);
        v("names", names);
        v("triple", triple);
        v("inner", inner);
        v("inners", inners);
        v("maybe", maybe);
        v("maybeInner", maybeInner);
        v("grid", grid);
        v("bits", bits);
        v("kinds", kinds);
    }
    bool operator==(const Everything&) const = default;
};

class JsonUtilityTest : public coretest::EngineFixture {
protected:
    // Looks at the newest 1000 log entries and adds up since the last Log::Clear, so a second
    // count in one test includes the first.
    std::size_t Errors() const {
        std::size_t n = 0;
        for (const auto& e : Log::LastEntries(1000))
            if (e.level == engine::LogLevel::Error) ++n;
        return n;
    }
};

TEST_F(JsonUtilityTest, CompactInDeclarationOrder) {
    EXPECT_EQ(JsonUtility::ToJson(Settings{}), R"({"audio":true,"activeIndex":[0,1,2],"enabledSkins":""})");
    EXPECT_EQ(JsonUtility::ToJson(Unsorted{}), R"({"zeta":1,"alpha":2,"mid":3})");
}

TEST_F(JsonUtilityTest, PrettyOutput) {
    EXPECT_EQ(JsonUtility::ToJson(Unsorted{}, true),
              "{\n    \"zeta\": 1,\n    \"alpha\": 2,\n    \"mid\": 3\n}");
}

TEST_F(JsonUtilityTest, FloatsPrintShortest) {
    Inner inner;
    // Widened to a double, 0.1f would print as 0.10000000149011612; the writer must give the
    // shortest text that reads back as the same float.
    inner.weight = 0.1f;
    EXPECT_EQ(JsonUtility::ToJson(inner), R"({"name":"inner","weight":0.1})");
}

TEST_F(JsonUtilityTest, EveryFieldTypeRoundTrips) {
    Everything e;
    // Moves three members off their defaults, so a reader that did nothing would be noticed.
    e.flag = true;
    e.maybe = 42;
    e.kind = Kind::Lid;
    const std::string text = JsonUtility::ToJson(e);
    const Everything back = JsonUtility::FromJson<Everything>(text);
    EXPECT_TRUE(back == e) << text;
    EXPECT_EQ(Errors(), 0u);
    EXPECT_NE(text.find(R"("kind":9)"), std::string::npos);
    EXPECT_NE(text.find(R"("maybe":42)"), std::string::npos);
    EXPECT_NE(text.find(R"("ratio":0.1,)"), std::string::npos);
}

TEST_F(JsonUtilityTest, EmptyOptionalIsNull) {
    Everything e;
    // The default of maybeInner holds a value, so on reading back null has to clear it; a missing
    // key would leave it filled.
    e.maybeInner.reset();
    const std::string text = JsonUtility::ToJson(e);
    EXPECT_NE(text.find(R"("maybe":null)"), std::string::npos);
    EXPECT_NE(text.find(R"("maybeInner":null)"), std::string::npos);
    const Everything back = JsonUtility::FromJson<Everything>(text);
    EXPECT_FALSE(back.maybe);
    EXPECT_FALSE(back.maybeInner);
}

TEST_F(JsonUtilityTest, MissingKeysKeepDefaultsUnknownKeysIgnored) {
    const Settings s = JsonUtility::FromJson<Settings>(R"({"enabledSkins":"1,2","unknown":{"deep":[1,2]}})");
    EXPECT_TRUE(s.audio);
    EXPECT_EQ(s.activeIndex, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s.enabledSkins, "1,2");
    // Defaults also hold one level down: inner is given without a name and keeps "inner".
    const Everything e = JsonUtility::FromJson<Everything>(R"({"inner":{"weight":3}})");
    EXPECT_EQ(e.inner.name, "inner");
    EXPECT_EQ(e.inner.weight, 3.0f);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(JsonUtilityTest, ArraysReplaceTheDefaults) {
    // The default has three elements; the result is [5], not [5,1,2] or [0,1,2,5].
    const Settings s = JsonUtility::FromJson<Settings>(R"({"activeIndex":[5]})");
    EXPECT_EQ(s.activeIndex, std::vector<int>{5});
}

TEST_F(JsonUtilityTest, FloatIntoIntegerConverts) {
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3.
    const Settings s = JsonUtility::FromJson<Settings>(R"({"activeIndex":[1.9, -2.7, 3.0]})");
    EXPECT_EQ(s.activeIndex, (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(Errors(), 0u);
}

struct BadCase {
    const char* text;
    const char* mention;  // part of the error line
};

TEST_F(JsonUtilityTest, ProblemsLogOnceAndGiveDefaults) {
    // Several texts set audio to false, which is valid, ahead of the faulty part. The result must
    // still equal the defaults, so nothing read before the problem may leak into it.
    const BadCase cases[] = {
        {R"({"audio":false,)", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"audio":false} trailing)", "not valid JSON"},
        {R"([1,2,3])", "expects an object"},
        {R"({"audio":false,"activeIndex":["12"]})", "activeIndex[0]"},
        {R"({"audio":false,"activeIndex":"12"})", "field 'activeIndex' expects an array"},
        {R"({"audio":1})", "field 'audio' expects a boolean"},
        {R"({"audio":false,"enabledSkins":12})", "expects a string"},
        {R"({"audio":false,"activeIndex":[1e20]})", "out of range"},
        {R"({"audio":false,"activeIndex":null})", "expects an array"},
    };
    for (const BadCase& c : cases) {
        Log::Clear();
        const Settings s = JsonUtility::FromJson<Settings>(c.text);
        EXPECT_TRUE(s == Settings{}) << c.text;
        EXPECT_EQ(Errors(), 1u) << c.text;
        EXPECT_EQ(Log::CountContaining(c.mention), 1u) << c.text << " -> " << Log::LastLines(1).at(0);
    }
}

TEST_F(JsonUtilityTest, IntegerRangesAreChecked) {
    // The first four numbers are whole but do not fit: 300 is above the int8 limit of 127, and a
    // negative has no unsigned value. The other rows have a wrong type or length. The path in the
    // message leads to the exact place, as in inners[0].name.
    const BadCase cases[] = {
        {R"({"small":300})", "'small'"},
        {R"({"byte":-1})", "'byte'"},
        {R"({"count":-5})", "'count'"},
        {R"({"huge":-1})", "'huge'"},
        {R"({"kind":"Jar"})", "'kind' expects an integer"},
        {R"({"triple":[1,2]})", "an array of 3 elements"},
        {R"({"inners":[{"name":5}]})", "'inners[0].name'"},
        {R"({"maybe":"x"})", "'maybe'"},
        {R"({"bits":[1]})", "'bits[0]'"},
    };
    for (const BadCase& c : cases) {
        Log::Clear();
        const Everything e = JsonUtility::FromJson<Everything>(c.text);
        EXPECT_TRUE(e == Everything{}) << c.text;
        EXPECT_EQ(Errors(), 1u) << c.text;
        EXPECT_EQ(Log::CountContaining(c.mention), 1u) << c.text << " -> " << Log::LastLines(1).at(0);
    }
}

TEST_F(JsonUtilityTest, HundredThousandNestedArraysAreRejectedWithoutRecursion) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Settings top = JsonUtility::FromJson<Settings>(deep);
    EXPECT_TRUE(top == Settings{});
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(Log::CountContaining("deeper than 64"), 1u);

    Log::Clear();
    // The same nesting under a key that the record reads, where the limit must hold too.
    const Settings field = JsonUtility::FromJson<Settings>(R"({"activeIndex":)" + deep + "}");
    EXPECT_TRUE(field == Settings{});
    EXPECT_EQ(Log::CountContaining("deeper than 64"), 1u);

    Log::Clear();
    const std::string unclosed(100000, '{');
    EXPECT_TRUE(JsonUtility::FromJson<Settings>(unclosed) == Settings{});
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(JsonUtilityTest, DepthLimitIsSixtyFourLevels) {
    // Puts the arrays under a key the record does not know and a known key after them, so "ok"
    // shows that reading went on past the ignored value.
    auto nested = [](int arrays) {
        return R"({"unknown":)" + std::string(static_cast<std::size_t>(arrays), '[') +
               std::string(static_cast<std::size_t>(arrays), ']') + R"(,"enabledSkins":"ok"})";
    };
    EXPECT_EQ(JsonUtility::FromJson<Settings>(nested(63)).enabledSkins, "ok");  // 64 levels with the object
    EXPECT_EQ(Errors(), 0u);
    // 64 arrays and the object make 65 levels, one too many, so enabledSkins stays at its default.
    EXPECT_EQ(JsonUtility::FromJson<Settings>(nested(64)).enabledSkins, "");
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(JsonUtilityTest, BracketsInsideStringsDoNotCount) {
    const std::string brackets(1000, '[');
    // The string begins with an escaped quote and an escaped backslash. A depth count that took
    // the escaped quote for the end of the string would then meet 1000 opening brackets.
    const Settings s = JsonUtility::FromJson<Settings>(R"({"enabledSkins":"\"\\)" + brackets + R"("})");
    EXPECT_EQ(s.enabledSkins, "\"\\" + brackets);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(JsonUtilityTest, OverwriteChangesOnlyGivenFields) {
    Settings s;
    s.enabledSkins = "keep";
    EXPECT_TRUE(JsonUtility::FromJsonOverwrite(R"({"audio":false})", s));
    EXPECT_FALSE(s.audio);
    EXPECT_EQ(s.enabledSkins, "keep");
}

TEST_F(JsonUtilityTest, OverwriteLeavesRecordUntouchedOnProblems) {
    Settings s;
    s.enabledSkins = "keep";
    s.activeIndex = {9};
    // audio comes first and is valid, but it may not reach s once the second element of
    // activeIndex fails.
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"audio":false,"activeIndex":[1,"2"]})", s));
    EXPECT_TRUE(s.audio);
    EXPECT_EQ(s.activeIndex, std::vector<int>{9});
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(Log::Contains("left unchanged"));
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite("nope", s));
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(std::string(100000, '['), s));
    EXPECT_EQ(s.enabledSkins, "keep");
    EXPECT_EQ(Errors(), 3u);
}

TEST_F(JsonUtilityTest, InvalidUtf8DoesNotThrowOnWrite) {
    Settings s;
    // 0xFF and 0xFE cannot occur in UTF-8, and nlohmann's dump throws on such bytes unless given
    // another error handler.
    s.enabledSkins = "bad \xFF\xFE bytes";
    std::string text;
    EXPECT_NO_THROW(text = JsonUtility::ToJson(s));
    EXPECT_NE(text.find("bytes"), std::string::npos);
}

TEST_F(JsonUtilityTest, OrderedJsonForNestedUse) {
    nlohmann::ordered_json j = JsonUtility::ToOrderedJson(Inner{"n", 2.0f});
    EXPECT_EQ(j.dump(), R"({"name":"n","weight":2.0})");
    Inner back;
    std::string error;
    EXPECT_TRUE(JsonUtility::FromOrderedJson(j, back, &error));
    EXPECT_EQ(back.name, "n");
    j["weight"] = "heavy";
    // The last argument goes in front of the path, so the message names candy.weight.
    EXPECT_FALSE(JsonUtility::FromOrderedJson(j, back, &error, "candy"));
    EXPECT_NE(error.find("candy.weight"), std::string::npos) << error;
    EXPECT_EQ(Errors(), 0u);  // no logging in FromOrderedJson

    std::vector<int> list;
    // A list or an enum can stand at the top here, without a record around it.
    EXPECT_TRUE(JsonUtility::FromOrderedJson(nlohmann::ordered_json::parse("[1,2]"), list));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonUtility::ToOrderedJson(Kind::Lid).dump(), "9");
}

}  // namespace
