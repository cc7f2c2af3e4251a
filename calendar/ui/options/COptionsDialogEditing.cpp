// The four ways the Options window changes allocations: allocate or clear with button 1022,
// another picture for the allocation of the day through the picture box, and the range click
// with Ctrl. Each goes through the calendar's data, whose notice tells the other windows; this
// one brings itself in line at once.

#include <QComboBox>
#include <QFile>
#include <algorithm>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/core/allocations/AllocationEditing.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/options/CPictureBox.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"

namespace {

QString FileName(const std::string& pathBytes)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(pathBytes));
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

QString COptionsDialog::ChosenTitle() const { return pictureBox_->currentText(); }

// An allocation needs a picture: with no item chosen (the allocation shown at opening named a
// title no picture carries) nothing is made.
bool COptionsDialog::RefuseWithoutPicture()
{
    if (pictureBox_->currentIndex() >= 0) return false;
    ShowMessageBox(this, {tr("Choose a picture in the list first: no picture is chosen, so "
                             "there is nothing to allocate."),
                          windowTitle(), MessageBoxButtons::Ok, MessageBoxIcon::Warning});
    return true;
}

void COptionsDialog::OnAllocateOrClear()
{
    if (const AllocationEntry* entry = SelectAllocationAt(mode_)) {
        if (!IsLocked(entry->state)) ClearEntry(*entry);
        return;
    }
    if (RefuseWithoutPicture()) return;
    ChangeData([&] {
        data_.AppendAllocation(NewAllocation(mode_, CurrentDate(), ChosenTitle().toStdString()));
    });
    ShowAllocateLabel(CalendarIds::kClearLabelBitmap);
    DrawAllocations();
    AnnounceAllocationChange(tr("%1, allocated").arg(ChosenTitle()));
}

void COptionsDialog::ClearEntry(const AllocationEntry& entry)
{
    if (const std::optional<ClearFailure> failure =
            ChangeData([&] { return data_.ClearAllocation(entry); })) {
        ShowMessageBox(this, {tr("The allocation stays: the picture file \"%1\" could not be "
                                 "renamed to \"%2\" (%3).")
                                  .arg(FileName(failure->fromPath), FileName(failure->toPath),
                                       QString::fromStdString(failure->reason.message())),
                              windowTitle(), MessageBoxButtons::Ok, MessageBoxIcon::Error});
        return;
    }
    DrawAllocations();
    SelectAllocationAt(std::nullopt);
    AnnounceAllocationChange(tr("allocation cleared"));
}

void COptionsDialog::OnPictureChosen(int boxIndex)
{
    selectedTitle_ = pictureBox_->itemText(boxIndex).toStdString();
    if (selectedTitle_ == previewedTitle_) return;
    UpdatePreview();
    const AllocationEntry* entry = data_.Allocations().FindAllocation(CurrentDate(), mode_);
    if (entry && ChangeData([&] { return data_.ReassignAllocation(*entry, selectedTitle_); })) {
        DrawAllocations();
        AnnounceAllocationChange(tr("%1, allocated").arg(QString::fromStdString(selectedTitle_)));
    }
}

void COptionsDialog::OnRangeClick(int day)
{
    const ShownDate remembered = shown_;
    const std::optional<ShownDate> clicked = shown_.WithDay(day);
    if (!clicked) return;
    shown_ = *clicked;
    const AllocationKind kind = mode_;
    // Only the two end days are tested; days between them may carry allocations already.
    if (day == remembered.Day() || data_.Allocations().FindAllocation(CurrentDate(), kind) ||
        data_.Allocations().FindAllocation(remembered.ToDateTime(), kind) ||
        RefuseWithoutPicture()) {
        shown_ = remembered;
        return;
    }
    ChangeData([&] {
        data_.AppendAllocation(RangeAllocation(shown_.Year(), shown_.Month(), day,
                                               remembered.Day(), ChosenTitle().toStdString()));
    });
    ShowAllocateLabel(CalendarIds::kClearLabelBitmap);
    grid_->SetDate(CurrentDate());
    DrawAllocations();
    AnnounceAllocationChange(tr("%1, allocated to days %2 to %3")
                                 .arg(ChosenTitle())
                                 .arg(std::min(day, remembered.Day()))
                                 .arg(std::max(day, remembered.Day())));
}

void COptionsDialog::AnnounceAllocationChange(const QString& change)
{
    // A notification, spoken whatever has the focus: a screen reader drops a description
    // change on the focused control.
    Announce(this, tr("%1 %2: %3")
                       .arg(QString::fromLatin1(EnglishMonthName(shown_.Month())))
                       .arg(shown_.Day())
                       .arg(change));
}
