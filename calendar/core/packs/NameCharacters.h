#pragma once

// The characters that a name from a pack may not hold, for the install and the summary alike:
// the C0 and C1 controls and DEL (a line feed breaks the picture box and the summary, an escape
// steers a terminal that lists the folder), and the marks that turn the direction of text and
// the line and paragraph separators (which make a name show as another name).
inline bool IsControlOrDirectionCharacter(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) ||
           character == 0x061C || character == 0x200E || character == 0x200F ||
           character == 0x2028 || character == 0x2029 ||
           (character >= 0x202A && character <= 0x202E) ||
           (character >= 0x2066 && character <= 0x2069);
}
