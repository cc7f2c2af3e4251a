#pragma once

// dovrinctl's JSON: nlohmann's value with objects in the order they are built, read with limits
// that keep hostile input from costing more than it says, written on one line.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One JSON value and nothing after it; throws JsonError for anything else, a number no double
// holds, or arrays and objects nested deeper than any of dovrinctl's inputs.
Json ParseJson(std::string_view text);

// Compact, on one line. Strings that are not UTF-8 (names on disk are bytes) are read as
// Windows-1252 first, as the calendar reads them.
std::string DumpJson(Json value);

// Typed access; a value of another type throws JsonError naming `what`.
void RequireJsonObject(const Json& value, std::string_view what);
const Json::array_t& JsonArray(const Json& value, std::string_view what);
const std::string& JsonString(const Json& value, std::string_view what);
double JsonNumber(const Json& value, std::string_view what);
std::int64_t JsonInteger(const Json& value, std::string_view what, std::int64_t min,
                         std::int64_t max);

// The member of an object, or nullptr when it has none (or the value is no object).
const Json* FindJsonMember(const Json& object, std::string_view key);
