/*
 * Turns a source's reply into checked values: the body into a JSON object, its members into text,
 * objects or lists, and addresses and dates into a normal form. Problems in the reply's fields are
 * thrown as AnswerProblem by Fail and NoneThatDay, which the Answer template catches, so the
 * throwing helpers belong inside a parser run through it. WebAddress and ParseDay return nothing
 * instead, leaving the caller to decide whether that is fatal.
 */
#include "calendar/core/sources/AnswerReading.h"

#include <algorithm>

#include "calendar/core/sources/SourceRequest.h"
#include "calendar/core/sources/SourceText.h"

namespace answer_reading {

void Fail(std::string reason)
{
    throw AnswerProblem{NoPicture::Kind::SourceFailed, std::move(reason)};
}

void NoneThatDay(std::string reason)
{
    throw AnswerProblem{NoPicture::Kind::NoneThatDay, std::move(reason)};
}

bool IsSuccess(int httpStatus) { return httpStatus >= 200 && httpStatus <= 299; }

void FailWithStatus(int httpStatus) { Fail("HTTP status " + std::to_string(httpStatus)); }

nlohmann::json ParseBody(int httpStatus, std::string_view body)
{
    // With exceptions off, bad input gives a discarded value, which is tested below so that an
    // error status can be reported in place of the syntax problem.
    nlohmann::json json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        if (!IsSuccess(httpStatus)) FailWithStatus(httpStatus);
        Fail("the answer is not JSON");
    }
    if (!json.is_object()) {
        if (!IsSuccess(httpStatus)) FailWithStatus(httpStatus);
        Fail("the answer is not a JSON object");
    }
    // An error status with a JSON object still gets here without failing, so the caller can read
    // the error message in it before checking the status.
    return json;
}

const nlohmann::json* Member(const nlohmann::json& object, const char* key)
{
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

const nlohmann::json& RequiredObject(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* member = Member(object, key);
    if (!member) Fail(std::string("the answer has no ") + key);
    if (!member->is_object()) Fail(std::string("the answer's ") + key + " is not an object");
    return *member;
}

const nlohmann::json& RequiredArray(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* member = Member(object, key);
    if (!member) Fail(std::string("the answer has no ") + key);
    if (!member->is_array()) Fail(std::string("the answer's ") + key + " is not a list");
    return *member;
}

std::optional<std::string> OptionalText(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* member = Member(object, key);
    if (!member) return std::nullopt;
    // Absent and null give nothing, but a number or other wrong type fails even for an optional
    // member.
    if (!member->is_string()) Fail(std::string("the answer's ") + key + " is not text");
    return member->get<std::string>();
}

std::string RequiredText(const nlohmann::json& object, const char* key)
{
    auto text = OptionalText(object, key);
    if (!text) Fail(std::string("the answer has no ") + key);
    return std::move(*text);
}

namespace {

// "https" of "https://host/path"; empty when the text does not start with a scheme and "://".
std::string_view SchemeOf(std::string_view address)
{
    const std::size_t colon = address.find("://");
    if (colon == std::string_view::npos || colon == 0) return {};
    const std::string_view scheme = address.substr(0, colon);
    const bool plain = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return IsAsciiLetterOrDigit(c) || c == '+' || c == '-' || c == '.';
    });
    return plain ? scheme : std::string_view{};
}

bool IsWebScheme(std::string_view scheme)
{
    const std::string lower = LowerAscii(scheme);
    return lower == "http" || lower == "https";
}

// "https://host:port" of an absolute address.
std::string_view OriginOf(std::string_view address)
{
    // Needs an address that contains "://"; without it, npos + 3 would wrap round to 2.
    const std::size_t hostStart = address.find("://") + 3;
    const std::size_t pathStart = address.find_first_of("/?#", hostStart);
    return address.substr(0, pathStart == std::string_view::npos ? address.size() : pathStart);
}

bool HasOnlyAddressCharacters(std::string_view address)
{
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

// Bytes outside ASCII and the characters an address may not hold as they are, as %XX: the
// address stays plain ASCII, and a '^' never reaches a still's name.
std::string EscapedAddress(std::string_view address)
{
    // A '%' is not listed, so escapes already in the address are not encoded twice.
    static constexpr std::string_view kUnsafe = "^\"<>`{}|\\";
    std::string out;
    out.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || kUnsafe.find(c) != std::string_view::npos) {
            AppendPercentEncoded(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> WebAddress(std::string_view reference, std::string_view base)
{
    // A colon before the first '/', '?' or '#' ends a scheme ("javascript:", "file:").
    const std::size_t colon = reference.find(':');
    // With none of the three present the search gives npos, and any colon counts; in "a/b:c" the
    // slash at 1 comes before the colon at 3, so it is relative.
    const bool hasScheme =
        colon != std::string_view::npos && colon < reference.find_first_of("/?#");
    std::string absolute;
    if (hasScheme) {
        absolute = reference;
    } else if (reference.starts_with("//")) {
        // A base without a scheme makes this "://host", which SchemeOf reads as empty, and the web
        // check below refuses it.
        absolute = std::string(SchemeOf(base)) + ":" + std::string(reference);
    } else if (SchemeOf(base).empty()) {
        return std::nullopt;
    } else if (reference.starts_with("/")) {
        absolute = std::string(OriginOf(base)) + std::string(reference);
    } else {
        // Trailing slashes go so that a base ending in "/a/" and the reference "b.jpg" join as
        // "/a/b.jpg" with a single slash.
        std::string_view folder = base;
        while (folder.ends_with('/')) folder.remove_suffix(1);
        absolute = std::string(folder) + "/" + std::string(reference);
    }
    const std::string_view scheme = SchemeOf(absolute);
    // The scheme test also guarantees the "://" that OriginOf relies on.
    if (!IsWebScheme(scheme) || !HasOnlyAddressCharacters(absolute)) return std::nullopt;
    const std::string_view origin = OriginOf(absolute);
    // For "https" the limit is 5 + 3 = 8, the length of the scheme and "://" alone.
    if (origin.size() <= scheme.size() + 3) return std::nullopt;  // no host
    // A scheme may be written in any case ("HTTPS:"); the client and every check after this one
    // compare it written small.
    std::string address = EscapedAddress(absolute);
    const std::string lowerScheme = LowerAscii(scheme);
    address.replace(0, lowerScheme.size(), lowerScheme);
    return address;
}

std::string LinkOrFallback(const std::optional<std::string>& link, const std::string& fallback)
{
    if (link && !SchemeOf(*link).empty()) {
        // The empty base plays no part, as the link has its own scheme.
        if (auto address = WebAddress(*link, {})) return *address;
    }
    return fallback;
}

std::optional<CalendarDateTime> ParseDay(std::string_view text)
{
    std::string digits;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        digits = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
                 std::string(text.substr(8, 2));
    } else if (text.size() == 8) {
        digits = text;
    } else {
        return std::nullopt;
    }
    // Must precede std::stoi, which throws on text without digits and would accept a sign or
    // leading blanks.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // For "2026-12-17" the digits are "20261217", cut into 2026, 12 and 17.
    const CalendarDateTime day =
        CalendarDateTime::FromParts(std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)),
                                    std::stoi(digits.substr(6, 2)));
    if (!day.IsValid()) return std::nullopt;
    return day;
}

}  // namespace answer_reading
