#include "calendar/core/media/TextCollection.h"

#include <algorithm>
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
    for (const FolderEntry& entry : ListFolder(textFolder_)) {
        // A folder, FIFO or device named like a text is no text and is never opened as one.
        if (entry.isFolder || !IsTextFileName(entry.name)) continue;
        std::optional<std::string> bytes = ReadRegularFile(textFolder_ + entry.name);
        if (!bytes) continue;
        records_.push_back({ParseLeadingInt(entry.name), TextFromBytes(std::move(*bytes))});
    }
}

std::optional<std::string> TextCollection::GetText(int number, CRuntimeRandom& random)
{
    if (records_.empty()) return std::nullopt;
    if (number < 0) return RandomText(random);
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [number](const TextRecord& r) { return r.number == number; });
    if (it == records_.end()) return std::nullopt;
    return it->text;
}

std::optional<std::string> TextCollection::RandomText(CRuntimeRandom& random)
{
    // One text is the random text without a draw.
    if (records_.size() == 1) return records_.front().text;
    return records_[randomDraw_.Draw(records_.size(), random)].text;
}
