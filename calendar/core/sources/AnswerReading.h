#pragma once

// What the three answer parsers share: member look-ups that report a missing field or a wrong
// type as an AnswerProblem, and the checks on addresses that come from the net.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/core/sources/PictureOffer.h"
#include "platform/base/CalendarDateTime.h"

namespace answer_reading {

// Thrown inside a parser and turned into a NoPicture at its edge.
struct AnswerProblem {
    NoPicture::Kind kind;
    std::string reason;
};

[[noreturn]] void Fail(std::string reason);
[[noreturn]] void NoneThatDay(std::string reason);

// The JSON of the body, or a failure: an error status without JSON, or a body that is not JSON.
nlohmann::json ParseBody(int httpStatus, std::string_view body);
bool IsSuccess(int httpStatus);
[[noreturn]] void FailWithStatus(int httpStatus);

// The member, or nullptr when the value is no object or lacks it (a JSON null counts as absent).
const nlohmann::json* Member(const nlohmann::json& object, const char* key);
const nlohmann::json& RequiredObject(const nlohmann::json& object, const char* key);
const nlohmann::json& RequiredArray(const nlohmann::json& object, const char* key);
std::string RequiredText(const nlohmann::json& object, const char* key);
std::optional<std::string> OptionalText(const nlohmann::json& object, const char* key);

// An absolute http or https address made of the reference: taken as it is when absolute,
// "//host/..." with the base's scheme, "/path" at the base's host, anything else below the base
// taken as a folder. Nothing for another scheme, blanks, control characters or no host.
std::optional<std::string> WebAddress(std::string_view reference, std::string_view base);

// The source's own page when it is a web address, else the fallback.
std::string LinkOrFallback(const std::optional<std::string>& link, const std::string& fallback);

// A date of the form "YYYY-MM-DD" or "YYYYMMDD"; nothing for anything else or no real day.
std::optional<CalendarDateTime> ParseDay(std::string_view text);

// The parser run with its problems turned into NoPicture, and anything else that escapes it
// (a JSON type error) into a failure that names the source.
template <typename Parse>
SourceAnswer Answer(Parse&& parse)
{
    try {
        return parse();
    } catch (const AnswerProblem& problem) {
        return NoPicture{problem.kind, problem.reason};
    } catch (const nlohmann::json::exception&) {
        return NoPicture{NoPicture::Kind::SourceFailed, "the answer has an unexpected form"};
    }
}

}  // namespace answer_reading
