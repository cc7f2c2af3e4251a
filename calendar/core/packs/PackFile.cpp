/*
 * Judges a pack by its name alone and never opens the file. Prefix and form are both tested on
 * what follows the last slash, so a full path and a bare name give the same answer.
 */
#include "calendar/core/packs/PackFile.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kArchiveEndings[] = {".tar.gz", ".tgz", ".tar.xz", ".zip"};

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size()) return false;
    // The length check above keeps this start inside the text; a name shorter than the ending
    // would put it before the beginning.
    return std::equal(ending.begin(), ending.end(), text.end() - ending.size(),
                      [](char a, char b) {
                          // A byte above 0x7F may be negative as a char, which tolower must not be
                          // given.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::string_view FileNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasPackPrefix(std::string_view fileName)
{
    return FileNameOf(fileName).starts_with(kPackPrefix);
}

PackForm PackFormOf(std::string_view fileName)
{
    const std::string_view name = FileNameOf(fileName);
    const bool archive = std::any_of(std::begin(kArchiveEndings), std::end(kArchiveEndings),
                                     [name](std::string_view ending) {
                                         return EndsWithIgnoringCase(name, ending);
                                     });
    return archive ? PackForm::Archive : PackForm::Program;
}
