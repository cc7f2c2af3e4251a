/*
 * Fills the telephone dialog's two fields on construction and reads them back as UTF-8; the base
 * class does the checking at OK.
 */
#include "calendar/ui/sidepanel/CPhoneEntryDlg.h"

#include "resources/ResourceIds.h"
#include "resources/layouts/EntryDialogLayouts.h"

using namespace CalendarIds;

// OnOk goes through the required fields in the order given here, so with both empty the name is
// asked for first.
CPhoneEntryDlg::CPhoneEntryDlg(const std::string& name, const std::string& number,
                               QWidget* parent)
    : CEntryDlg(EntryDialogLayouts::kPhoneEntry,
                {{kPhoneNameEdit, tr("Please type a name.")},
                 {kPhoneNumberEdit, tr("Please type a number.")}},
                parent)
{
    SetFieldText(kPhoneNameEdit, QString::fromStdString(name));
    SetFieldText(kPhoneNumberEdit, QString::fromStdString(number));
}

std::string CPhoneEntryDlg::Name() const { return FieldText(kPhoneNameEdit).toStdString(); }

std::string CPhoneEntryDlg::Number() const { return FieldText(kPhoneNumberEdit).toStdString(); }
