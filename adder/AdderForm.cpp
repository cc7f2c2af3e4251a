/*
 * Checks a filled-in form and turns it into the source and target paths of a move, which is left
 * to the caller. PlanAdd runs its checks in a fixed order and returns the message of the first
 * that fails; otherwise it encodes the form into a file name and joins that to the still folder.
 * OtherPictureWithTitle scans the folder separately, so a plan alone does not tell whether the
 * title is taken.
 */
#include "adder/AdderForm.h"

#include <QFile>
#include <QFileInfo>

#include "calendar/core/media/StillCollection.h"
#include "platform/base/SecondsTime.h"

AdderForm EmptyForm(std::int64_t now)
{
    AdderForm form;
    form.begin = now;
    form.end = now;
    return form;
}

std::optional<QString> LengthProblem(const AdderForm& form)
{
    struct Field {
        // Refers to the form's own string without copying it, so the table must not outlive the
        // form.
        const QString& text;
        int limit;
        const char* name;
    };
    const Field fields[] = {{form.info, kInfoLimit, "info"},
                            {form.title, kTitleLimit, "title"},
                            {form.hyperlink, kHyperlinkLimit, "hyperlink"}};
    for (const Field& field : fields) {
        // A text exactly at its limit passes: a title of 37 is accepted, one of 38 refused. The
        // size counts UTF-16 units, so a character outside the basic plane counts as two.
        if (field.text.size() > field.limit) {
            return QStringLiteral("The %1 has %2 characters; it can hold at most %3.\n"
                                  "Please shorten it and add the picture again.")
                .arg(QLatin1String(field.name))
                .arg(field.text.size())
                .arg(field.limit);
        }
    }
    return std::nullopt;
}

// A '^' would end its field early in the name, and the calendar would read a different title and
// lose the picture's period. The five characters the name stores in place of others would be
// read back as those others ("Café" as "Caf/").
std::optional<QString> CharacterProblem(const AdderForm& form)
{
    struct StoredInPlace {
        char16_t stored;
        char16_t readAs;
    };
    constexpr StoredInPlace kStoredInPlace[] = {{u'\u00C7', u'\\'},
                                                {u'\u00E9', u'/'},
                                                {u'\u00E2', u':'},
                                                {u'\u00E0', u'\u00A9'},
                                                {u'\u00E5', u'?'}};
    const std::pair<const QString*, const char*> fields[] = {
        {&form.title, "title"}, {&form.info, "info"}, {&form.hyperlink, "hyperlink"}};
    for (const auto& [text, name] : fields) {
        // Looked for before the stored characters, so a field that holds both is refused for its
        // '^' first.
        if (text->contains(QLatin1Char('^'))) {
            return QStringLiteral("The %1 contains '^', which separates the fields of a picture's "
                                  "name.\nPlease remove it and add the picture again.")
                .arg(QLatin1String(name));
        }
        for (const StoredInPlace& character : kStoredInPlace) {
            if (!text->contains(QChar(character.stored))) continue;
            return QStringLiteral("The %1 contains '%2', which a picture's name cannot carry: the "
                                  "calendar would read it as '%3'.\nPlease write it another way "
                                  "and add the picture again.")
                .arg(QLatin1String(name), QChar(character.stored), QChar(character.readAs));
        }
    }
    return std::nullopt;
}

StillNameInput NameInputFor(const AdderForm& form)
{
    // The begin goes in as a date only, while the end keeps its time of day. The texts become
    // UTF-8 here.
    return StillNameInput{form.title.toStdString(),
                          form.info.toStdString(),
                          form.hyperlink.toStdString(),
                          static_cast<AllocationKind>(form.period),
                          LocalDateTimeFromSeconds(form.begin).DateOnly(),
                          LocalDateTimeFromSeconds(form.end),
                          form.locked};
}

QString TitleFromFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "a.b.jpg" gives "a.b", a name without a dot stays whole, and
    // ".jpg" gives an empty title.
    return dot < 0 ? name : name.left(dot);
}

QString SuccessText(const QString& title)
{
    return QStringLiteral("The picture\r\n\r\n'%1'\r\n\r\nhas been successfully added to Dovrin\r\n")
        .arg(title);
}

QString SymbolicLinkText(const QString& path)
{
    return QStringLiteral("The picture file\n%1\nis a symbolic link. Fotavel moves the picture "
                          "into the calendar's folder; please pick the picture itself.")
        .arg(path);
}

// The file itself, not what a link leads to: the picture is moved, and a link moved into the
// still folder would leave the calendar a picture elsewhere, or none.
std::optional<QString> FileProblem(const QString& path)
{
    const QFileInfo file(path);
    // Must come before the other tests, which follow links: a link to a missing file would be
    // reported as no file, and a link to a picture would pass.
    if (file.isSymLink()) return SymbolicLinkText(path);
    if (!file.exists()) {
        return QStringLiteral("There is no file\n%1\nPlease pick the picture with the \"...\" "
                              "button.")
            .arg(path);
    }
    if (file.isDir()) {
        return QStringLiteral("%1\nis a folder, not a picture file. Please pick the picture with "
                              "the \"...\" button.")
            .arg(path);
    }
    // What exists but is neither a folder nor a regular file, such as a pipe or a device, ends
    // here.
    if (!file.isFile()) {
        return QStringLiteral("%1\nis not a plain file. Please pick a JPEG picture.").arg(path);
    }
    return std::nullopt;
}

std::optional<std::string> OtherPictureWithTitle(const AdderForm& form,
                                                 const QString& stillsFolder)
{
    const std::string name = EncodeStillName(NameInputFor(form));
    // Compared as the calendar will read the new name back.
    const std::string title = DecodeStillName(name).title;
    StillCollection stills(QFile::encodeName(stillsFolder).toStdString());
    stills.ScanStills();
    for (const StillRecord& still : stills) {
        // A still with the very name the form encodes to is the one the add would replace, so it
        // does not count as another picture.
        if (still.title == title && still.fileName != name) return still.fileName;
    }
    return std::nullopt;
}

std::variant<AddPlan, QString> PlanAdd(const AdderForm& form, const QString& stillsFolder)
{
    // The order decides which message the user sees when several things are wrong. The empty path
    // is caught before FileProblem, which would otherwise report a missing file with no name.
    if (auto problem = LengthProblem(form)) return *problem;
    if (form.file.isEmpty()) {
        return QStringLiteral("No picture is chosen. Pick a JPEG file with the \"...\" button "
                              "first.");
    }
    if (auto problem = FileProblem(form.file)) return *problem;
    if (!QFileInfo(stillsFolder).isDir()) {
        return QStringLiteral("The still picture folder\n%1\nis missing.").arg(stillsFolder);
    }
    if (auto problem = CharacterProblem(form)) return *problem;
    const std::string name = EncodeStillName(NameInputFor(form));
    // The field limits count characters but this one counts bytes, so a form can pass
    // LengthProblem and still fail here: a hyperlink of 100 three-byte characters is 300 bytes in
    // UTF-8. A name of exactly 255 bytes passes.
    if (name.size() > kMaxNameBytes) {
        return QStringLiteral("The picture's file name would be %1 bytes long, but a file name "
                              "can hold at most %2.\nPlease shorten the title, info or hyperlink.")
            .arg(name.size())
            .arg(kMaxNameBytes);
    }
    // The name is appended without a separator, so stillsFolder must end in '/'. Whether the
    // target already exists is not checked here; the caller asks before replacing it.
    return AddPlan{QFile::encodeName(form.file).toStdString(),
                   QFile::encodeName(stillsFolder).toStdString() + name};
}
