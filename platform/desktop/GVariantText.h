#pragma once

// Strings in GVariant's text form, which gsettings reads and prints: 'text' (or "text" when it
// holds a single quote), with backslash escapes.

#include <QString>
#include <QStringView>
#include <optional>

// In single quotes, with '\' and '\'' escaped, so any path stays one string value.
QString GVariantString(const QString& text);

// The string of a line gsettings prints for a string key; nothing when it is not one string.
std::optional<QString> ParseGVariantString(QStringView text);
