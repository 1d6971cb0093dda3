// JSON reading and messages. Sections, in order:
//   JsonReadContext and type names
//   LimitedSax, ParseLimited: the library's parser with depth and size limits, no exceptions
//   Salvager, ParseSalvaging: a second reading of a refused data file that drops damaged values
//   excerpts, ShortestDoubleForFloat, the engine value types' short forms
#include "platform/data/Json.h"

#include <cmath>
#include <iterator>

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

// "null", "object", "array", "string", "boolean", "number", "binary" or "discarded".
std::string JsonTypeName(const ordered_json& j) { return j.type_name(); }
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
bool ParseLimited(std::string_view text, BasicJson& out, std::string& error, std::size_t maxMembers,
                  bool* tooManyMembers = nullptr) {
    BasicJson root;
    LimitedSax<BasicJson> sax(root, maxMembers);
    const bool ok = BasicJson::sax_parse(text.begin(), text.end(), &sax);
    if (!ok) {
        using Limit = typename LimitedSax<BasicJson>::Limit;
        if (tooManyMembers) *tooManyMembers = sax.limit_ == Limit::Members;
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

// The second reading of a data file that ParseLimited refused: a value that is damaged in
// itself is skipped to its end (its extent is still plain: a text ends at its closing quote, a
// word or number at the next delimiter, a container at its matching bracket) and dropped, the
// rest is built as the library builds it. Anything else wrong is a broken structure.
template <class BasicJson>
class Salvager {
public:
    Salvager(std::string_view text, std::size_t maxMembers, std::vector<JsonReadIssue>& damaged)
        : text_(text), maxMembers_(maxMembers), damaged_(damaged) {}

    bool Run(BasicJson& out) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark, as the library allows
        SkipSpace();
        if (Value(out, 1) != R::Ok) return false;
        SkipSpace();
        return pos_ == text_.size();
    }

private:
    enum class R { Ok, Damaged, Broken };

    bool AtEnd() const { return pos_ >= text_.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(text_[pos_]); }
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
    }
    bool Take(char c) {
        SkipSpace();
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // Cut after a few parts: the path of a value 500 deep is not a log line.
    std::string Path() const {
        constexpr std::size_t kParts = 6;
        std::string out;
        for (std::size_t i = 0; i < path_.size() && i < kParts; ++i)
            out += (out.empty() || path_[i][0] == '[') ? path_[i] : "." + path_[i];
        if (path_.size() > kParts) out += "...";
        return out;
    }
    R Damage(std::string reason) {
        damaged_.push_back({Path(), std::move(reason), false});
        return R::Damaged;
    }

    R Value(BasicJson& out, std::size_t depth) {
        SkipSpace();
        if (AtEnd()) return R::Broken;
        const char c = text_[pos_];
        if (c == '{' || c == '[') {
            if (depth > kJsonMaxDepth)
                return SkipContainer() ? Damage("values nested more than " + std::to_string(kJsonMaxDepth) + " deep")
                                       : R::Broken;
            return c == '{' ? Object(out, depth) : Array(out, depth);
        }
        if (c == '"') {
            std::string s, problem;
            if (!String(s, problem)) return R::Broken;
            if (!problem.empty()) return Damage(problem);
            out = std::move(s);
            return R::Ok;
        }
        return Word(out);
    }

    R Object(BasicJson& out, std::size_t depth) {
        ++pos_;
        out = BasicJson::object();
        std::size_t members = 0;
        if (Take('}')) return R::Ok;
        do {
            SkipSpace();
            if (AtEnd() || text_[pos_] != '"') return R::Broken;
            std::string key, problem;
            if (!String(key, problem) || !Take(':')) return R::Broken;
            // A long name is cut for the path: the path goes into a log line.
            path_.push_back(problem.empty() ? Excerpt(key) : std::string("(a damaged name)"));
            BasicJson child;
            const R r = Value(child, depth + 1);
            if (r == R::Ok && !problem.empty()) Damage("a damaged member name (" + problem + ")");
            path_.pop_back();
            if (r == R::Broken) return R::Broken;
            if (r == R::Ok && problem.empty()) {
                if (++members > maxMembers_) return R::Broken;
                out[key] = std::move(child);  // a repeated name: the last one counts, as in the library
            }
        } while (Take(','));
        return Take('}') ? R::Ok : R::Broken;
    }

    R Array(BasicJson& out, std::size_t depth) {
        ++pos_;
        out = BasicJson::array();
        if (Take(']')) return R::Ok;
        do {
            path_.push_back("[" + std::to_string(out.size()) + "]");
            BasicJson child;
            const R r = Value(child, depth + 1);
            path_.pop_back();
            if (r == R::Broken) return R::Broken;
            // Null in its place, so that later elements keep their index.
            out.push_back(r == R::Ok ? std::move(child) : BasicJson());
        } while (Take(','));
        return Take(']') ? R::Ok : R::Broken;
    }

    static std::string Excerpt(const std::string& s) {
        constexpr std::size_t kMax = 60;
        return s.size() <= kMax ? s : s.substr(0, kMax) + "...";
    }

    // The text up to its closing quote; `problem` names the first damage found ("" for none).
    // False when the text never ends.
    bool String(std::string& out, std::string& problem) {
        ++pos_;
        auto damage = [&](const char* what) {
            if (problem.empty()) problem = what;
        };
        while (!AtEnd()) {
            const unsigned char c = Peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                if (++pos_ >= text_.size()) return false;
                const char e = text_[pos_++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        long u = Hex4();
                        if (u < 0) {
                            damage("a text with a broken \\u escape");
                            break;
                        }
                        if (u >= 0xD800 && u <= 0xDBFF) {
                            long low = -1;
                            if (pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
                                pos_ += 2;
                                low = Hex4();
                            }
                            if (low < 0xDC00 || low > 0xDFFF) {
                                damage("a text with a lone surrogate");
                                break;
                            }
                            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                        } else if (u >= 0xDC00 && u <= 0xDFFF) {
                            damage("a text with a lone surrogate");
                            break;
                        }
                        AppendUtf8(out, static_cast<std::uint32_t>(u));
                        break;
                    }
                    default: damage("a text with an unknown escape");
                }
                continue;
            }
            if (c < 0x20) {
                damage("a text with a raw control character");
                ++pos_;
                continue;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            const std::size_t n = Utf8Length(pos_);
            if (n == 0) {
                damage("a text that is not valid UTF-8");
                ++pos_;
                continue;
            }
            out.append(text_.substr(pos_, n));
            pos_ += n;
        }
        return false;
    }

    // Four hex digits after "\u"; -1 (having consumed what was there) when they are not.
    long Hex4() {
        long v = 0;
        for (int i = 0; i < 4; ++i) {
            if (AtEnd()) return -1;
            const char h = text_[pos_];
            int d;
            if (h >= '0' && h <= '9') d = h - '0';
            else if (h >= 'a' && h <= 'f') d = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') d = h - 'A' + 10;
            else return -1;
            ++pos_;
            v = v * 16 + d;
        }
        return v;
    }

    static void AppendUtf8(std::string& out, std::uint32_t u) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }

    // The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates,
    // nothing past U+10FFFF); 0 when there is none.
    std::size_t Utf8Length(std::size_t at) const {
        auto byte = [&](std::size_t i) -> unsigned { return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0u; };
        const unsigned b0 = byte(at);
        auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            const unsigned b = byte(i);
            return b >= lo && b <= hi;
        };
        if (b0 >= 0xC2 && b0 <= 0xDF) return cont(at + 1) ? 2 : 0;
        if (b0 == 0xE0) return cont(at + 1, 0xA0) && cont(at + 2) ? 3 : 0;
        if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) return cont(at + 1) && cont(at + 2) ? 3 : 0;
        if (b0 == 0xED) return cont(at + 1, 0x80, 0x9F) && cont(at + 2) ? 3 : 0;
        if (b0 == 0xF0) return cont(at + 1, 0x90) && cont(at + 2) && cont(at + 3) ? 4 : 0;
        if (b0 >= 0xF1 && b0 <= 0xF3) return cont(at + 1) && cont(at + 2) && cont(at + 3) ? 4 : 0;
        if (b0 == 0xF4) return cont(at + 1, 0x80, 0x8F) && cont(at + 2) && cont(at + 3) ? 4 : 0;
        return 0;
    }

    // A literal or a number, up to the next delimiter.
    R Word(BasicJson& out) {
        const std::size_t start = pos_;
        while (!AtEnd()) {
            const char c = text_[pos_];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
                  c == '.' || c == '_'))
                break;
            ++pos_;
        }
        if (pos_ == start) return R::Broken;
        const std::string word(text_.substr(start, pos_ - start));
        if (word == "true" || word == "false" || word == "null" || IsNumber(word)) {
            // The library reads the number, so its kind (integer, unsigned, float) is the same as
            // in a clean file; only a number beyond a double fails here.
            BasicJson v = BasicJson::parse(word, nullptr, false);
            if (v.is_discarded()) return Damage("the number " + Excerpt(word) + ", beyond what a number can hold");
            out = std::move(v);
            return R::Ok;
        }
        return Damage(Excerpt(word) + ", which is not a JSON value");
    }

    static bool IsNumber(const std::string& w) {
        std::size_t i = 0;
        auto digits = [&] {
            const std::size_t from = i;
            while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
            return i > from;
        };
        if (i < w.size() && w[i] == '-') ++i;
        if (i < w.size() && w[i] == '0') ++i;
        else if (!digits()) return false;
        if (i < w.size() && w[i] == '.') {
            ++i;
            if (!digits()) return false;
        }
        if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
            ++i;
            if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return i == w.size();
    }

    // Past the container at pos_ without building it; false when it never closes.
    bool SkipContainer() {
        std::size_t level = 0;
        while (!AtEnd()) {
            const char c = text_[pos_++];
            if (c == '"') {
                while (!AtEnd() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
                if (AtEnd()) return false;
                ++pos_;
            } else if (c == '{' || c == '[') {
                ++level;
            } else if (c == '}' || c == ']') {
                if (--level == 0) return true;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t maxMembers_;
    std::vector<JsonReadIssue>& damaged_;
    std::vector<std::string> path_;
};

template <class BasicJson>
bool ParseSalvaging(std::string_view text, BasicJson& out, std::string& error, std::vector<JsonReadIssue>& damaged,
                    std::size_t maxMembers) {
    bool tooManyMembers = false;
    if (ParseLimited(text, out, error, maxMembers, &tooManyMembers)) return true;
    if (tooManyMembers) return false;
    BasicJson root;
    std::vector<JsonReadIssue> found;
    Salvager<BasicJson> salvager(text, maxMembers, found);
    if (!salvager.Run(root) || found.empty()) return false;  // the library's error says where
    error.clear();
    out = std::move(root);
    damaged.insert(damaged.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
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

bool ParseJsonSalvaging(std::string_view text, ordered_json& out, std::string& error,
                        std::vector<JsonReadIssue>& damaged) {
    return ParseSalvaging(text, out, error, damaged, kJsonMaxMembers);
}
bool ParseJsonSalvaging(std::string_view text, nlohmann::json& out, std::string& error,
                        std::vector<JsonReadIssue>& damaged, std::size_t maxMembers) {
    return ParseSalvaging(text, out, error, damaged, maxMembers);
}

namespace {
template <class BasicJson> std::string Excerpt(const BasicJson& j, std::size_t maxLength) {
    std::string out;
    AppendExcerpt(j, out, maxLength, 3);
    if (out.size() > maxLength) {
        out.resize(maxLength);
        out += "...";
    }
    return out;
}
}  // namespace

std::string JsonExcerpt(const ordered_json& j, std::size_t maxLength) { return Excerpt(j, maxLength); }
std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxLength) { return Excerpt(j, maxLength); }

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
