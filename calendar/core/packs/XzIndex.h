#pragma once

// What an .xz file says of itself at its end: the index of every stream records how many bytes
// it decompresses to. Reading it costs a few small reads instead of a full decompression, so an
// archive pack compressed with xz can be sized without being read twice.

#include <cstdint>
#include <optional>

// The uncompressed size that the .xz file opened as fd declares; nothing when the file is not a
// plain .xz file or its end cannot be read. Reads at positions of its own (the file offset stays).
// The index is the file's own word: whoever relies on it must still stop where the data goes on
// beyond it.
std::optional<std::uint64_t> XzDeclaredSize(int fd);
