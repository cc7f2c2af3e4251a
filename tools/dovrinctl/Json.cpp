#include "tools/dovrinctl/Json.h"

#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/base/Cp1252.h"

namespace {

// A data file's JSON nests four deep; far more is no input of ours, and each level costs memory.
constexpr int kMaxDepth = 200;
// Messages quote the input, which in hostile input may go on for pages.
constexpr std::size_t kLongestMessage = 240;

std::string Shortened(std::string_view text)
{
    if (text.size() <= kLongestMessage) return std::string(text);
    std::size_t cut = kLongestMessage;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

// The library's message without its "[json.exception.parse_error.101] " prefix. It is one line:
// the library writes control characters of the input as <U+000A>.
std::string Reason(const Json::exception& error)
{
    std::string_view text = error.what();
    if (const std::size_t end = text.find("] "); text.starts_with("[json.exception.") &&
                                                  end != std::string_view::npos) {
        text.remove_prefix(end + 2);
    }
    return Shortened(text);
}

void ReadStringsAsUtf8(Json& value)
{
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        text = BytesToUtf8(text);
    } else if (value.is_structured()) {
        for (Json& item : value) ReadStringsAsUtf8(item);
    }
}

[[noreturn]] void Fail(std::string_view what, std::string_view must)
{
    throw JsonError(std::string(what) + " must be " + std::string(must));
}

}  // namespace

Json ParseJson(std::string_view text)
{
    // The member names of each object still open: a name given twice would leave one of the
    // two values unread without a word.
    std::vector<std::unordered_set<std::string>> openObjects;
    const Json::parser_callback_t check = [&openObjects](int depth, Json::parse_event_t event,
                                                         Json& parsed) {
        using Event = Json::parse_event_t;
        if (depth >= kMaxDepth && (event == Event::object_start || event == Event::array_start)) {
            throw JsonError("bad JSON: nested deeper than " + std::to_string(kMaxDepth) +
                            " levels");
        }
        if (event == Event::object_start) {
            openObjects.emplace_back();
        } else if (event == Event::object_end) {
            openObjects.pop_back();
        } else if (event == Event::key &&
                   !openObjects.back().insert(parsed.get<std::string>()).second) {
            // Quoted as JSON, so that a line break in the name stays on the one line.
            throw JsonError("bad JSON: the member " + Shortened(parsed.dump()) +
                            " is given twice");
        }
        return true;
    };
    try {
        return Json::parse(text, check);
    } catch (const Json::exception& error) {
        throw JsonError("bad JSON: " + Reason(error));
    }
}

std::string DumpJson(Json value)
{
    ReadStringsAsUtf8(value);
    return value.dump();
}

void RequireJsonObject(const Json& value, std::string_view what)
{
    if (!value.is_object()) Fail(what, "an object");
}

const Json::array_t& JsonArray(const Json& value, std::string_view what)
{
    if (!value.is_array()) Fail(what, "an array");
    return value.get_ref<const Json::array_t&>();
}

const std::string& JsonString(const Json& value, std::string_view what)
{
    if (!value.is_string()) Fail(what, "a string");
    return value.get_ref<const std::string&>();
}

double JsonNumber(const Json& value, std::string_view what)
{
    // The reader turns away numbers beyond a double's range, so what is here is finite.
    if (!value.is_number()) Fail(what, "a number");
    return value.get<double>();
}

std::int64_t JsonInteger(const Json& value, std::string_view what, std::int64_t min,
                         std::int64_t max)
{
    // A whole number may come written as 2.0 or 1e3 too: the value counts, not its form.
    std::optional<std::int64_t> whole;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (max >= 0 && number <= static_cast<std::uint64_t>(max)) {
            whole = static_cast<std::int64_t>(number);
        }
    } else if (value.is_number_integer()) {
        whole = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::nearbyint(number) == number && number >= -0x1p63 && number < 0x1p63) {
            whole = static_cast<std::int64_t>(number);
        }
    }
    if (!whole || *whole < min || *whole > max) {
        Fail(what, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return *whole;
}

const Json* FindJsonMember(const Json& object, std::string_view key)
{
    if (!object.is_object()) return nullptr;
    const auto member = object.find(key);
    return member == object.end() ? nullptr : &*member;
}
