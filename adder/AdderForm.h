#pragma once

// The values the adder's window holds between its controls and the add command, and what the
// add command makes of them: the still name, the words it shows, the checks it makes first.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "calendar/core/media/StillName.h"

inline constexpr int kTitleLimit = 37;
inline constexpr int kInfoLimit = 37;
inline constexpr int kHyperlinkLimit = 128;
// What one file name can hold on the file systems we write to.
inline constexpr std::size_t kMaxNameBytes = 255;

struct AdderForm {
    std::int64_t begin = 0;  // seconds; the pickers carry the time of day as well
    std::int64_t end = 0;
    QString info;
    QString title;
    QString hyperlink;
    bool locked = false;
    int period = 3;  // AllocationKind: 0 month, 1 user defined, 2 day, 3 none
    QString file;    // full path of the chosen picture
};

// A form as it is after the window opened or a picture was added.
AdderForm EmptyForm(std::int64_t now);

// The first text field, in exchange order, that holds more than its limit, said in words.
std::optional<QString> LengthProblem(const AdderForm& form);

// The first text field that holds the name's field separator '^' or a character the name
// stores in place of another, said in words that name the character.
std::optional<QString> CharacterProblem(const AdderForm& form);

// Why the file at `path` cannot be the picture to add (none there, a folder, a link), or nothing.
std::optional<QString> FileProblem(const QString& path);
QString SymbolicLinkText(const QString& path);

StillNameInput NameInputFor(const AdderForm& form);

// The picked file's name up to its last dot.
QString TitleFromFileName(const QString& path);

QString SuccessText(const QString& title);

// The file name of a picture in the still folder, other than the one the form's picture would
// replace, whose title reads as the form's title.
std::optional<std::string> OtherPictureWithTitle(const AdderForm& form,
                                                 const QString& stillsFolder);

// Where adding the form's picture puts it, as bytes for the file system.
struct AddPlan {
    std::string source;
    std::string target;
};

// The plan, or the words that tell why the picture cannot be added.
std::variant<AddPlan, QString> PlanAdd(const AdderForm& form, const QString& stillsFolder);
