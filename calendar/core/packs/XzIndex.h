#pragma once

// What an .xz file says of itself at its end: the index of every stream records how many bytes
// it decompresses to. Reading it costs a few small reads instead of a full decompression, so an
// archive pack compressed with xz can be sized without being read twice.

#include <cstdint>
#include <optional>
#include <string>

// The uncompressed size that the .xz file at path declares; nothing when the file is not an .xz
// file or its end cannot be read. The index is the file's own word: whoever relies on it must
// still stop where the data goes on beyond it.
std::optional<std::uint64_t> XzDeclaredSize(const std::string& path);
