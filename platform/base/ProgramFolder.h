#pragma once

// The program folder that both programs, dovrinctl and the demo tool work in, and the layout of
// the media folders below it. Resolving the folder is a pure function of what the run was given,
// so every rule has one place and one test table.

#include <optional>
#include <string>

// The program folder and the folders and files below it; every folder ends in '/'.
struct ProgramFolders {
    std::string program;
    std::string stills;     // Media/Stills/: the pictures
    std::string newStills;  // Media/New Stills/: pictures waiting for the adder
    std::string html;       // Media/Html/: the help pages
    std::string packs;      // Media/Packs/: image packs
    std::string text;       // Media/Text/: the texts of the day
    std::string cal;        // Media/Cal/: the year documents
    std::string dataFile;   // Dovrin.db: the only file the calendar writes

    // The layout below a program folder; a missing final '/' is added.
    static ProgramFolders Below(std::string programFolder);
};

// What a run knows about where its program folder may be, each empty when not given.
struct ProgramFolderSources {
    std::string explicitFolder;    // named on the command line (dovrinctl --home)
    std::string homeVariable;      // DOVRIN_HOME
    std::string executableFolder;  // the folder of the running executable
};

// The first of the explicit folder, DOVRIN_HOME and the executable's folder that is not empty,
// ending in '/'; nothing when all are empty.
std::optional<std::string> ResolveProgramFolder(const ProgramFolderSources& sources);

// DOVRIN_HOME and the folder of the running executable, as this process sees them.
ProgramFolderSources ProgramFolderSourcesOfThisRun(std::string explicitFolder = {});
