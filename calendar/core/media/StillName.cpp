#include "calendar/core/media/StillName.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "calendar/core/media/AllocationKind.h"
#include "platform/base/Cp1252.h"
#include "platform/base/NumberParsing.h"
#include "platform/base/SecondsTime.h"

namespace {

// A character of the text and the character that stands for it in a name, both UTF-8. Every
// stored character is a two-byte sequence led by 0xC3.
struct Substitution {
    std::string_view text;
    std::string_view stored;
};
constexpr Substitution kSubstitutions[] = {{"\\", "\xC3\x87"},
                                           {"/", "\xC3\xA9"},
                                           {":", "\xC3\xA2"},
                                           {"\xC2\xA9", "\xC3\xA0"},
                                           {"?", "\xC3\xA5"}};

// In place: every stored character is two bytes and stands for one or two, so the text only
// shrinks.
void RestoreSubstitutedCharacters(std::string& utf8)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\xC3' && i + 1 < utf8.size()) {
            const char second = utf8[i + 1];
            const auto* match = std::find_if(
                std::begin(kSubstitutions), std::end(kSubstitutions),
                [second](const Substitution& s) { return s.stored[1] == second; });
            if (match != std::end(kSubstitutions)) {
                for (const char byte : match->text) utf8[out++] = byte;
                ++i;
                continue;
            }
        }
        utf8[out++] = utf8[i];
    }
    utf8.resize(out);
}

std::string SubstituteForStorage(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto* match = std::find_if(
            std::begin(kSubstitutions), std::end(kSubstitutions),
            [&](const Substitution& s) { return utf8.substr(i).starts_with(s.text); });
        if (match != std::end(kSubstitutions)) {
            out += match->stored;
            i += match->text.size() - 1;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// Walks the fields of a decoded name. Every read stops at the end of the text, so a name that
// ends inside a field gives that field and all later ones empty.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // The text up to the next of the stop characters or the end; the stop is not consumed.
    std::string_view UpTo(std::string_view stops)
    {
        const std::size_t stop = std::min(text_.find_first_of(stops, pos_), text_.size());
        const std::string_view field = text_.substr(pos_, stop - pos_);
        pos_ = stop;
        return field;
    }

    bool Skip(char separator)
    {
        if (pos_ >= text_.size() || text_[pos_] != separator) return false;
        ++pos_;
        return true;
    }

    // One character: a single byte of the name as it was stored, which after reading is one
    // UTF-8 sequence. Empty at the end.
    std::string_view Character()
    {
        if (pos_ >= text_.size()) return {};
        const auto lead = static_cast<unsigned char>(text_[pos_]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view character = text_.substr(pos_, length);
        pos_ += character.size();
        return character;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

int DigitValue(std::string_view character)
{
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9'
               ? character[0] - '0'
               : 0;
}

CalendarDateTime DateFromSecondsText(std::string_view text)
{
    return LocalDateTimeFromSeconds(ParseLeadingInteger(text));
}

// Saturates instead of overflowing: a pack may carry any number of digits.
int Milliseconds(std::string_view text, std::string_view unit)
{
    const std::int64_t factor = unit == "1" ? 60000 : 1000;
    const std::int64_t value =
        std::clamp<std::int64_t>(ParseLeadingInteger(text), INT_MIN / factor, INT_MAX / factor);
    return static_cast<int>(value * factor);
}

// Digits after the blanks and the sign that atol skips: the text holds a number.
bool HoldsNumber(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos) return false;
    std::size_t digit = start;
    if (text[digit] == '+' || text[digit] == '-') ++digit;
    return digit < text.size() && text[digit] >= '0' && text[digit] <= '9';
}

// A section cut short (no first delay, no '-' after it, no display time) or one whose display
// time is 0 makes no timer: such a picture would be swapped in and out without a pause.
void ReadTimerSection(FieldReader& reader, StillNameFields& fields)
{
    const std::string_view firstText = reader.UpTo("-");
    if (!reader.Skip('-')) return;
    const std::string_view displayText = reader.UpTo("-");
    reader.Skip('-');
    const std::string_view firstUnit = reader.Character();
    reader.Character();  // the separator between the units is not examined
    const std::string_view displayUnit = reader.Character();
    if (!HoldsNumber(firstText) || !HoldsNumber(displayText)) return;
    const int displayTimeMs = Milliseconds(displayText, displayUnit);
    if (displayTimeMs <= 0) return;
    fields.hasTimer = true;
    fields.firstDelayMs = Milliseconds(firstText, firstUnit);
    fields.displayTimeMs = displayTimeMs;
}

std::optional<std::int64_t> LocalMidnightSeconds(const CalendarDateTime& day)
{
    if (!day.IsValid()) return std::nullopt;
    return SecondsFromLocal(day.Year(), day.Month(), day.Day());
}

std::optional<std::int64_t> LocalSeconds(const CalendarDateTime& moment)
{
    if (!moment.IsValid()) return std::nullopt;
    return SecondsFromLocal(moment.Year(), moment.Month(), moment.Day(), moment.Hour(),
                            moment.Minute(), moment.Second());
}

// "begin" or "begin-end" in seconds of local midnights. A count below 0 would put a '-' into the
// field and be read back as a different period, so such a day writes no date at all.
std::string PeriodText(const CalendarDateTime& beginDay, const CalendarDateTime& endMoment)
{
    const auto begin = LocalMidnightSeconds(beginDay);
    if (!begin || *begin < 0) return {};
    std::string text = std::to_string(*begin);
    const auto endAt = LocalSeconds(endMoment);
    if (endAt && *endAt > *begin) {
        if (const auto end = LocalMidnightSeconds(endMoment)) {
            // Appended piece by piece: g++ 12 at -O3 wrongly reports -Wrestrict inside
            // operator+(const char*, std::string&&).
            text += '-';
            text += std::to_string(*end);
        }
    }
    return text;
}

}  // namespace

StillNameFields DecodeStillName(std::string_view fileNameBytes)
{
    std::string text = BytesToUtf8(fileNameBytes);
    RestoreSubstitutedCharacters(text);
    FieldReader reader(text);
    StillNameFields fields;
    reader.UpTo("^");  // the prefix is not kept
    reader.Skip('^');
    for (std::string* field : {&fields.title, &fields.info, &fields.link}) {
        *field = reader.UpTo("^");
        reader.Skip('^');
    }
    fields.kind = static_cast<AllocationKind>(DigitValue(reader.Character()));
    fields.begin = DateFromSecondsText(reader.UpTo("^-"));
    fields.end = reader.Skip('-') ? DateFromSecondsText(reader.UpTo("^")) : fields.begin;
    reader.Skip('^');
    fields.locked = DigitValue(reader.Character());
    if (reader.Skip('^')) ReadTimerSection(reader, fields);
    return fields;
}

std::string EncodeStillName(const StillNameInput& input)
{
    std::string name = "^" + input.title + "^" + input.info + "^" + input.link + "^" +
                       std::to_string(static_cast<int>(input.kind));
    if (static_cast<int>(input.kind) < static_cast<int>(AllocationKind::None)) {
        name += PeriodText(input.beginDay, input.endMoment);
    }
    name += input.locked ? "^1" : "^0";
    return SubstituteForStorage(name);
}

std::optional<std::string> ClearStillAllocation(std::string_view fileNameBytes)
{
    std::size_t kindStart = 0;
    for (int separators = 0; separators < 4; ++separators) {
        const std::size_t separator = fileNameBytes.find('^', kindStart);
        if (separator == std::string_view::npos) return std::nullopt;
        kindStart = separator + 1;
    }
    if (kindStart == fileNameBytes.size()) return std::nullopt;
    const std::size_t kindEnd = std::min(fileNameBytes.find('^', kindStart), fileNameBytes.size());
    std::string cleared;
    cleared.reserve(fileNameBytes.size() + 1);
    cleared.append(fileNameBytes.substr(0, kindStart));
    cleared += '3';
    cleared.append(fileNameBytes.substr(kindEnd));
    return cleared;
}

namespace {

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// Moves past the digits at pos; true when there was at least one.
bool SkipDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos > start;
}

}  // namespace

bool IsWellFormedStillName(std::string_view name)
{
    constexpr std::size_t kLongestFileName = 255;
    if (name.empty() || name.size() > kLongestFileName || name.front() == '.') return false;
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t pos = 0;
    for (int separators = 0; separators < 4; ++separators) {
        pos = name.find('^', pos);
        if (pos == std::string_view::npos) return false;
        ++pos;
    }
    if (pos >= name.size() || !IsDigit(name[pos++])) return false;
    if (SkipDigits(name, pos) && pos < name.size() && name[pos] == '-') {
        ++pos;
        if (!SkipDigits(name, pos)) return false;
    }
    return pos + 1 < name.size() && name[pos] == '^' && IsDigit(name[pos + 1]);
}
