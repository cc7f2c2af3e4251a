#include "calendar/core/sources/SourceText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "calendar/core/sources/HtmlEntities.h"
#include "platform/base/Cp1252.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The longest reference body worth reading: "#x" and eight hexadecimal digits, or the longest
// name in the table, with room to spare. Nothing beyond it can close a reference, so the search
// for ';' never runs over the rest of the text.
constexpr std::size_t kLongestReferenceBody = 11;

// The most of a raw field worth cleaning: far more markup than any caption carries, and a bound
// on the work a hostile answer can ask for.
constexpr std::size_t kRawFieldBytes = 64 * 1024;

// One code point of UTF-8 from pos on; an invalid, overlong, surrogate or cut-off sequence
// counts as one byte of U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    }
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return kReplacementCharacter;
        }
        codePoint = (codePoint << 6) | (byte(pos + i) & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return codePoint;
}

// Tags after which text reads as a new line, or a new cell, rather than running on.
bool BreaksText(std::string_view tagName)
{
    static constexpr std::string_view kBreaking[] = {
        "br", "p",  "div", "li", "ul", "ol", "tr", "td", "th",         "table", "h1",
        "h2", "h3", "h4",  "h5", "h6", "dd", "dt", "dl", "blockquote", "hr"};
    return std::find(std::begin(kBreaking), std::end(kBreaking), tagName) != std::end(kBreaking);
}

std::optional<char32_t> NumericReference(std::string_view digits, int base)
{
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    char32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacementCharacter;
    return value;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsBreakingSpace(char32_t c)
{
    return c == ' ' || c == 0xA0 || c == 0x2028 || c == 0x2029 || c == 0x85 || c == 0x3000 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x1680;
}

// Embeddings, overrides and isolates, and the marks that steer the direction of text: a title
// must not turn the rest of the window around.
bool SteersDirection(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C;
}

// A letter that the still name stores for another character, and the same letter decomposed.
struct Decomposition {
    char32_t letter;
    char32_t base, combining;
};
constexpr Decomposition kStoredLetters[] = {{0x00C7, 'C', 0x0327},
                                            {0x00E9, 'e', 0x0301},
                                            {0x00E2, 'a', 0x0302},
                                            {0x00E0, 'a', 0x0300},
                                            {0x00E5, 'a', 0x030A}};

std::size_t CodePointCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) NextCodePoint(utf8, pos);
    return count;
}

}  // namespace

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsAsciiLetterOrDigit(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string HtmlToText(std::string_view html)
{
    const std::string lowerHtml = LowerAscii(html);  // tag names, searched once
    std::string text;
    text.reserve(html.size());
    std::size_t pos = 0;
    while (pos < html.size()) {
        const char c = html[pos];
        const bool opensMarkup =
            c == '<' && pos + 1 < html.size() &&
            (IsAsciiLetter(html[pos + 1]) || html[pos + 1] == '/' || html[pos + 1] == '!');
        if (!opensMarkup) {
            text += c;
            ++pos;
            continue;
        }
        if (html.substr(pos).starts_with("<!--")) {
            const std::size_t end = html.find("-->", pos + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t close = html.find('>', pos);
        if (close == std::string_view::npos) break;  // a tag cut off at the end says nothing
        const bool closing = html[pos + 1] == '/';
        const bool selfClosing = html[close - 1] == '/';
        const std::size_t nameStart = closing ? pos + 2 : pos + 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < close && IsAsciiLetterOrDigit(html[nameEnd])) ++nameEnd;
        const std::string_view name =
            std::string_view(lowerHtml).substr(nameStart, nameEnd - nameStart);
        pos = close + 1;
        if (BreaksText(name)) text += ' ';
        if ((name == "script" || name == "style") && !closing && !selfClosing) {
            const std::size_t end = lowerHtml.find("</" + std::string(name), pos);
            if (end == std::string::npos) break;
            const std::size_t endClose = html.find('>', end);
            pos = endClose == std::string_view::npos ? html.size() : endClose + 1;
        }
    }
    return DecodeHtmlEntities(text);
}

std::string DecodeHtmlEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '&') {
            out += text[pos++];
            continue;
        }
        const std::size_t bodyEnd = text.substr(pos + 1, kLongestReferenceBody + 1).find(';');
        const std::size_t semicolon =
            bodyEnd == std::string_view::npos ? std::string_view::npos : pos + 1 + bodyEnd;
        std::optional<char32_t> codePoint;
        if (semicolon != std::string_view::npos) {
            const std::string_view body = text.substr(pos + 1, semicolon - pos - 1);
            if (body.starts_with("#x") || body.starts_with("#X")) {
                codePoint = NumericReference(body.substr(2), 16);
            } else if (body.starts_with("#")) {
                codePoint = NumericReference(body.substr(1), 10);
            } else {
                codePoint = NamedEntityCodePoint(body);
            }
        }
        if (!codePoint) {
            out += text[pos++];
            continue;
        }
        out += CodePointToUtf8(*codePoint);
        pos = semicolon + 1;
    }
    return out;
}

std::string CleanLine(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    bool pendingSpace = false;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, pos);
        if (IsControl(c) || IsBreakingSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (SteersDirection(c)) continue;
        if (pendingSpace && !out.empty()) out += ' ';
        pendingSpace = false;
        const auto* stored = std::find_if(std::begin(kStoredLetters), std::end(kStoredLetters),
                                          [c](const Decomposition& d) { return d.letter == c; });
        if (stored != std::end(kStoredLetters)) {
            out += CodePointToUtf8(stored->base);
            out += CodePointToUtf8(stored->combining);
        } else if (c == '^') {
            out += CodePointToUtf8(0x02C6);
        } else {
            out += CodePointToUtf8(c);
        }
    }
    return out;
}

std::string CutToCharacters(std::string_view utf8, std::size_t maxCharacters)
{
    if (CodePointCount(utf8) <= maxCharacters) return std::string(utf8);
    if (maxCharacters == 0) return {};
    // Room for the ellipsis; a cut inside a combining sequence only drops its accent.
    std::size_t end = 0;
    for (std::size_t kept = 0; kept + 1 < maxCharacters; ++kept) NextCodePoint(utf8, end);
    std::string_view kept = utf8.substr(0, end);
    // A word cut in two goes back to the space before it, unless that loses a quarter.
    const std::size_t space = kept.rfind(' ');
    if (utf8[end] != ' ' && space != std::string_view::npos && space >= kept.size() * 3 / 4)
        kept = kept.substr(0, space);
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return std::string(kept) + "\xE2\x80\xA6";
}

std::size_t StoredNameBytes(std::string_view utf8)
{
    return utf8.size() +
           static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
               return c == '\\' || c == '/' || c == ':' || c == '?';
           }));
}

std::string CutToStoredBytes(std::string_view utf8, std::size_t maxBytes)
{
    // Every character takes at least one byte.
    std::size_t characters = std::min(CodePointCount(utf8), maxBytes);
    std::string cut = CutToCharacters(utf8, characters);
    while (StoredNameBytes(cut) > maxBytes && characters > 0) {
        cut = CutToCharacters(utf8, --characters);
    }
    return cut;
}

std::string CleanSourceField(std::string_view html, std::size_t maxCharacters)
{
    return CutToCharacters(CleanLine(HtmlToText(html.substr(0, kRawFieldBytes))), maxCharacters);
}
