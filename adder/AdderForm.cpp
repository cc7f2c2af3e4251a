#include "adder/AdderForm.h"

#include <QFile>
#include <QFileInfo>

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
        const QString& text;
        int limit;
        const char* name;
    };
    const Field fields[] = {{form.info, kInfoLimit, "info"},
                            {form.title, kTitleLimit, "title"},
                            {form.hyperlink, kHyperlinkLimit, "hyperlink"}};
    for (const Field& field : fields) {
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
// lose the picture's period.
std::optional<QString> SeparatorProblem(const AdderForm& form)
{
    const std::pair<const QString*, const char*> fields[] = {
        {&form.title, "title"}, {&form.info, "info"}, {&form.hyperlink, "hyperlink"}};
    for (const auto& [text, name] : fields) {
        if (text->contains(QLatin1Char('^'))) {
            return QStringLiteral("The %1 contains '^', which separates the fields of a picture's "
                                  "name.\nPlease remove it and add the picture again.")
                .arg(QLatin1String(name));
        }
    }
    return std::nullopt;
}

StillNameInput NameInputFor(const AdderForm& form)
{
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
    return dot < 0 ? name : name.left(dot);
}

QString SuccessText(const QString& title)
{
    return QStringLiteral("The picture\r\n\r\n'%1'\r\n\r\nhas been successfully added to Dovrin\r\n")
        .arg(title);
}

std::variant<AddPlan, QString> PlanAdd(const AdderForm& form, const QString& stillsFolder)
{
    if (auto problem = LengthProblem(form)) return *problem;
    if (form.file.isEmpty()) {
        return QStringLiteral("No picture is chosen. Pick a JPEG file with the \"...\" button "
                              "first.");
    }
    if (!QFileInfo(form.file).isFile()) {
        return QStringLiteral("The picture file\n%1\nno longer exists.").arg(form.file);
    }
    if (!QFileInfo(stillsFolder).isDir()) {
        return QStringLiteral("The still picture folder\n%1\nis missing.").arg(stillsFolder);
    }
    if (auto problem = SeparatorProblem(form)) return *problem;
    const std::string name = EncodeStillName(NameInputFor(form));
    if (name.size() > kMaxNameBytes) {
        return QStringLiteral("The picture's file name would be %1 bytes long, but a file name "
                              "can hold at most %2.\nPlease shorten the title, info or hyperlink.")
            .arg(name.size())
            .arg(kMaxNameBytes);
    }
    return AddPlan{QFile::encodeName(form.file).toStdString(),
                   QFile::encodeName(stillsFolder).toStdString() + name};
}
