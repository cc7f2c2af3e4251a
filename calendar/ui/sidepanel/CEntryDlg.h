#pragma once

// What the two entry dialogs of the side panel share ("Add/Edit entry", templates 187 and 188):
// labelled fields built from their template, OK and Cancel. OK with a required field still
// empty keeps the dialog open with everything typed, names the empty field in the dialog and
// puts the cursor into it; Cancel always cancels.

#include <QDialog>
#include <QString>
#include <vector>

#include "platform/base/Seam.h"
#include "resources/layouts/DialogLayout.h"
#include "shared/controls/DialogBuilder.h"

class QLabel;

class CEntryDlg : public QDialog {
    Q_OBJECT

public:
    QString FieldText(int id) const;
    void SetFieldText(int id, const QString& text);
    // The line that names an empty field; empty while nothing is missing.
    QString MissingFieldText() const;

    // Runs the dialog modally (or through the test seam); true when it closed with OK.
    bool Run();

    // OK: accepts unless a required field is empty.
    void OnOk();

protected:
    struct RequiredField {
        int id;
        QString missingText;  // shown when the field is empty at OK
    };
    CEntryDlg(const DialogLayout& layout, std::vector<RequiredField> required, QWidget* parent);

private:
    // The control of the template with this id, or nullptr.
    QWidget* Control(int id) const;
    QWidget* CreateControl(const DialogControl& row);

    std::vector<RequiredField> required_;
    DialogControls controls_;
    QLabel* missingField_ = nullptr;
};

// Tests answer the entry dialogs here: they get the dialog filled as it would open, may type into
// it and press its buttons, and return whether it closed with OK.
struct EntryDialogTag;
using EntryDialogSeam = Seam<EntryDialogTag, bool(CEntryDlg& dialog)>;
