#pragma once

// The one comparison "without regard to letter case" of the telephone book and the notes: the
// order of both lists, the duplicate test of the notes and the letter buttons. It is Qt's
// QString::compare(..., Qt::CaseInsensitive) (Unicode case folding) on the UTF-8 texts.

#include <string_view>

// Below, at or above zero as a is ordered before, together with or after b.
int CompareWithoutCase(std::string_view a, std::string_view b);

// True when the first character of the text, in upper case, is the letter ('A'..'Z').
bool StartsWithLetter(std::string_view text, char letter);
