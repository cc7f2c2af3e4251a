#pragma once

// Answers the side panel's entry dialogs for a test: each dialog that opens gets the next answer
// typed into its two fields and then OK or Cancel pressed, as a user would. What each dialog
// showed when it opened is kept.

#include <gtest/gtest.h>

#include <QPushButton>
#include <vector>

#include "calendar/ui/sidepanel/CNoteEntryDlg.h"
#include "calendar/ui/sidepanel/CPhoneEntryDlg.h"
#include "resources/ResourceIds.h"
#include "tests/support/ui/WindowProbes.h"

namespace calendar_test {

struct EntryAnswer {
    QString first;   // name or header
    QString second;  // number or message
    bool ok = true;
};

struct OpenedEntryDialog {
    bool phone = false;  // dialog 187, else 188
    QString first, second;
};

class ScopedEntryDialogAnswers {
public:
    explicit ScopedEntryDialogAnswers(std::vector<EntryAnswer> answers = {})
        : answers_(std::move(answers))
    {
    }

    void Add(EntryAnswer answer) { answers_.push_back(std::move(answer)); }
    const std::vector<OpenedEntryDialog>& Opened() const { return opened_; }

private:
    bool Answer(CEntryDlg& dialog)
    {
        const bool phone = dynamic_cast<CPhoneEntryDlg*>(&dialog) != nullptr;
        const int firstId = phone ? CalendarIds::kPhoneNameEdit : CalendarIds::kNoteHeaderEdit;
        const int secondId = phone ? CalendarIds::kPhoneNumberEdit : CalendarIds::kNoteMessageEdit;
        opened_.push_back({phone, dialog.FieldText(firstId), dialog.FieldText(secondId)});
        if (next_ >= answers_.size()) {
            ADD_FAILURE() << "an entry dialog opened that the test did not expect";
            return false;
        }
        const EntryAnswer& answer = answers_[next_++];
        dialog.SetFieldText(firstId, answer.first);
        dialog.SetFieldText(secondId, answer.second);
        const int button = answer.ok ? CommonIds::kOk : CommonIds::kCancel;
        static_cast<QPushButton*>(FindControl(dialog, button))->click();
        return dialog.result() == QDialog::Accepted;
    }

    std::vector<EntryAnswer> answers_;
    std::size_t next_ = 0;
    std::vector<OpenedEntryDialog> opened_;
    ScopedSeam<EntryDialogSeam> seam_{[this](CEntryDlg& dialog) { return Answer(dialog); }};
};

}  // namespace calendar_test
