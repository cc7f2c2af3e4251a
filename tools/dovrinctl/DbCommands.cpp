// db dump and db write: the data file as JSON and back.

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "calendar/core/datafile/DataFile.h"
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

// Inline JSON, "-" for standard input, or the path of a JSON file.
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
    const DataFileDecodeResult result = DecodeDataFile(ReadFileOrFail(path), content);
    if (result == DataFileDecodeResult::EndedEarly) {
        std::cerr << "dovrinctl: note: " << path << " ends early; shown is what was read whole\n";
    } else if (result == DataFileDecodeResult::Damaged) {
        std::cerr << "dovrinctl: note: " << path
                  << " is damaged; shown is what was read before the damage\n";
    }
    std::cout << ContentToJson(content).Dump() << '\n';
    return 0;
}

int RunDbWrite(const Arguments& arguments)
{
    if (arguments.size() != 2) throw UsageError("db write needs JSON and FILE");
    const DataFileContent content = ContentFromJson(JsonValue::Parse(JsonText(arguments[0])));
    if (!SaveDataFile(arguments[1], content)) {
        std::cerr << "dovrinctl: cannot write " << arguments[1] << '\n';
        return 1;
    }
    return 0;
}
