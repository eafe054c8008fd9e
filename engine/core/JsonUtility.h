#pragma once
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace json_detail {

/// Visitor shape used only to detect records.
struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& record, FieldProbe& probe) {
    record.Fields(probe);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

/// The double that prints as the shortest text of `f` ("0.1", not "0.100000001490116").
double FloatToDouble(float f);
/// "a string \"12\"", "an array", ... for error messages.
std::string Describe(const nlohmann::ordered_json& j);
/// Parses a record text: checks nesting depth first, then parses; nullopt and `error` on failure.
std::optional<nlohmann::ordered_json> ParseRecordText(std::string_view text, std::string& error);
/// Logs one error line for `call` ("FromJson", "FromJsonOverwrite").
void ReportError(std::string_view call, std::string_view error);
/// Serialises compactly (or indented), replacing invalid UTF-8.
std::string Dump(const nlohmann::ordered_json& j, bool pretty);

/// Error text for a value of the wrong type at `path`.
inline std::string Mismatch(const std::string& path, std::string_view expected,
                            const nlohmann::ordered_json& j) {
    return (path.empty() ? std::string("the text") : "field '" + path + "'") + " expects " +
           std::string(expected) + " but holds " + Describe(j);
}

}  // namespace json_detail

/// Records to and from JSON text (`nlohmann::ordered_json`, fields in declaration order).
/// A record declares its fields with a member template:
///
///     struct Settings {
///         bool audio = true;
///         std::vector<int> activeIndex{0, 1, 2};
///         template <class V> void Fields(V& v) { v("audio", audio); v("activeIndex", activeIndex); }
///     };
///
/// Fields may be bool, any integer, float, double, std::string, enums (as integers),
/// std::vector, std::array, std::optional (null when empty) and nested records.
/// Reading: missing keys keep their defaults, unknown keys are ignored; a text that does not
/// parse, a value of the wrong type or nesting deeper than kMaxDepth logs one error line and
/// the defaults are used. No exception leaves these functions.
class JsonUtility {
public:
    /// Deepest nesting of arrays and objects accepted in a text.
    static constexpr int kMaxDepth = 64;

    /// The record as JSON text, compact unless `pretty`.
    template <json_detail::Record T>
    static std::string ToJson(const T& record, bool pretty = false) {
        try {
            return json_detail::Dump(ToOrderedJson(record), pretty);
        } catch (const std::exception& e) {
            json_detail::ReportError("ToJson", e.what());
            return "{}";
        }
    }

    /// A record read from `text`; a default record when there is any problem (logged).
    template <json_detail::Record T>
    static T FromJson(std::string_view text) {
        T record{};
        if (Read(text, record, "FromJson")) return record;
        return T{};
    }

    /// Overwrites the fields of `record` found in `text`; false with `record` untouched when
    /// there is any problem (logged).
    template <json_detail::Record T>
    static bool FromJsonOverwrite(std::string_view text, T& record) {
        T copy = record;
        if (!Read(text, copy, "FromJsonOverwrite")) return false;
        record = std::move(copy);
        return true;
    }

    /// The JSON value of any supported type.
    template <class T>
    static nlohmann::ordered_json ToOrderedJson(const T& value) {
        using json = nlohmann::ordered_json;
        if constexpr (json_detail::Record<T>) {
            json object = json::object();
            auto writer = [&object](std::string_view name, const auto& field) {
                object[std::string(name)] = ToOrderedJson(field);
            };
            const_cast<T&>(value).Fields(writer);
            return object;
        } else if constexpr (std::is_same_v<T, bool>) {
            return json(value);
        } else if constexpr (std::is_enum_v<T>) {
            return json(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            return json(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return json(json_detail::FloatToDouble(value));
        } else if constexpr (std::is_same_v<T, double>) {
            return json(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return json(value);
        } else if constexpr (json_detail::IsOptional<T>::value) {
            return value ? ToOrderedJson(*value) : json(nullptr);
        } else if constexpr (json_detail::IsVector<T>::value || json_detail::IsArray<T>::value) {
            json array = json::array();
            for (const auto& element : value) {
                using E = typename T::value_type;
                array.push_back(ToOrderedJson(static_cast<const E&>(element)));
            }
            return array;
        } else {
            static_assert(sizeof(T) == 0, "JsonUtility: unsupported field type");
        }
    }

    /// Reads `j` into `value` (a record keeps the fields `j` lacks). Returns false with a
    /// message in `error` (`path` names the field) on a wrong type; `value` may then be
    /// partly written. Logs nothing.
    template <class T>
    static bool FromOrderedJson(const nlohmann::ordered_json& j, T& value, std::string* error = nullptr,
                                const std::string& path = "") {
        std::string message;
        const bool ok = ReadValue(j, value, path, message);
        if (!ok && error) *error = std::move(message);
        return ok;
    }

private:
    template <class T>
    static bool Read(std::string_view text, T& record, std::string_view call) {
        std::string error;
        try {
            auto parsed = json_detail::ParseRecordText(text, error);
            if (parsed && ReadValue(*parsed, record, "", error)) return true;
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        json_detail::ReportError(call, error);
        return false;
    }

    template <class I>
    static bool ReadInteger(const nlohmann::ordered_json& j, I& out, const std::string& path,
                            std::string& error) {
        using Limits = std::numeric_limits<I>;
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(Limits::max())) {
                out = static_cast<I>(v);
                return true;
            }
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<I>) {
                if (v >= static_cast<std::int64_t>(Limits::min()) &&
                    v <= static_cast<std::int64_t>(Limits::max())) {
                    out = static_cast<I>(v);
                    return true;
                }
            } else if (v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max())) {
                out = static_cast<I>(v);
                return true;
            }
        } else if (j.is_number_float()) {
            // A float where an integer is expected converts toward zero, like a C# cast.
            const double v = std::trunc(j.get<double>());
            if (std::isfinite(v) && v >= static_cast<double>(Limits::min()) &&
                v <= static_cast<double>(Limits::max())) {
                out = static_cast<I>(v);
                return true;
            }
        } else {
            error = json_detail::Mismatch(path, "an integer", j);
            return false;
        }
        error = (path.empty() ? std::string("the text") : "field '" + path + "'") + " holds " +
                json_detail::Describe(j) + ", out of range";
        return false;
    }

    template <class T>
    static bool ReadValue(const nlohmann::ordered_json& j, T& value, const std::string& path,
                          std::string& error) {
        if constexpr (json_detail::Record<T>) {
            if (!j.is_object()) {
                error = json_detail::Mismatch(path, "an object", j);
                return false;
            }
            bool ok = true;
            auto reader = [&](std::string_view name, auto& field) {
                if (!ok) return;
                auto it = j.find(std::string(name));
                if (it == j.end()) return;
                const std::string fieldPath =
                    path.empty() ? std::string(name) : path + "." + std::string(name);
                ok = ReadValue(*it, field, fieldPath, error);
            };
            value.Fields(reader);
            return ok;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) {
                error = json_detail::Mismatch(path, "a boolean", j);
                return false;
            }
            value = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInteger(j, raw, path, error)) return false;
            value = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return ReadInteger(j, value, path, error);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) {
                error = json_detail::Mismatch(path, "a number", j);
                return false;
            }
            value = static_cast<T>(j.get<double>());
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) {
                error = json_detail::Mismatch(path, "a string", j);
                return false;
            }
            value = j.get_ref<const std::string&>();
            return true;
        } else if constexpr (json_detail::IsOptional<T>::value) {
            if (j.is_null()) {
                value.reset();
                return true;
            }
            typename T::value_type inner{};
            if (value) inner = *value;
            if (!ReadValue(j, inner, path, error)) return false;
            value = std::move(inner);
            return true;
        } else if constexpr (json_detail::IsVector<T>::value) {
            if (!j.is_array()) {
                error = json_detail::Mismatch(path, "an array", j);
                return false;
            }
            T result;
            result.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename T::value_type element{};
                if (!ReadValue(j[i], element, path + "[" + std::to_string(i) + "]", error)) return false;
                result.push_back(std::move(element));
            }
            value = std::move(result);
            return true;
        } else if constexpr (json_detail::IsArray<T>::value) {
            constexpr std::size_t N = std::tuple_size_v<T>;
            if (!j.is_array() || j.size() != N) {
                error = json_detail::Mismatch(path, "an array of " + std::to_string(N) + " elements", j);
                return false;
            }
            for (std::size_t i = 0; i < N; ++i)
                if (!ReadValue(j[i], value[i], path + "[" + std::to_string(i) + "]", error)) return false;
            return true;
        } else {
            static_assert(sizeof(T) == 0, "JsonUtility: unsupported field type");
        }
    }
};

}  // namespace engine
