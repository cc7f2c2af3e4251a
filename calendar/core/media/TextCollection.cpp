#include "calendar/core/media/TextCollection.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/base/Cp1252.h"
#include "platform/base/FolderListing.h"
#include "platform/base/NumberParsing.h"
#include "platform/base/RegularFile.h"

namespace {

// The "*.TXT" pattern, which matches without regard to letter case.
bool IsTextFileName(std::string_view name)
{
    constexpr std::string_view kExtension = ".txt";
    if (name.size() < kExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// The file's bytes up to the first zero byte, ending in CR LF, as UTF-8.
std::string TextFromBytes(std::string bytes)
{
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    if (!bytes.ends_with("\r\n")) bytes += "\r\n";
    return BytesToUtf8(bytes);
}

}  // namespace

TextCollection::TextCollection(std::string textFolder) : textFolder_(std::move(textFolder)) {}

void TextCollection::LoadTexts()
{
    records_.clear();
    randomDraw_.Forget();
    for (FolderEntry& entry : ListFolder(textFolder_)) {
        // A folder, FIFO or device named like a text is no text and is never opened as one.
        if (!entry.isRegularFile || !IsTextFileName(entry.name)) continue;
        const int number = ParseLeadingInt(entry.name);
        records_.push_back({number, std::move(entry.name), std::nullopt});
    }
}

bool TextCollection::ReadRecord(std::size_t index)
{
    TextRecord& record = records_[index];
    if (record.text) return true;
    std::optional<std::string> bytes = ReadRegularFile(textFolder_ + record.fileName);
    if (!bytes) {
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    record.text = TextFromBytes(std::move(*bytes));
    return true;
}

std::optional<std::string> TextCollection::GetText(int number, CRuntimeRandom& random)
{
    if (number < 0) return RandomText(random);
    for (std::size_t index = 0; index < records_.size();) {
        if (records_[index].number != number) {
            ++index;
        } else if (ReadRecord(index)) {
            return records_[index].text;
        }
        // A record that could not be read is gone; the next one has taken its index.
    }
    return std::nullopt;
}

std::optional<std::string> TextCollection::RandomText(CRuntimeRandom& random)
{
    while (!records_.empty()) {
        // One text is the random text without a draw.
        const std::size_t index =
            records_.size() == 1 ? 0 : randomDraw_.Draw(records_.size(), random);
        if (ReadRecord(index)) return records_[index].text;
    }
    return std::nullopt;
}
