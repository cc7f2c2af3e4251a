#pragma once

// A small JSON value with a reader and a writer, enough for dovrinctl's input and output.
// Objects keep the order of their members.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    JsonValue() = default;  // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : value_(value) {}
    JsonValue(double value) : value_(value) {}
    JsonValue(int value) : value_(static_cast<double>(value)) {}
    JsonValue(std::int64_t value) : value_(static_cast<double>(value)) {}
    JsonValue(std::string value) : value_(std::move(value)) {}
    JsonValue(const char* value) : value_(std::string(value)) {}
    JsonValue(Array value) : value_(std::move(value)) {}
    JsonValue(Object value) : value_(std::move(value)) {}

    static JsonValue Parse(std::string_view text);  // throws JsonError
    // Compact, on one line. Strings that are not UTF-8 are read as Windows-1252 first.
    std::string Dump() const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsObject() const { return std::holds_alternative<Object>(value_); }

    // Typed access; a value of another type throws JsonError naming what.
    const std::string& AsString(std::string_view what) const;
    const Array& AsArray(std::string_view what) const;
    const Object& AsObject(std::string_view what) const;
    bool AsBool(std::string_view what) const;
    double AsNumber(std::string_view what) const;
    std::int64_t AsInteger(std::string_view what, std::int64_t min, std::int64_t max) const;

    // The member of an object, or nullptr when it has none (or this is no object).
    const JsonValue* Find(std::string_view key) const;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};
