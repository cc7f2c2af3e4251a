/*
 * Converts between plain text and a quoted GVariant string literal. Writing uses single quotes and
 * escapes only backslash and quote; reading takes either quote and more escapes, and gives nothing
 * for text that is not exactly one well-formed string.
 */
#include "platform/desktop/GVariantText.h"

#include <algorithm>

namespace {

// The character of a one-letter escape; nothing when the letter makes none.
std::optional<char16_t> SimpleEscape(QChar letter)
{
    switch (letter.unicode()) {
    case u'\\': return u'\\';
    case u'\'': return u'\'';
    case u'"': return u'"';
    case u'a': return u'\a';
    case u'b': return u'\b';
    case u'f': return u'\f';
    case u'n': return u'\n';
    case u'r': return u'\r';
    case u't': return u'\t';
    case u'v': return u'\v';
    default: return std::nullopt;
    }
}

}  // namespace

QString GVariantString(const QString& text)
{
    QString escaped = text;
    // Backslashes go first; otherwise those added before quotes would be doubled too.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

std::optional<QString> ParseGVariantString(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 2) return std::nullopt;
    const QChar quote = text.front();
    if ((quote != u'\'' && quote != u'"') || text.back() != quote) return std::nullopt;
    const QStringView inner = text.mid(1, text.size() - 2);
    QString value;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        // A bare quote inside means the string ended early, as in 'a', 'b'.
        if (c == quote) return std::nullopt;
        if (c != u'\\') {
            value += c;
            continue;
        }
        // The final quote was itself escaped, so the string is never closed.
        if (++i == inner.size()) return std::nullopt;
        if (const std::optional<char16_t> simple = SimpleEscape(inner[i])) {
            value += QChar(*simple);
            continue;
        }
        // \uXXXX and \UXXXXXXXX: a code point in hexadecimal.
        const qsizetype digits = inner[i] == u'u' ? 4 : inner[i] == u'U' ? 8 : 0;
        // Near the end mid() returns fewer characters, which the size check below catches.
        const QStringView hex = inner.mid(i + 1, digits);
        const bool allHex = std::all_of(hex.begin(), hex.end(), [](QChar digit) {
            return digit.isDigit() || (digit.toLower() >= u'a' && digit.toLower() <= u'f');
        });
        const char32_t point = hex.toUInt(nullptr, 16);
        // Zero digits means an unknown escape letter. Eight digits can exceed the last Unicode
        // code point, 0x10FFFF.
        if (digits == 0 || hex.size() != digits || !allHex || point > 0x10FFFF) return std::nullopt;
        value += QString::fromUcs4(&point, 1);
        i += digits;
    }
    return value;
}
