/*
 * Converts text between Windows-1252 bytes and UTF-8, with single code points as the middle step
 * in both directions. Decoding runs through one strict reader, which moves an index along the
 * bytes and stops at the first malformed sequence. Validation and conversion share that reader, so
 * they accept the same texts. A failed conversion yields nothing rather than a partial text.
 */
#include "platform/base/Cp1252.h"

#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252ByteToCodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char32_t{byte};
}

// Inverse of the table lookup. A code point from 0x80 to 0x9F is not passed through directly: 0x81
// is found in the table and keeps its value, while 0x80 is absent and gives nothing.
std::optional<unsigned char> CodePointToCp1252Byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// Reads the code point at `i` and moves `i` past it; nothing when the bytes there are not UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& i)
{
    // The caller must ensure that `i` is inside the text; on failure `i` stays where it was.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return char32_t{lead};
    }
    if ((lead & 0xE0) == 0xC0) {
        // The lead byte gives the number of continuation bytes and the top bits of the value.
        // `minimum` is the smallest code point that needs this length.
        extra = 1, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07u, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (i + static_cast<std::size_t>(extra) >= utf8.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms (C0 80 would decode to 0, below 0x80), values beyond Unicode and the
    // surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::optional<std::u32string> Utf8ToCodePoints(std::string_view utf8)
{
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto cp = NextCodePoint(utf8, i);
        if (!cp) return std::nullopt;
        out.push_back(*cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        // Most names and texts are plain ASCII: those bytes need no decoding.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
        } else if (!NextCodePoint(bytes, i)) {
            return false;
        }
    }
    return true;
}

std::string CodePointToUtf8(char32_t cp)
{
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Only a starting size: a character such as 0x20AC takes three bytes, and the string then
    // grows.
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        AppendUtf8(out, Cp1252ByteToCodePoint(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8)
{
    const auto codePoints = Utf8ToCodePoints(utf8);
    if (!codePoints) return std::nullopt;
    std::string out;
    out.reserve(codePoints->size());
    for (const char32_t cp : *codePoints) {
        const auto byte = CodePointToCp1252Byte(cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string BytesToUtf8(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}
