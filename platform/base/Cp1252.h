#pragma once

// Windows-1252 <-> UTF-8. Names on disk and strings in the data file are bytes; inside the
// programs text is UTF-8.

#include <optional>
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);

// Every byte becomes its Windows-1252 character; the five unassigned bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control characters of the same value, so nothing is lost.
std::string Cp1252ToUtf8(std::string_view bytes);

// The Windows-1252 bytes of a UTF-8 text, or nothing when a character has no such byte
// (or the text is not valid UTF-8).
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Bytes from outside (file names, text files): UTF-8 when valid, else Windows-1252.
std::string BytesToUtf8(std::string_view bytes);

// One Unicode code point as UTF-8.
std::string CodePointToUtf8(char32_t codePoint);

// The code points of valid UTF-8; nothing when invalid.
std::optional<std::u32string> Utf8ToCodePoints(std::string_view utf8);
