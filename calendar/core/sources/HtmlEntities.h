#pragma once

#include <optional>
#include <string_view>

// The character a named HTML reference stands for ("amp" gives '&'), case-sensitive.
std::optional<char32_t> NamedEntityCodePoint(std::string_view name);
