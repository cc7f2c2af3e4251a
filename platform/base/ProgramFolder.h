#pragma once

// The program folder that both programs, dovrinctl and the demo tool work in, and the layout of
// the media folders below it. Resolving the folder is a pure function of what the run was given,
// so every rule has one place and one test table; making the user's data folder on its first
// start is the one step that touches the disk.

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
    std::string explicitFolder;               // named on the command line (dovrinctl --home)
    std::string homeVariable;                 // DOVRIN_HOME
    std::string executableFolder;             // the folder of the running executable
    bool executableFolderHoldsMedia = false;  // it has a Media/ folder: the portable layout
    std::string dataHomeVariable;             // XDG_DATA_HOME
    std::string userHome;                     // HOME
};

enum class ProgramFolderKind {
    Given,     // named on the command line or by DOVRIN_HOME: used as it is
    Portable,  // the executable's folder, which holds Media/
    UserData,  // $XDG_DATA_HOME/dovrin/: made from the installed defaults on the first start
};

struct ResolvedProgramFolder {
    std::string folder;  // ends in '/'
    ProgramFolderKind kind = ProgramFolderKind::Given;
    // For the user's data folder, the installed defaults its first start copies in: the
    // executable's ../share/dovrin/ (empty when the executable's folder is unknown).
    std::string installedDefaults;
};

// The first that applies of: the explicit folder; DOVRIN_HOME; the executable's folder when it
// holds Media/; the user's data folder, $XDG_DATA_HOME/dovrin/ or $HOME/.local/share/dovrin/
// (a relative XDG_DATA_HOME or HOME counts as unset). Nothing when none applies.
std::optional<ResolvedProgramFolder> ResolveProgramFolder(const ProgramFolderSources& sources);

// DOVRIN_HOME, XDG_DATA_HOME, HOME and the folder of the running executable, as this process
// sees them.
ProgramFolderSources ProgramFolderSourcesOfThisRun(std::string explicitFolder = {});

// Makes the user's data folder on its first start, that is while it has no Media/ folder: the
// media folders, with whatever the installed defaults hold below their Media/ copied in. The
// new Media/ appears in one rename, so a start cut short leaves no half-filled folder behind,
// and a Media/ that exists is never touched. Does nothing for other kinds of folder. Returns
// what went wrong, in words, when the folder cannot be made.
std::optional<std::string> PrepareProgramFolder(const ResolvedProgramFolder& resolved);
