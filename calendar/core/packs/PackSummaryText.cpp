/*
 * Puts the outcome of an install into words for the user. ArchivePackSummaryText tries the cases
 * in order, and the first that fits decides: refused as a whole, everything there already,
 * cancelled, and last the plain count. The last two add the list of members left out. Pack and
 * member names go through ShownName, which shortens them and replaces characters that could upset
 * the display.
 */
#include "calendar/core/packs/PackSummaryText.h"

#include <algorithm>
#include <optional>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/NameCharacters.h"
#include "platform/base/Cp1252.h"

namespace {

constexpr std::size_t kShownNameLength = 80;
constexpr std::size_t kListedRefusals = 12;

// Texts here are built by appending: GCC 12 at -O3 takes `"\n" + text + ...` for an
// overlapping copy and fails the build.
std::string Quoted(std::string_view bytes)
{
    // Parentheses matter here: braces would make a string of two characters, code 1 and the quote.
    std::string quoted(1, '"');
    quoted.append(ShownName(bytes)).push_back('"');
    return quoted;
}

// A member the summary names: a picture by its title, anything else by its name in the pack.
std::string ShownMember(const RefusedMember& member)
{
    const bool picture = member.reason == MemberRefusal::Exists ||
                         member.reason == MemberRefusal::WriteFailed;
    const std::string title = picture ? DecodeStillName(member.name).title : std::string();
    // The title is empty for the other reasons and wherever decoding finds none; the name in the
    // pack then stands in, without quotes.
    return title.empty() ? ShownName(member.name) : Quoted(title);
}

std::string RefusalList(const ArchivePackSummary& summary)
{
    if (summary.refusedCount == 0) return {};
    std::string text = "\n\nNot installed:";
    // The summary may hold fewer members than it counts. With 40 refused and 20 held, 12 are
    // listed and "28 more" follows; with 9 refused and 5 held, 5 are listed and "4 more" follows.
    const std::size_t listed = std::min(kListedRefusals, summary.refused.size());
    for (std::size_t i = 0; i < listed; ++i) {
        text.push_back('\n');
        text.append(ShownMember(summary.refused[i]))
            .append(": ")
            .append(MemberRefusalText(summary.refused[i].reason));
    }
    if (summary.refusedCount > listed)
        text += "\n... and " + std::to_string(summary.refusedCount - listed) + " more.";
    return text;
}

}  // namespace

std::string ShownName(std::string_view bytes)
{
    // Working in code points keeps the cut from splitting a character. Text that cannot be
    // converted is shown as empty.
    const std::u32string text = Utf8ToCodePoints(BytesToUtf8(bytes)).value_or(std::u32string());
    const bool shortened = text.size() > kShownNameLength;
    // The dots count towards the limit: 80 code points are shown whole, while 81 become 77 and
    // three dots.
    const std::size_t kept = shortened ? kShownNameLength - 3 : text.size();
    std::string shown;
    for (std::size_t i = 0; i < kept; ++i)
        shown += CodePointToUtf8(IsControlOrDirectionCharacter(text[i]) ? U'\uFFFD' : text[i]);
    if (shortened) shown.append("...");
    return shown;
}

bool AllPicturesThereAlready(const ArchivePackSummary& summary)
{
    // The counts must match because the reasons of members not held are unknown. The list must not
    // be empty because all_of is true of an empty one, and a pack without pictures would pass as
    // already installed.
    return summary.refusal == PackRefusal::None && summary.complete &&
           summary.installedCount == 0 && summary.refusedCount == summary.refused.size() &&
           !summary.refused.empty() &&
           std::all_of(summary.refused.begin(), summary.refused.end(), [](const auto& member) {
               return member.reason == MemberRefusal::Exists;
           });
}

std::string ArchivePackSummaryText(std::string_view packName, const ArchivePackSummary& summary)
{
    const std::string pack = Quoted(packName);
    if (summary.refusal != PackRefusal::None)
        return "The image pack " + pack + " was not installed.\n\n" + summary.detail;
    // Tested before the plain count, which would otherwise report 0 installed and list every
    // picture as left out.
    if (AllPicturesThereAlready(summary))
        return "The pictures of the image pack " + pack +
               " are in the collection already: nothing new was installed.";
    if (summary.cancelled)
        return "The install of the image pack " + pack + " was cancelled. " +
               std::to_string(summary.installedCount) +
               " pictures were installed before, and they stay." + RefusalList(summary);
    // The total is made of both counts: 7 installed and 3 refused read as "7 of the 10".
    std::string text = std::to_string(summary.installedCount) + " of the " +
                       std::to_string(summary.installedCount + summary.refusedCount) +
                       " pictures in the image pack " + pack + " were installed.";
    if (!summary.complete) text += "\n\n" + summary.detail;
    return text + RefusalList(summary);
}
