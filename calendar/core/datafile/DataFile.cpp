#include "calendar/core/datafile/DataFile.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "calendar/core/datafile/AllocationArchive.h"
#include "calendar/core/datafile/Archive.h"
#include "calendar/core/datafile/FileReplace.h"
#include "platform/base/RegularFile.h"

namespace {

constexpr const char* kDamagedSuffix = ".damaged";

void ReadStringList(ArchiveReader& archive, std::vector<std::string>& list)
{
    // Every string takes at least one byte, so the rest of the file bounds the room a damaged
    // count can claim.
    const std::uint32_t count = archive.ReadCount();
    list.reserve(list.size() + std::min<std::size_t>(count, archive.Remaining()));
    for (std::uint32_t i = 0; i < count; ++i) list.push_back(archive.ReadString());
}

void WriteStringList(ArchiveWriter& archive, const std::vector<std::string>& list)
{
    if (list.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ArchiveFormatError("a list is too long for the data file");
    }
    archive.WriteCount(static_cast<std::uint32_t>(list.size()));
    for (const std::string& text : list) archive.WriteString(text);
}

void ReadRetained(ArchiveReader& archive, std::string& text, std::string& stored)
{
    const std::size_t start = archive.Position();
    text = archive.ReadString();
    stored = archive.StoredSince(start);
}

// The stored form is written back only while it still says the same text.
void WriteRetained(ArchiveWriter& archive, const std::string& text, const std::string& stored)
{
    if (!stored.empty()) {
        try {
            ArchiveReader check(stored);
            if (check.ReadString() == text && check.AtEnd()) {
                archive.WriteStored(stored);
                return;
            }
        } catch (const std::exception&) {
            // Not a stored string after all: the text is written in the usual form.
        }
    }
    archive.WriteString(text);
}

// The size counts only once the bytes it announces were read: part of a picture cannot be
// drawn, so a file that ends before them leaves the picture absent.
void ReadLinkedPicture(ArchiveReader& archive, DataFileContent& into)
{
    const std::int32_t size = archive.ReadInt32();
    into.linkedPictureLink = archive.ReadString();
    if (size > 0) into.linkedPictureBytes = archive.ReadBytes(static_cast<std::size_t>(size));
    into.linkedPictureSize = size;
}

void ReadItems(ArchiveReader& archive, DataFileContent& into)
{
    ReadAllocations(archive, into.allocations);
    ReadStringList(archive, into.names);
    ReadStringList(archive, into.numbers);
    ReadStringList(archive, into.headers);
    ReadStringList(archive, into.messages);
    ReadRetained(archive, into.retained1, into.retained1Stored);
    ReadLinkedPicture(archive, into);
    ReadRetained(archive, into.retained2, into.retained2Stored);
}

// The telephone book and the notes pair their two lists by position.
void EqualizePair(std::vector<std::string>& a, std::vector<std::string>& b)
{
    const std::size_t size = std::max(a.size(), b.size());
    a.resize(size);
    b.resize(size);
}

// About the size of the file: each string's bytes and a prefix, and the fixed-size fields.
std::size_t EstimatedSize(const DataFileContent& content)
{
    constexpr std::size_t kEntryFields = 12 + 12 + 4 + 4;
    constexpr std::size_t kPrefix = 3;
    std::size_t size = 64 + content.retained1.size() + content.retained2.size() +
                       content.linkedPictureLink.size() + content.linkedPictureBytes.size();
    for (const AllocationEntry& entry : content.allocations) {
        size += kEntryFields + kPrefix + entry.title.size();
    }
    for (const auto* list : {&content.names, &content.numbers, &content.headers, &content.messages}) {
        for (const std::string& text : *list) size += kPrefix + text.size();
    }
    return size;
}

}  // namespace

DataFileDecodeResult DecodeDataFile(std::string_view bytes, DataFileContent& into)
{
    into.linkedPictureSize = -1;
    into.linkedPictureBytes.clear();
    ArchiveReader archive(bytes);
    DataFileDecodeResult result = DataFileDecodeResult::Whole;
    try {
        ReadItems(archive, into);
        // No writer puts anything after the last item.
        if (!archive.AtEnd()) result = DataFileDecodeResult::Damaged;
    } catch (const ArchiveEndOfFile&) {
        // An unknown date status alone is read as invalid; together with a file that does not
        // hold what its counts announce, the bytes are no data file as written.
        result = archive.UnknownStatuses() > 0 ? DataFileDecodeResult::Damaged
                                               : DataFileDecodeResult::EndedEarly;
    } catch (const ArchiveFormatError&) {
        result = DataFileDecodeResult::Damaged;
    }
    EqualizePair(into.names, into.numbers);
    EqualizePair(into.headers, into.messages);
    return result;
}

DataFileLoad LoadDataFile(const std::string& path, DataFileContent& into)
{
    into.linkedPictureSize = -1;
    into.linkedPictureBytes.clear();
    std::string bytes;
    // Without blocking: a FIFO in the file's place must not hold the start for ever.
    switch (ReadRegularFile(path, bytes)) {
    case RegularFileRead::Missing: return {DataFileLoadResult::NoFile, {}};
    case RegularFileRead::Failed: return {DataFileLoadResult::Unreadable, {}};
    case RegularFileRead::Read: break;
    }
    if (DecodeDataFile(bytes, into) == DataFileDecodeResult::Whole) {
        return {DataFileLoadResult::Loaded, {}};
    }
    // Kept for whoever wants to look at it, and out of the way of the next save, which writes
    // only what was read.
    std::optional<std::string> keptAs = MoveAside(path, kDamagedSuffix);
    if (!keptAs) return {DataFileLoadResult::DamagedLeftInPlace, {}};
    return {DataFileLoadResult::DamagedMovedAside, std::move(*keptAs)};
}

std::string EncodeDataFile(const DataFileContent& content)
{
    ArchiveWriter archive;
    archive.Reserve(EstimatedSize(content));
    WriteAllocations(archive, content.allocations);
    WriteStringList(archive, content.names);
    WriteStringList(archive, content.numbers);
    WriteStringList(archive, content.headers);
    WriteStringList(archive, content.messages);
    WriteRetained(archive, content.retained1, content.retained1Stored);
    if (content.linkedPictureSize > 0) {
        const auto& picture = content.linkedPictureBytes;
        if (picture.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw ArchiveFormatError("the linked picture is too large for the data file");
        }
        archive.WriteInt32(static_cast<std::int32_t>(picture.size()));
        archive.WriteString(content.linkedPictureLink);
        archive.WriteBytes(picture);
    } else {
        archive.WriteInt32(content.linkedPictureSize);
        archive.WriteString(content.linkedPictureLink);
    }
    WriteRetained(archive, content.retained2, content.retained2Stored);
    return archive.TakeBytes();
}

SaveOutcome SaveDataFile(const std::string& path, const DataFileContent& content)
{
    std::string bytes;
    try {
        bytes = EncodeDataFile(content);
    } catch (const std::exception& error) {
        return SaveOutcome::Failed(std::string("The data does not fit the data file: ") +
                                   error.what() + ".");
    }
    return ReplaceFileContents(path, bytes);
}
