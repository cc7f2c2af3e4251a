// db dump and db write: the data file as JSON and back.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "calendar/core/datafile/DataFile.h"
#include "platform/base/RegularFile.h"
#include "tools/dovrinctl/Commands.h"
#include "tools/dovrinctl/DataFileJson.h"

namespace {

std::string ReadAll(std::istream& in)
{
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadFileOrFail(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read " + path);
    std::string bytes = ReadAll(in);
    if (in.bad()) throw UsageError("cannot read " + path);
    return bytes;
}

// A data file is read as the calendar reads it: what is not a plain file (a FIFO that would
// hold the read until something writes to it, a device that never ends, a folder) is refused at
// once.
std::string ReadDataFileOrFail(const std::string& path)
{
    std::string bytes;
    const RegularFileRead read = ReadRegularFile(path, bytes);
    const int error = errno;
    switch (read) {
    case RegularFileRead::Read: return bytes;
    case RegularFileRead::Missing: throw UsageError("cannot read " + path + ": no such file");
    case RegularFileRead::Failed: break;
    }
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(path, statusError);
    if (!statusError && !std::filesystem::is_regular_file(status)) {
        throw UsageError("cannot read " + path + ": not a plain file");
    }
    throw UsageError("cannot read " + path + ": " + std::generic_category().message(error));
}

// Inline JSON, "-" for standard input, or the path of a JSON file (a pipe such as <(...) too).
std::string JsonText(const std::string& argument)
{
    const std::size_t first = argument.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (argument[first] == '{' || argument[first] == '[')) {
        return argument;
    }
    if (argument == "-") return ReadAll(std::cin);
    return ReadFileOrFail(argument);
}

}  // namespace

int RunDbDump(const Arguments& arguments, const std::optional<std::string>& home)
{
    if (arguments.size() > 1) throw UsageError("db dump takes at most one FILE");
    const std::string path =
        arguments.empty() ? ProgramFolderOfCommand(home).dataFile : arguments.front();
    // Read without LoadDataFile: looking at a damaged file must not move it.
    DataFileContent content;
    const DataFileDecodeResult result = DecodeDataFile(ReadDataFileOrFail(path), content);
    if (result == DataFileDecodeResult::EndedEarly) {
        std::cerr << "dovrinctl: note: " << path << " ends early; shown is what was read whole\n";
    } else if (result == DataFileDecodeResult::Damaged) {
        std::cerr << "dovrinctl: note: " << path
                  << " is damaged; shown is what was read before the damage\n";
    }
    std::cout << DumpJson(ContentToJson(content)) << '\n';
    return 0;
}

int RunDbWrite(const Arguments& arguments)
{
    if (arguments.size() != 2) throw UsageError("db write needs JSON and FILE");
    const DataFileContent content = ContentFromJson(ParseJson(JsonText(arguments[0])));
    if (!SaveDataFile(arguments[1], content)) {
        std::cerr << "dovrinctl: cannot write " << arguments[1] << '\n';
        return 1;
    }
    return 0;
}
