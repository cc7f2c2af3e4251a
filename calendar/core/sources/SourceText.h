#pragma once

// Text from a source made fit for a still's name and the window: HTML reduced to its text,
// entities turned into characters, and whatever a name cannot carry replaced.

#include <cstddef>
#include <string>
#include <string_view>

// The text of an HTML fragment: tags and comments removed (a line-breaking tag leaves a space),
// script and style contents dropped, entities decoded. Text without tags passes through with
// its entities decoded.
std::string HtmlToText(std::string_view html);

// Named entities (the common HTML set), decimal and hexadecimal character references as UTF-8;
// an unknown or broken reference stays as written, a reference to no character becomes U+FFFD.
std::string DecodeHtmlEntities(std::string_view text);

// One line fit for a still name's text field: invalid UTF-8 as U+FFFD; control characters,
// line and paragraph separators and tabs as spaces; text-direction embeddings, overrides and
// isolates removed; the field separator '^' as U+02C6 (ˆ); the five letters a name stores in
// place of other characters (Ç é â à å) in their decomposed form, which looks the same;
// runs of spaces as one; no space at either end.
std::string CleanLine(std::string_view utf8);

// At most maxCharacters characters (code points) of the text, cut at a space where one is near
// the end, with "…" at the end when anything was cut.
std::string CutToCharacters(std::string_view utf8, std::size_t maxCharacters);

// The bytes the text takes in a still name, where '\', '/', ':' and '?' take two.
std::size_t StoredNameBytes(std::string_view utf8);

// The longest start of the text, cut like CutToCharacters, that takes at most maxBytes in a
// still name.
std::string CutToStoredBytes(std::string_view utf8, std::size_t maxBytes);

// The letters A to Z, whatever the C locale says of other bytes.
bool IsAsciiLetter(char c);
bool IsAsciiLetterOrDigit(char c);
// The text with the letters A to Z as a to z and every other byte kept.
std::string LowerAscii(std::string_view text);

// HtmlToText, CleanLine and CutToCharacters: a source's field as the still and the window take it.
std::string CleanSourceField(std::string_view html, std::size_t maxCharacters);
