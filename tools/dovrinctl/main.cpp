// dovrinctl: the calendar's core from the command line, for tests, demos and repairs.

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tools/dovrinctl/Commands.h"

namespace {

// Printed by Dispatch for --help. It states defaults and exit statuses that the commands implement
// elsewhere, so a change there needs one here.
constexpr const char* kUsage =
    "usage: dovrinctl COMMAND ...\n"
    "\n"
    "  decode NAME...          decode still picture file names (raw bytes), one JSON object\n"
    "                          per name\n"
    "  clear NAME              print the name with its allocation cleared (exit 1: none)\n"
    "  db dump [FILE]          print the data file as one JSON object\n"
    "                          (FILE defaults to Dovrin.db in the program folder)\n"
    "  db write JSON FILE      write a data file from JSON (inline, a file, or - for stdin)\n"
    "  show DATE               the still and the text for a day (YYYY-MM-DD), as the\n"
    "                          calendar chooses them (still null: drawn at random)\n"
    "  pack OUT STILL...       an image pack of still files: OUT named Dovrin*.tar.gz,\n"
    "                          .tar.xz or .zip; each file keeps its still name\n"
    "  install-pack PACK       install an archive pack into the program folder's Stills as\n"
    "                          the calendar does, print its summary; never asks, never runs\n"
    "                          a program pack (exit 0: all installed, 1: some refused or the\n"
    "                          pack damaged, 2: nothing installed)\n"
    "  background [DATE]       make the picture of a day (today by default, 1900 to 2100)\n"
    "                          the desktop background, as the calendar does; prints the\n"
    "                          way it used\n"
    "  fetch [DATE] [--source wikimedia|apod|bing]\n"
    "                          fetch a day's picture (today by default) from a picture\n"
    "                          source (else the first one turned on, else wikimedia) into\n"
    "                          Stills as the calendar does; prints the still as JSON (exit 0:\n"
    "                          installed, 1: nothing to install, 2: bad input or the source\n"
    "                          not reached)\n"
    "\n"
    "options:\n"
    "  --home DIR              the program folder (else DOVRIN_HOME, else this program's\n"
    "                          folder when it holds Media/, else ~/.local/share/dovrin)\n"
    "  --help                  this text\n";

// The character set of the environment's locale, made UTF-8 where it is not, as Qt sets it up
// for the calendar, so that libarchive reads names (a zip's names flagged as UTF-8, say) as the
// calendar does. The rest stays C: JSON's numbers keep their one form.
void UseTheCalendarsCharacterSet()
{
    // Takes the character set from the environment. If that names a locale the system does not
    // have, the call changes nothing and the program stays in "C".
    std::setlocale(LC_CTYPE, "");
    const std::string_view codeset = nl_langinfo(CODESET);
    if (codeset == "UTF-8" || codeset == "utf8") return;
    // Copied into a string, since a later setlocale call may overwrite the text the pointer leads
    // to.
    std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // Cuts off the character set and any modifier and keeps language and country:
    // "de_DE.ISO-8859-1" becomes "de_DE.UTF-8", "de_DE@euro" the same, and plain "C" becomes
    // "C.UTF-8".
    locale = locale.substr(0, locale.find_first_of(".@")) + ".UTF-8";
    // The UTF-8 form of the user's locale may not be installed; C.UTF-8 then gives the character
    // set without the language.
    if (std::setlocale(LC_CTYPE, locale.c_str()) == nullptr)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Takes out --home wherever it stands, then picks the command by the first word left and hands it
// the rest. The arguments come by value because the list is edited here.
int Dispatch(Arguments arguments)
{
    std::optional<std::string> home;
    // The index moves on only past words that are kept, because erasing brings the next word to
    // the same place. With show --home /x 2024-05-01, the erase at 1 leaves show 2024-05-01, and
    // index 1 is looked at again. A later --home replaces an earlier one.
    for (std::size_t i = 0; i < arguments.size();) {
        if (arguments[i] == "--home") {
            // Also keeps the erase below within the list, as it removes two words.
            if (i + 1 >= arguments.size()) throw UsageError("--home needs a folder");
            home = arguments[i + 1];
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                            arguments.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else {
            ++i;
        }
    }
    if (arguments.empty()) throw UsageError("no command; see dovrinctl --help");
    const std::string command = arguments.front();
    const Arguments rest(arguments.begin() + 1, arguments.end());
    // Recognised only as the first word left; after a command, --help is passed on as one of its
    // arguments.
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    // Only the commands that work on the program folder are given home; with the others --home is
    // accepted and has no effect.
    if (command == "decode") return RunDecode(rest);
    if (command == "clear") return RunClear(rest);
    if (command == "show") return RunShow(rest, home);
    if (command == "pack") return RunPack(rest);
    if (command == "install-pack") return RunInstallPack(rest, home);
    if (command == "background") return RunBackground(rest, home);
    if (command == "fetch") return RunFetch(rest, home);
    // A bare db, or db with another word after it, falls through to the unknown command error,
    // which names just "db".
    if (command == "db" && !rest.empty()) {
        const Arguments dbRest(rest.begin() + 1, rest.end());
        if (rest.front() == "dump") return RunDbDump(dbRest, home);
        if (rest.front() == "write") return RunDbWrite(dbRest);
    }
    throw UsageError("unknown command '" + command + "'; see dovrinctl --help");
}

}  // namespace

// Sets the character set before any command runs, as the commands read file names under it. What a
// command returns becomes the exit status; an exception becomes one line on standard error and
// status 2.
int main(int argc, char** argv)
{
    UseTheCalendarsCharacterSet();
    try {
        // Leaves out argv[0], so the list begins with the first word the user typed.
        return Dispatch(Arguments(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        // Bad usage, bad JSON and whatever else stopped the command: one line, status 2.
        std::cerr << "dovrinctl: " << error.what() << '\n';
    }
    return 2;
}
