/*
 * Fills the note dialog's two fields on construction and reads them back as UTF-8, with line ends
 * converted on the way in and out.
 */
#include "calendar/ui/sidepanel/CNoteEntryDlg.h"

#include "resources/ResourceIds.h"
#include "resources/layouts/EntryDialogLayouts.h"

using namespace CalendarIds;

CNoteEntryDlg::CNoteEntryDlg(const std::string& header, const std::string& message,
                             QWidget* parent)
    : CEntryDlg(EntryDialogLayouts::kNoteEntry, {{kNoteHeaderEdit, tr("Please type a header.")}},
                parent)
{
    SetFieldText(kNoteHeaderEdit, QString::fromStdString(header));
    QString lines = QString::fromStdString(message);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetFieldText(kNoteMessageEdit, lines);
}

std::string CNoteEntryDlg::Header() const { return FieldText(kNoteHeaderEdit).toStdString(); }

std::string CNoteEntryDlg::Message() const
{
    QString lines = FieldText(kNoteMessageEdit);
    // FieldText ends lines with a bare LF, so each one gets its CR back here: "a\nb" becomes
    // "a\r\nb".
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines.toStdString();
}
