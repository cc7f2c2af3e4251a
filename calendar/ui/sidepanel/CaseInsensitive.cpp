#include "calendar/ui/sidepanel/CaseInsensitive.h"

#include <QString>
#include <algorithm>

namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int CompareWithoutCase(std::string_view a, std::string_view b)
{
    // Case folding maps A..Z to a..z and leaves every other ASCII character alone, so plain ASCII
    // texts (nearly all names) are compared here without making two QStrings; the result is the
    // one QString::compare gives.
    if (IsAscii(a) && IsAscii(b)) {
        const std::size_t common = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < common; ++i) {
            const char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
            if (x != y) return static_cast<unsigned char>(x) - static_cast<unsigned char>(y);
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    return QString::compare(FromUtf8(a), FromUtf8(b), Qt::CaseInsensitive);
}

bool StartsWithLetter(std::string_view text, char letter)
{
    if (text.empty()) return false;
    const auto first = static_cast<unsigned char>(text.front());
    if (first < 0x80) return FoldAscii(static_cast<char>(first)) == FoldAscii(letter);
    // One character is at most four bytes; a cut one decodes to a replacement character.
    const QString head = FromUtf8(text.substr(0, 4));
    return head.front().toUpper() == QChar::fromLatin1(letter);
}
