// The Options window's shown month and current date: the spin arrows, the days of the grid, the
// month picker and the period buttons, each ending in the allocation of the date selected and
// its picture previewed.

#include <QComboBox>
#include <QFrame>
#include <QScopedValueRollback>

#include "calendar/core/media/StillCollection.h"
#include "calendar/core/navigation/ShownDate.h"
#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/controls/CMonthPicker.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/options/CPictureBox.h"
#include "platform/base/Clock.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Cursors.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "shared/controls/CBitmapButton.h"
#include "shared/imaging/CPicturePanel.h"

// ---------------------------------------------------------------------------------------------
// Month, selection and preview

void COptionsDialog::ShowMonth(bool resetToToday)
{
    if (resetToToday) shown_ = ShownDate::Nearest(LocalNow());
    monthSpin_->ShowValue(shown_.Month(), QString::fromLatin1(EnglishMonthName(shown_.Month())));
    yearSpin_->ShowValue(shown_.Year(), QString::number(shown_.Year()));
    grid_->SetDate(CurrentDate());
    DrawAllocations();
    if (!SelectAllocationAt(std::nullopt)) {
        SetMode(AllocationKind::Day);
        FocusPictureBox();
    }
}

// The allocation the date shows, found as SelectAllocationAt finds it.
QString COptionsDialog::DescribeAllocation(const CalendarDateTime& date) const
{
    for (const AllocationKind kind :
         {AllocationKind::Day, AllocationKind::UserDefined, AllocationKind::Month}) {
        if (const AllocationEntry* entry = data_.Allocations().FindAllocation(date, kind)) {
            return tr("Picture: %1").arg(QString::fromStdString(entry->title));
        }
    }
    return tr("No picture");
}

const AllocationEntry* COptionsDialog::SelectAllocationAt(std::optional<AllocationKind> kind)
{
    FocusPictureBox();
    const std::vector<AllocationKind> kinds =
        kind ? std::vector{*kind}
             : std::vector{AllocationKind::Day, AllocationKind::UserDefined, AllocationKind::Month};
    for (const AllocationKind searched : kinds) {
        const AllocationEntry* entry = data_.Allocations().FindAllocation(CurrentDate(), searched);
        if (!entry) continue;
        selectedTitle_ = entry->title;
        SetMode(searched);
        EnableAllocateFor(entry);
        ShowAllocateLabel(CalendarIds::kClearLabelBitmap);
        UpdatePreview();
        // Exactly this title, with case: "Sun" is not "Sunset" nor "sun". None when no picture
        // carries it.
        pictureBox_->setCurrentIndex(pictureBox_->findText(QString::fromStdString(selectedTitle_),
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
        return entry;
    }
    ShowAllocateLabel(CalendarIds::kAllocateLabelBitmap);
    EnableAllocateFor(nullptr);
    return nullptr;
}

// Button 1022 clears an unlocked allocation and allocates where there is none; a locked one is
// never changed here, and an empty collection keeps the button disabled for the whole showing.
void COptionsDialog::EnableAllocateFor(const AllocationEntry* entry)
{
    allocateButton_->setEnabled(pictureBox_->count() > 0 && !(entry && IsLocked(entry->state)));
}

void COptionsDialog::UpdatePreview()
{
    if (selectedTitle_ == previewedTitle_) return;
    LoadPreview();
    previewedTitle_ = selectedTitle_;
}

void COptionsDialog::LoadPreview()
{
    const std::string path = StillPath(selectedTitle_);
    if (path.empty()) {
        previewShown_ = false;
    } else {
        const ScopedWaitCursor wait;
        previewPanel_->SetTargetSize(previewFrame_->size(), devicePixelRatioF());
        // A file gone since the scan shows nothing rather than the panel's previous picture.
        previewShown_ = previewPanel_->Load(path);
    }
    SetAccessibleTexts(previewFrame_,
                       previewShown_ ? QString::fromStdString(selectedTitle_) : tr("No picture"),
                       previewFrame_->accessibleDescription());
    update(previewFrame_->geometry());
}

std::string COptionsDialog::StillPath(const std::string& title) const
{
    const std::string name = data_.Stills().FindStillNameByTitle(title);
    return name.empty() ? std::string() : data_.Stills().StillsFolder() + name;
}

void COptionsDialog::SetMode(AllocationKind kind)
{
    mode_ = kind;
    for (const auto& [period, button] : periodButtons_) {
        button->setChecked(period == kind);
        // Tab enters the period buttons on the one that holds; the arrow keys go on from there.
        button->setFocusPolicy(period == kind ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void COptionsDialog::ShowAllocateLabel(int bitmap)
{
    allocateLabelBitmap_ = bitmap;
    allocateLabel_->SetBitmap(bitmap);
    allocateLabel_->update();
    // The button below is named by the caption it has now.
    if (!allocateButton_) return;
    if (bitmap == CalendarIds::kClearLabelBitmap) {
        SetAccessibleTexts(allocateButton_, tr("Clear"),
                           tr("Clears the allocation of the selected day"));
    } else {
        SetAccessibleTexts(allocateButton_, tr("Allocate"),
                           tr("Allocates the chosen picture to the selected day or period"));
    }
}

// A key that moved the date in the grid or a spin, or changed anything else, leaves the focus
// there, for the next key.
void COptionsDialog::FocusPictureBox()
{
    if (!keyMoveKeepsFocus_ && !lastInputByKeys_) pictureBox_->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Navigation

void COptionsDialog::ShowMonthOrBeep(const std::optional<ShownDate>& date)
{
    if (!date) return Beep();
    shown_ = *date;
    ShowMonth(false);
}

// A click on the arrows does not focus them, so a focused spin is stepping by its keys.
bool COptionsDialog::SpinHasFocus() const { return monthSpin_->hasFocus() || yearSpin_->hasFocus(); }

void COptionsDialog::StepMonth(int direction)
{
    const QScopedValueRollback keepFocus(keyMoveKeepsFocus_, keyMoveKeepsFocus_ || SpinHasFocus());
    ShowMonthOrBeep(shown_.MonthsLater(direction));
}

void COptionsDialog::StepYear(int direction)
{
    const QScopedValueRollback keepFocus(keyMoveKeepsFocus_, keyMoveKeepsFocus_ || SpinHasFocus());
    ShowMonthOrBeep(shown_.YearsLater(direction));
}

void COptionsDialog::OnDayClick(int day, bool controlHeld)
{
    if (controlHeld) return OnRangeClick(day);
    const std::optional<ShownDate> date = shown_.WithDay(day);
    if (!date || *date == shown_) return;
    shown_ = *date;
    // The same month: the grid moves its selection only.
    grid_->SetDate(CurrentDate());
    if (!SelectAllocationAt(std::nullopt)) {
        SetMode(AllocationKind::Day);
        FocusPictureBox();
    }
}

void COptionsDialog::OnNextMonthCellClick() { StepMonth(+1); }

void COptionsDialog::OnDateRequested(int year, int month, int day)
{
    const QScopedValueRollback keepFocus(keyMoveKeepsFocus_, grid_->hasFocus());
    const std::optional<ShownDate> date = ShownDate::Of(year, month, day);
    if (date && date->YearAndMonth() == shown_.YearAndMonth()) return OnDayClick(day, false);
    ShowMonthOrBeep(date);
}

void COptionsDialog::OnPeriodButton(AllocationKind kind)
{
    if (kind == mode_) return FocusPictureBox();
    SetMode(kind);
    SelectAllocationAt(kind);
}

void COptionsDialog::OnControlKey()
{
    // Told only when it changes: screen reader users press Ctrl to silence speech.
    if (mode_ != AllocationKind::UserDefined) {
        Announce(this, tr("%1 period").arg(periodButtons_.at(AllocationKind::UserDefined)
                                               ->text()
                                               .remove(QLatin1Char('&'))));
    }
    SetMode(AllocationKind::UserDefined);
    // The label and the button stay as they were, except that a locked period of the day never
    // gets an enabled button.
    const AllocationEntry* entry = data_.Allocations().FindAllocation(CurrentDate(), mode_);
    if (entry && IsLocked(entry->state)) allocateButton_->setEnabled(false);
    FocusPictureBox();
}

void COptionsDialog::OpenMonthPicker(QWidget* spinArrow)
{
    // Opened by the keys of a focused spin, the focus goes back to the spin, not to the box.
    const bool byKeys = spinArrow->hasFocus();
    CMonthPicker* picker = CMonthPicker::OpenBelow(spinArrow, this, shown_.YearAndMonth());
    connect(picker, &CMonthPicker::monthChanged, this, [this, picker, byKeys] {
        const QScopedValueRollback keepFocus(keyMoveKeepsFocus_, byKeys);
        shown_ = shown_.InMonth(picker->Chosen());
        ShowMonth(false);
    });
}
