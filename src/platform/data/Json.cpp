#include "platform/data/Json.h"

#include <cmath>

namespace dressup {

void JsonReadContext::Error(std::string message) {
    issues.push_back({Path(), std::move(message), false});
}

void JsonReadContext::UnknownField(std::string_view key) {
    PushField(key);
    issues.push_back({Path(), "unknown field", true});
    Pop();
}

std::string JsonReadContext::Path() const {
    std::string out;
    for (const Segment& s : path_) {
        if (s.index >= 0) {
            out += '[';
            out += std::to_string(s.index);
            out += ']';
        } else {
            if (!out.empty()) out += '.';
            out += s.name;
        }
    }
    return out;
}

std::string JsonReadContext::Describe() const {
    std::string out;
    for (const JsonReadIssue& i : issues) {
        if (!out.empty()) out += '\n';
        out += i.path.empty() ? std::string("(top)") : i.path;
        out += ": ";
        out += i.message;
    }
    return out;
}

std::string JsonTypeName(const ordered_json& j) {
    switch (j.type()) {
        case ordered_json::value_t::null: return "null";
        case ordered_json::value_t::object: return "object";
        case ordered_json::value_t::array: return "array";
        case ordered_json::value_t::string: return "string";
        case ordered_json::value_t::boolean: return "boolean";
        case ordered_json::value_t::number_integer:
        case ordered_json::value_t::number_unsigned:
        case ordered_json::value_t::number_float: return "number";
        case ordered_json::value_t::binary: return "binary";
        case ordered_json::value_t::discarded: return "discarded";
    }
    return "unknown";
}

std::string JsonTypeName(const nlohmann::json& j) { return j.type_name(); }

namespace {

// Builds the document like the library's own parser but keeps the error text instead of
// throwing it (exceptions may be unavailable in the browser build), and refuses documents
// nested deeper or with objects larger than data files ever are: every later walk of the value
// (dump, copy, a message) is then bounded, and no object costs quadratic time to build.
template <class BasicJson>
class LimitedSax {
public:
    LimitedSax(BasicJson& root, std::size_t maxMembers) : dom_(root, false), maxMembers_(maxMembers) {}
    using number_integer_t = typename BasicJson::number_integer_t;
    using number_unsigned_t = typename BasicJson::number_unsigned_t;
    using number_float_t = typename BasicJson::number_float_t;
    using string_t = typename BasicJson::string_t;
    using binary_t = typename BasicJson::binary_t;

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (!Enter()) return false;
        members_.push_back(0);
        return dom_.start_object(n);
    }
    bool key(string_t& k) {
        if (++members_.back() > maxMembers_) {
            limit_ = Limit::Members;
            return false;
        }
        return dom_.key(k);
    }
    bool end_object() {
        members_.pop_back();
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "line 1, ..."
        const auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
        const std::string lead = "parse error at ";
        if (what.compare(0, lead.size(), lead) == 0) what.erase(0, lead.size());
        error = what;
        return false;
    }

    enum class Limit { None, Depth, Members };
    Limit limit_ = Limit::None;
    std::string error;

private:
    bool Enter() {
        if (++depth_ > kJsonMaxDepth) {
            limit_ = Limit::Depth;
            return false;
        }
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<BasicJson> dom_;
    std::size_t maxMembers_;
    std::size_t depth_ = 0;
    std::vector<std::size_t> members_;
};

// "line L, column C" of the place where the limit was passed (the sax interface gives no
// positions, so the text is scanned again; this only happens for a refused file).
std::string WhereLimitPassed(std::string_view text, bool depth, std::size_t maxMembers) {
    std::size_t line = 1, column = 0, level = 0;
    bool inString = false, escaped = false;
    std::vector<std::size_t> members;
    std::vector<bool> expectKey;
    for (const char ch : text) {
        if (ch == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
            if (!depth && !expectKey.empty() && expectKey.back()) {
                expectKey.back() = false;
                if (++members.back() > maxMembers) break;
            }
        } else if (ch == '{' || ch == '[') {
            if (depth && ++level > kJsonMaxDepth) break;
            members.push_back(0);
            expectKey.push_back(ch == '{');
        } else if (ch == '}' || ch == ']') {
            --level;
            if (!members.empty()) members.pop_back();
            if (!expectKey.empty()) expectKey.pop_back();
        } else if (ch == ',' && !expectKey.empty() && !members.empty() && members.back() > 0) {
            expectKey.back() = true;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

template <class BasicJson>
bool ParseLimited(std::string_view text, BasicJson& out, std::string& error, std::size_t maxMembers) {
    BasicJson root;
    LimitedSax<BasicJson> sax(root, maxMembers);
    const bool ok = BasicJson::sax_parse(text.begin(), text.end(), &sax);
    if (!ok) {
        using Limit = typename LimitedSax<BasicJson>::Limit;
        if (sax.limit_ == Limit::Depth)
            error = WhereLimitPassed(text, true, maxMembers) + ": values nested more than " + std::to_string(kJsonMaxDepth) +
                    " deep";
        else if (sax.limit_ == Limit::Members)
            error = WhereLimitPassed(text, false, maxMembers) + ": an object with more than " + std::to_string(maxMembers) +
                    " members";
        else
            error = sax.error.empty() ? std::string("not valid JSON") : sax.error;
        return false;
    }
    out = std::move(root);
    return true;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Appends a short form of `j` to `out`, stopping at `budget` characters; nesting is cut at a few
// levels, so this never walks a whole untrusted value.
template <class BasicJson>
void AppendExcerpt(const BasicJson& j, std::string& out, std::size_t budget, int levels) {
    if (out.size() >= budget) return;
    if (j.is_array() || j.is_object()) {
        const bool obj = j.is_object();
        if (j.empty()) {
            out += obj ? "{}" : "[]";
            return;
        }
        if (levels <= 0) {
            out += obj ? "{...}" : "[...]";
            return;
        }
        out += obj ? '{' : '[';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() >= budget) break;
            if (!first) out += ", ";
            first = false;
            if (obj) {
                out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                out += ": ";
            }
            AppendExcerpt(*it, out, budget, levels - 1);
        }
        out += obj ? '}' : ']';
        return;
    }
    if (j.is_string() && j.template get_ref<const std::string&>().size() > budget) {
        const std::string cut = j.template get_ref<const std::string&>().substr(0, budget);
        out += BasicJson(cut).dump(-1, ' ', false, BasicJson::error_handler_t::replace);
        return;
    }
    out += j.dump(-1, ' ', false, BasicJson::error_handler_t::replace);
}

}  // namespace

bool ParseJson(std::string_view text, ordered_json& out, std::string& error) {
    return ParseLimited(text, out, error, kJsonMaxMembers);
}
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, std::size_t maxMembers) {
    return ParseLimited(text, out, error, maxMembers);
}

std::string JsonExcerpt(const ordered_json& j, std::size_t maxLength) {
    std::string out;
    AppendExcerpt(j, out, maxLength, 3);
    if (out.size() > maxLength) {
        out.resize(maxLength);
        out += "...";
    }
    return out;
}
std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxLength) {
    std::string out;
    AppendExcerpt(j, out, maxLength, 3);
    if (out.size() > maxLength) {
        out.resize(maxLength);
        out += "...";
    }
    return out;
}

double ShortestDoubleForFloat(float f) {
    const double d = f;
    if (!std::isfinite(f) || f == 0.0f) return d;
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(d))));
    // Powers of ten up to 1e22 are exact doubles, so each candidate is the double nearest to a
    // decimal of `digits` significant digits; the first that reads back as `f` is the shortest.
    for (int digits = 1; digits <= 10; ++digits) {
        const int shift = digits - 1 - e;
        double r;
        if (shift >= 0) {
            if (shift > 22) break;
            r = std::nearbyint(d * kPow10[shift]) / kPow10[shift];
        } else {
            if (-shift > 22) break;
            r = std::nearbyint(d / kPow10[-shift]) * kPow10[-shift];
        }
        if (static_cast<float>(r) == f) return r;
    }
    return d;
}

namespace json_detail {

bool ReadFloats(const ordered_json& j, float* out, std::size_t minCount, std::size_t maxCount, JsonReadContext& ctx,
                const char* expected) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Error(std::string("expected ") + expected + ", found " + JsonExcerpt(j));
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !FitsFloat<float>(j[i])) {
            ctx.Error(std::string("expected ") + expected + ", found " + JsonExcerpt(j));
            return false;
        }
    }
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

bool ReadHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char ch = text[i];
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    if (text.size() == 7) v = (v << 8) | 0xFF;
    out = Color::FromBytes(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
    return true;
}

}  // namespace json_detail

}  // namespace dressup
