#pragma once

// Dovrin.db: the allocation list, the telephone book, the notes, two strings carried along
// unchanged and an optional linked picture, in this order and in the archive layout.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/core/datafile/FileReplace.h"
#include "calendar/core/allocations/AllocationList.h"

struct DataFileContent {
    AllocationList allocations;
    std::vector<std::string> names, numbers;    // telephone book, paired by position
    std::vector<std::string> headers, messages;  // notes, paired by position
    std::string retained1, retained2;            // UTF-8
    std::int32_t linkedPictureSize = -1;         // -1 when there is none
    std::string linkedPictureLink;
    std::vector<std::uint8_t> linkedPictureBytes;  // a whole BMP file when the size is above 0

    // The two retained strings exactly as the file stored them (length prefix included), so
    // that a save writes them back byte for byte while their text is unchanged. Filled by
    // LoadDataFile; empty means "store the text in the usual form".
    std::string retained1Stored, retained2Stored;
};

enum class DataFileLoadResult {
    NoFile,              // there is no file: everything stays empty
    Loaded,              // read whole
    DamagedMovedAside,   // not read whole, and kept aside: every whole item read before stays
    DamagedLeftInPlace,  // not read whole, and the file could not be moved: it stays where it is
    Unreadable,          // the file is there but cannot be opened or read: everything stays empty
};

// The outcome of a load. A file not read whole (see DecodeDataFile) is renamed to
// <path>.damaged (or .damaged.1, ...) before anything can be saved over it: a file that ends
// before what its counts and lengths claim may be cut short, but may as well hold a count or a
// length made larger than its items, with the rest of the items still behind it.
struct DataFileLoad {
    DataFileLoadResult result = DataFileLoadResult::NoFile;
    std::string keptAs;  // where the damaged file now is; empty unless DamagedMovedAside

    // Callers that need only the outcome compare it directly.
    bool operator==(DataFileLoadResult other) const { return result == other; }
};

// Appends what the file holds; a date with an unknown status is read as invalid and the reading
// goes on to the lists (the allocation list first) and sets the retained
// strings and the linked picture. Afterwards names and numbers, headers and messages have
// equal lengths: the shorter list of a pair is filled up with empty strings. A linked picture
// whose bytes the file does not hold in full is absent (size -1).
DataFileLoad LoadDataFile(const std::string& path, DataFileContent& into);

// The bytes of the file for this content. When the linked picture size is above 0 the bytes
// held are stored and the size written is their number.
std::string EncodeDataFile(const DataFileContent& content);

// EndedEarly: the bytes end before what their counts and lengths claim. Damaged: bytes no writer
// makes (more bytes after the last item, or a date status other than 0, 1 or 2 in bytes that
// then end early).
enum class DataFileDecodeResult { Whole, EndedEarly, Damaged };

// Reads file bytes into the content as LoadDataFile does, without touching any file.
DataFileDecodeResult DecodeDataFile(std::string_view bytes, DataFileContent& into);

// Replaces the file with the content as ReplaceFileContents does (through a link into its
// target, never over a file the user may not write). Either the new content is in place, or the
// old file is left byte for byte as it was, nothing else is left behind and the outcome says why
// in words the window can show.
SaveOutcome SaveDataFile(const std::string& path, const DataFileContent& content);
