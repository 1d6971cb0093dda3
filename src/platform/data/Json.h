// JSON of plain records by field reflection.
//
// A record declares its serialized fields once:
//     template <class V> void Fields(V& v) { v("clothName", clothName); v("color", color); }
// ToJson writes them in declaration order; FromJson reads them back. Supported natively: bool,
// integers, float/double, std::string, enums (as their integer), std::vector / std::array (as
// arrays), std::optional (null when empty) and any type with Fields (as an object; this covers
// Color {r,g,b,a}, Vector2/3 and Quaternion). Anything else goes through JsonCodec<T>, which
// other modules specialise (object references, resources).
//
// Reading never throws and never stops early: a member of the wrong JSON type or with a bad
// value is reported with its path ("list_Clothes[2].clothName") and the field keeps its
// default; missing members keep their defaults silently; unknown members are reported only when
// the context asks for it.
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/data/JsonFwd.h"

namespace dressup {

// One problem found while reading.
struct JsonReadIssue {
    std::string path;     // "list_Clothes[2].clothName"; "" for the top-level value
    std::string message;  // "expected a string, found number"
    bool unknownField = false;
};

// What a reader is told and what it reports. Modules that need more while reading (the scene
// being loaded, for references) derive from it and downcast in their JsonCodec.
class JsonReadContext {
public:
    virtual ~JsonReadContext() = default;

    // Report members that no field reads (the scene loader treats them as errors).
    bool reportUnknown = false;
    std::vector<JsonReadIssue> issues;

    bool ok() const { return issues.empty(); }
    // Records a problem at the current path.
    void Error(std::string message);
    void UnknownField(std::string_view key);
    // The current path as text.
    std::string Path() const;
    // Every issue as "path: message" lines, for a log.
    std::string Describe() const;

    // Path scopes; field names must outlive the scope (they are literals or JSON keys).
    void PushField(std::string_view name) { path_.push_back({name, -1}); }
    void PushIndex(std::size_t index) { path_.push_back({{}, static_cast<long long>(index)}); }
    void Pop() { path_.pop_back(); }
    struct Scope {
        JsonReadContext& ctx;
        Scope(JsonReadContext& c, std::string_view name) : ctx(c) { ctx.PushField(name); }
        Scope(JsonReadContext& c, std::size_t index) : ctx(c) { ctx.PushIndex(index); }
        ~Scope() { ctx.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    struct Segment {
        std::string_view name;
        long long index;
    };
    std::vector<Segment> path_;
};

// What a writer is told; modules derive from it as from JsonReadContext.
class JsonWriteContext {
public:
    virtual ~JsonWriteContext() = default;
};

// The name of a JSON value's type for messages ("string", "number", "object", ...).
std::string JsonTypeName(const ordered_json& j);
std::string JsonTypeName(const nlohmann::json& j);

// Data files never come near these; a file that passes them is refused as broken.
inline constexpr std::size_t kJsonMaxDepth = 512;
inline constexpr std::size_t kJsonMaxMembers = 10000;  // members of one object

// Parses text without exceptions; on failure `error` says where ("line 3, column 5: ..."). A
// document nested deeper than kJsonMaxDepth or with an object of more than kJsonMaxMembers
// members is refused too, with the place. Parse into nlohmann::json (a sorted map) where
// member order does not matter.
bool ParseJson(std::string_view text, ordered_json& out, std::string& error);
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error,
               std::size_t maxMembers = kJsonMaxMembers);

// For the files the game writes and reads back (preferences, outfits, colourings): as ParseJson,
// but a value damaged in itself (text that is not UTF-8 or holds a raw control character or a
// lone surrogate, a bare NaN or Infinity, a number beyond a double, nesting deeper than
// kJsonMaxDepth) is dropped alone, so one bad entry does not cost the rest of the file: in an
// object the member is left out, in an array the element becomes null. Each dropped value is
// named in `damaged` ("texts.name": "a text that is not valid UTF-8"). False, with `error` as
// ParseJson gives it, when the structure is broken (cut off, a bracket missing) or an object has
// more than `maxMembers` members.
bool ParseJsonSalvaging(std::string_view text, ordered_json& out, std::string& error,
                        std::vector<JsonReadIssue>& damaged);
bool ParseJsonSalvaging(std::string_view text, nlohmann::json& out, std::string& error,
                        std::vector<JsonReadIssue>& damaged, std::size_t maxMembers = kJsonMaxMembers);

// A short form of a value for a message (at most about `maxLength` characters, nesting cut
// short): never put a whole untrusted value into a log line.
std::string JsonExcerpt(const ordered_json& j, std::size_t maxLength = 60);
std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxLength = 60);

// The double that prints as the shortest decimal reading back to `f` (0.1f -> 0.1, not
// 0.100000001490116). Keeps files readable; the float read back is always the same.
double ShortestDoubleForFloat(float f);

// Only used to detect Fields(V&) and State(V&); never called.
struct JsonFieldProbe {
    template <class F> void operator()(const char*, F&) {}
    template <class F> void operator()(const char*, const F&) {}
};
template <class T>
concept HasFields = requires(T& t, JsonFieldProbe& probe) { t.Fields(probe); };

namespace json_detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class> inline constexpr bool kUnsupported = false;

// True when the number is finite as a T (a float of 1e39 is not).
template <class T>
bool FitsFloat(const ordered_json& j) {
    return std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max());
}

template <class Int>
bool ReadInteger(const ordered_json& j, Int& value, JsonReadContext& ctx) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                ctx.Error("value " + std::to_string(u) + " is out of range");
                return false;
            }
            value = static_cast<Int>(u);
            return true;
        }
        const auto s = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<Int>) {
            if (s < 0) {
                ctx.Error("value " + std::to_string(s) + " is out of range");
                return false;
            }
            if (static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                ctx.Error("value " + std::to_string(s) + " is out of range");
                return false;
            }
        } else {
            if (s < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
                s > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
                ctx.Error("value " + std::to_string(s) + " is out of range");
                return false;
            }
        }
        value = static_cast<Int>(s);
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 from a hand-edited file is still the integer 3; 3.5 is not.
        const double d = j.get<double>();
        if (std::isfinite(d) && d == std::floor(d) &&
            d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
            d <= static_cast<double>(std::numeric_limits<Int>::max())) {
            value = static_cast<Int>(d);
            return true;
        }
        ctx.Error("expected an integer, found " + JsonExcerpt(j));
        return false;
    }
    ctx.Error("expected an integer, found " + JsonTypeName(j));
    return false;
}
}  // namespace json_detail

// Writes the fields of a record into a JSON object (members appended in declaration order).
class JsonWriter {
public:
    JsonWriter(ordered_json& object, JsonWriteContext& ctx) : object_(object), ctx_(ctx) {}
    template <class F>
    void operator()(const char* name, F& field) {
        JsonCodec<std::remove_const_t<F>>::Write(object_[name], field, ctx_);
    }
    // A value made for writing only (a component's runtime state shown as a reference, say).
    template <class F>
    void operator()(const char* name, const F& field) {
        JsonCodec<F>::Write(object_[name], field, ctx_);
    }

private:
    ordered_json& object_;
    JsonWriteContext& ctx_;
};

// Reads the fields of a record from a JSON object; remembers which members it used.
class JsonReader {
public:
    JsonReader(const ordered_json& object, JsonReadContext& ctx) : object_(object), ctx_(ctx) {}
    template <class F>
    void operator()(const char* name, F& field) {
        seen_.push_back(name);
        const auto it = object_.find(name);
        if (it == object_.end()) return;  // missing: keep the default
        JsonReadContext::Scope scope(ctx_, std::string_view(name));
        JsonCodec<F>::Read(*it, field, ctx_);
    }
    // Reports the members that no field read, unless listed in `ignored`.
    void ReportUnknown(std::span<const std::string_view> ignored = {}) const {
        if (!ctx_.reportUnknown) return;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const std::string& key = it.key();
            bool known = false;
            for (std::string_view s : seen_) if (s == key) { known = true; break; }
            for (std::string_view s : ignored) if (s == key) { known = true; break; }
            if (!known) ctx_.UnknownField(key);
        }
    }

private:
    const ordered_json& object_;
    JsonReadContext& ctx_;
    std::vector<std::string_view> seen_;
};

// The fields of `record` into `object` (which becomes an object if it is null).
template <class T>
void JsonWriteFields(ordered_json& object, const T& record, JsonWriteContext& ctx) {
    if (!object.is_object()) object = ordered_json::object();
    JsonWriter writer(object, ctx);
    const_cast<T&>(record).Fields(writer);  // Fields is one declaration for reading and writing
}

// The members of `object` into the fields of `record`; false when it is not an object.
// `ignored` names members that belong to the caller (a component's "type", say).
template <class T>
bool JsonReadFields(const ordered_json& object, T& record, JsonReadContext& ctx,
                    std::span<const std::string_view> ignored = {}) {
    if (!object.is_object()) {
        ctx.Error("expected an object, found " + JsonTypeName(object));
        return false;
    }
    JsonReader reader(object, ctx);
    record.Fields(reader);
    reader.ReportUnknown(ignored);
    return true;
}

// The names of the fields of `record` that `object` lacks (for files where every member is
// required); declaration order.
namespace json_detail {
struct MissingProbe {
    const ordered_json& object;
    std::vector<std::string> missing;
    template <class F> void operator()(const char* name, F&) {
        if (!object.is_object() || !object.contains(name)) missing.emplace_back(name);
    }
};
}  // namespace json_detail
template <class T>
std::vector<std::string> JsonMissingFields(const ordered_json& object, const T& record) {
    json_detail::MissingProbe probe{object, {}};
    const_cast<T&>(record).Fields(probe);
    return probe.missing;
}

// The built-in codecs. Specialise JsonCodec<YourType> (fully or partially) for other types.
// Read returns false after reporting through the context, and then leaves `value` unchanged
// (a record read member by member keeps the default of each member that failed).
template <class T>
struct JsonCodec {
    static void Write(ordered_json& out, const T& value, JsonWriteContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            out = value;
        } else if constexpr (std::is_enum_v<T>) {
            out = static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_integral_v<T>) {
            out = value;
        } else if constexpr (std::is_same_v<T, float>) {
            out = ShortestDoubleForFloat(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<double>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            out = value;
        } else if constexpr (json_detail::IsVector<T>::value || json_detail::IsStdArray<T>::value) {
            out = ordered_json::array();
            for (const auto& item : value) {
                out.push_back(nullptr);
                JsonCodec<typename T::value_type>::Write(out.back(), item, ctx);
            }
        } else if constexpr (json_detail::IsOptional<T>::value) {
            if (value) JsonCodec<typename T::value_type>::Write(out, *value, ctx);
            else out = nullptr;
        } else if constexpr (HasFields<T>) {
            JsonWriteFields(out, value, ctx);
        } else {
            static_assert(json_detail::kUnsupported<T>, "no JSON codec for this type: specialise JsonCodec<T>");
        }
    }

    static bool Read(const ordered_json& j, T& value, JsonReadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return Mismatch("a boolean", j, ctx);
            value = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!json_detail::ReadInteger(j, raw, ctx)) return false;
            value = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return json_detail::ReadInteger(j, value, ctx);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return Mismatch("a number", j, ctx);
            // Beyond the type's range it would become infinity, which a file cannot hold.
            if (!json_detail::FitsFloat<T>(j)) {
                ctx.Error("value " + JsonExcerpt(j) + " is out of range");
                return false;
            }
            value = static_cast<T>(j.get<double>());
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return Mismatch("a string", j, ctx);
            value = j.get_ref<const std::string&>();
            return true;
        } else if constexpr (json_detail::IsVector<T>::value) {
            if (!j.is_array()) return Mismatch("an array", j, ctx);
            T items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                JsonReadContext::Scope scope(ctx, i);
                items.emplace_back();
                typename T::value_type item{};
                // A bad element stays default so that later indices keep their meaning.
                if (JsonCodec<typename T::value_type>::Read(j[i], item, ctx)) items.back() = std::move(item);
            }
            value = std::move(items);
            return true;
        } else if constexpr (json_detail::IsStdArray<T>::value) {
            if (!j.is_array()) return Mismatch("an array", j, ctx);
            if (j.size() != value.size())
                ctx.Error("expected " + std::to_string(value.size()) + " elements, found " + std::to_string(j.size()));
            const std::size_t n = j.size() < value.size() ? j.size() : value.size();
            for (std::size_t i = 0; i < n; ++i) {
                JsonReadContext::Scope scope(ctx, i);
                typename T::value_type item = value[i];
                if (JsonCodec<typename T::value_type>::Read(j[i], item, ctx)) value[i] = std::move(item);
            }
            return true;
        } else if constexpr (json_detail::IsOptional<T>::value) {
            if (j.is_null()) {
                value.reset();
                return true;
            }
            typename T::value_type inner{};
            if (!JsonCodec<typename T::value_type>::Read(j, inner, ctx)) return false;
            value = std::move(inner);
            return true;
        } else if constexpr (HasFields<T>) {
            return JsonReadFields(j, value, ctx);
        } else {
            static_assert(json_detail::kUnsupported<T>, "no JSON codec for this type: specialise JsonCodec<T>");
            return false;
        }
    }

private:
    static bool Mismatch(const char* expected, const ordered_json& j, JsonReadContext& ctx) {
        ctx.Error(std::string("expected ") + expected + ", found " + JsonTypeName(j));
        return false;
    }
};

// The engine's value types: written as objects ({"x":..}, colours as r, g, b, a); read from
// the shorter forms that hand-written scene files use as well: [x, y, z], rotations as Euler
// degrees [x, y, z] (or one number, the 2D angle), colours as "#RRGGBB[AA]" or [r, g, b, a].
namespace json_detail {
bool ReadFloats(const ordered_json& j, float* out, std::size_t minCount, std::size_t maxCount,
                JsonReadContext& ctx, const char* expected);
bool ReadHexColor(const std::string& text, Color& out);
}  // namespace json_detail

template <>
struct JsonCodec<Vector2> {
    static void Write(ordered_json& out, const Vector2& v, JsonWriteContext& ctx) { JsonWriteFields(out, v, ctx); }
    static bool Read(const ordered_json& j, Vector2& v, JsonReadContext& ctx) {
        if (j.is_object()) return JsonReadFields(j, v, ctx);
        float f[2] = {v.x, v.y};
        if (!json_detail::ReadFloats(j, f, 2, 2, ctx, "[x, y]")) return false;
        v = {f[0], f[1]};
        return true;
    }
};

template <>
struct JsonCodec<Vector3> {
    static void Write(ordered_json& out, const Vector3& v, JsonWriteContext& ctx) { JsonWriteFields(out, v, ctx); }
    static bool Read(const ordered_json& j, Vector3& v, JsonReadContext& ctx) {
        if (j.is_object()) return JsonReadFields(j, v, ctx);
        float f[3] = {v.x, v.y, 0};
        if (!json_detail::ReadFloats(j, f, 2, 3, ctx, "[x, y, z]")) return false;
        v = {f[0], f[1], j.size() == 3 ? f[2] : 0.0f};
        return true;
    }
};

template <>
struct JsonCodec<Quaternion> {
    static void Write(ordered_json& out, const Quaternion& q, JsonWriteContext& ctx) { JsonWriteFields(out, q, ctx); }
    static bool Read(const ordered_json& j, Quaternion& q, JsonReadContext& ctx) {
        if (j.is_object()) return JsonReadFields(j, q, ctx);
        if (j.is_number() && json_detail::FitsFloat<float>(j)) {
            q = Quaternion::Euler(0, 0, j.get<float>());
            return true;
        }
        float f[3] = {0, 0, 0};
        if (!json_detail::ReadFloats(j, f, 3, 3, ctx, "Euler angles [x, y, z] in degrees")) return false;
        q = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
};

template <>
struct JsonCodec<Color> {
    static void Write(ordered_json& out, const Color& c, JsonWriteContext& ctx) { JsonWriteFields(out, c, ctx); }
    static bool Read(const ordered_json& j, Color& c, JsonReadContext& ctx) {
        if (j.is_object()) return JsonReadFields(j, c, ctx);
        if (j.is_string()) {
            if (json_detail::ReadHexColor(j.get_ref<const std::string&>(), c)) return true;
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + JsonExcerpt(j));
            return false;
        }
        float f[4] = {1, 1, 1, 1};
        if (!json_detail::ReadFloats(j, f, 3, 4, ctx, "a colour [r, g, b, a]")) return false;
        c = {f[0], f[1], f[2], j.size() == 4 ? f[3] : 1.0f};
        return true;
    }
};

// The record as a JSON object, fields in declaration order.
template <class T>
ordered_json ToJson(const T& record) {
    JsonWriteContext ctx;
    ordered_json out;
    JsonCodec<T>::Write(out, record, ctx);
    return out;
}
template <class T>
ordered_json ToJson(const T& record, JsonWriteContext& ctx) {
    ordered_json out;
    JsonCodec<T>::Write(out, record, ctx);
    return out;
}
// Pretty-printed (four-space indent), as the game's files are written.
template <class T>
std::string ToJsonText(const T& record) {
    // Text that is not UTF-8 is written with replacement characters rather than stopping the run.
    return ToJson(record).dump(4, ' ', false, ordered_json::error_handler_t::replace);
}

// Reads `j` into `record` (fields keep their values where `j` says nothing or is wrong).
// True when nothing was reported.
template <class T>
bool FromJson(const ordered_json& j, T& record, JsonReadContext& ctx) {
    const std::size_t before = ctx.issues.size();
    JsonCodec<T>::Read(j, record, ctx);
    return ctx.issues.size() == before;
}
// Parses `text` first; a parse failure is reported as one issue at the top level.
template <class T>
bool FromJsonText(std::string_view text, T& record, JsonReadContext& ctx) {
    ordered_json j;
    std::string error;
    if (!ParseJson(text, j, error)) {
        ctx.Error("not JSON: " + error);
        return false;
    }
    return FromJson(j, record, ctx);
}

}  // namespace dressup
