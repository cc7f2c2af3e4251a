#include "tools/dovrinctl/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Cp1252.h"

namespace {

constexpr int kMaxDepth = 200;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonValue Document()
    {
        JsonValue value = Value(0);
        SkipBlanks();
        if (pos_ != text_.size()) Fail("text after the JSON value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw JsonError("bad JSON at offset " + std::to_string(pos_) + ": " + what);
    }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool Take(char c)
    {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Take(c)) Fail(std::string("expected '") + c + "'");
    }

    bool Word(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    JsonValue Value(int depth)
    {
        if (depth > kMaxDepth) Fail("nested too deeply");
        SkipBlanks();
        if (pos_ >= text_.size()) Fail("unexpected end");
        const char c = text_[pos_];
        if (c == '{') return ObjectValue(depth);
        if (c == '[') return ArrayValue(depth);
        if (c == '"') return JsonValue(String());
        if (Word("true")) return JsonValue(true);
        if (Word("false")) return JsonValue(false);
        if (Word("null")) return JsonValue();
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        Fail("unexpected character");
    }

    JsonValue ObjectValue(int depth)
    {
        Expect('{');
        JsonValue::Object members;
        if (Take('}')) return JsonValue(std::move(members));
        do {
            SkipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != '"') Fail("expected a member name");
            std::string key = String();
            Expect(':');
            members.emplace_back(std::move(key), Value(depth + 1));
        } while (Take(','));
        Expect('}');
        return JsonValue(std::move(members));
    }

    JsonValue ArrayValue(int depth)
    {
        Expect('[');
        JsonValue::Array items;
        if (Take(']')) return JsonValue(std::move(items));
        do {
            items.push_back(Value(depth + 1));
        } while (Take(','));
        Expect(']');
        return JsonValue(std::move(items));
    }

    JsonValue Number()
    {
        const std::size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        auto digits = [this] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (!digits()) Fail("bad number");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) Fail("bad number");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digits()) Fail("bad number");
        }
        const std::string number(text_.substr(start, pos_ - start));
        return JsonValue(std::strtod(number.c_str(), nullptr));
    }

    unsigned Hex4()
    {
        if (text_.size() - pos_ < 4) Fail("bad \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else Fail("bad \\u escape");
        }
        return value;
    }

    char32_t Escape()
    {
        if (pos_ >= text_.size()) Fail("unexpected end");
        switch (text_[pos_++]) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'u': break;
        default: Fail("bad escape");
        }
        const unsigned unit = Hex4();
        if (unit >= 0xDC00 && unit <= 0xDFFF) Fail("lone low surrogate");
        if (unit < 0xD800 || unit > 0xDBFF) return unit;
        if (!Word("\\u")) Fail("lone high surrogate");
        const unsigned low = Hex4();
        if (low < 0xDC00 || low > 0xDFFF) Fail("lone high surrogate");
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }

    std::string String()
    {
        ++pos_;  // the opening quote
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) Fail("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c == '\\') {
                out += CodePointToUtf8(Escape());
            } else {
                out += c;
            }
        }
        if (!IsValidUtf8(out)) Fail("string is not UTF-8");
        return out;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

void DumpString(const std::string& raw, std::string& out)
{
    const std::string text = IsValidUtf8(raw) ? raw : Cp1252ToUtf8(raw);
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void DumpNumber(double value, std::string& out)
{
    char buffer[32];
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else if (std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "null");
    }
    out += buffer;
}

}  // namespace

JsonValue JsonValue::Parse(std::string_view text) { return Parser(text).Document(); }

std::string JsonValue::Dump() const
{
    std::string out;
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool value) const { out += value ? "true" : "false"; }
        void operator()(double value) const { DumpNumber(value, out); }
        void operator()(const std::string& value) const { DumpString(value, out); }
        void operator()(const Array& items) const
        {
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out += ',';
                out += items[i].Dump();
            }
            out += ']';
        }
        void operator()(const Object& members) const
        {
            out += '{';
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i > 0) out += ',';
                DumpString(members[i].first, out);
                out += ':';
                out += members[i].second.Dump();
            }
            out += '}';
        }
    };
    std::visit(Visitor{out}, value_);
    return out;
}

const std::string& JsonValue::AsString(std::string_view what) const
{
    if (const auto* value = std::get_if<std::string>(&value_)) return *value;
    throw JsonError(std::string(what) + " must be a string");
}

const JsonValue::Array& JsonValue::AsArray(std::string_view what) const
{
    if (const auto* value = std::get_if<Array>(&value_)) return *value;
    throw JsonError(std::string(what) + " must be an array");
}

const JsonValue::Object& JsonValue::AsObject(std::string_view what) const
{
    if (const auto* value = std::get_if<Object>(&value_)) return *value;
    throw JsonError(std::string(what) + " must be an object");
}

bool JsonValue::AsBool(std::string_view what) const
{
    if (const auto* value = std::get_if<bool>(&value_)) return *value;
    throw JsonError(std::string(what) + " must be true or false");
}

double JsonValue::AsNumber(std::string_view what) const
{
    if (const auto* value = std::get_if<double>(&value_); value != nullptr && std::isfinite(*value)) {
        return *value;
    }
    throw JsonError(std::string(what) + " must be a number");
}

std::int64_t JsonValue::AsInteger(std::string_view what, std::int64_t min, std::int64_t max) const
{
    const auto* value = std::get_if<double>(&value_);
    if (value == nullptr || std::nearbyint(*value) != *value || *value < static_cast<double>(min) ||
        *value > static_cast<double>(max)) {
        throw JsonError(std::string(what) + " must be a whole number from " + std::to_string(min) +
                        " to " + std::to_string(max));
    }
    return static_cast<std::int64_t>(*value);
}

const JsonValue* JsonValue::Find(std::string_view key) const
{
    const auto* members = std::get_if<Object>(&value_);
    if (members == nullptr) return nullptr;
    for (const auto& [name, value] : *members) {
        if (name == key) return &value;
    }
    return nullptr;
}
