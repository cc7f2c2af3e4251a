// The picture of the day: which still the window shows for its date, the timed pictures that
// interrupt it, and the text of the day over the picture.

#include <QFile>
#include <QLabel>

#include "calendar/mainwindow/CCalendarDlg.h"
#include "calendar/mainwindow/CalendarAppServices.h"
#include "calendar/media/TextCollection.h"
#include "calendar/options/COptionsDialog.h"
#include "platform/base/CRuntimeRandom.h"
#include "platform/ui/Cursors.h"
#include "resources/ResourceIds.h"
#include "shared/controls/CUrlStatic.h"

namespace {

constexpr int kTextOfDayLifetimeMs = 15000;
constexpr int kTextFrameMargin = 5;

}  // namespace

bool CCalendarDlg::ShowAllocatedPicture()
{
    const std::string name =
        options_->Allocations().GetPictureForDate(displayedDate_, app_.Stills());
    if (name.empty()) return false;
    ShowPicture(name);
    return true;
}

void CCalendarDlg::ShowRandomPicture()
{
    const StillCollection& stills = app_.Stills();
    const int count = static_cast<int>(stills.Count());
    if (count == 0) return;
    if (count == 1 && !currentPictureName_.empty()) return;
    int index = app_.Random().Next() % count;
    // With one picture there is nothing else to draw: the loop would never end.
    while (count > 1 && index == lastRandomIndex_) index = app_.Random().Next() % count;
    lastRandomIndex_ = index;
    ShowPicture(stills.At(static_cast<std::size_t>(index)).fileName);
}

void CCalendarDlg::ShowPicture(const std::string& name)
{
    currentPictureName_ = name;
    const ScopedWaitCursor wait;
    if (name != lastLoadedName_) {
        // The Options window's preview decodes for its smaller frame.
        picturePanel_.SetTargetSize(ControlRect(CalendarIds::kPictureFrame).size(),
                                    devicePixelRatioF());
        // Whether or not it loads: the panel keeps its previous picture when the file is gone.
        picturePanel_.Load(app_.Stills().StillsFolder() + name);
        lastLoadedName_ = name;
        options_->PicturePanelChanged();
    }
    update(ControlRect(CalendarIds::kPictureFrame));
    ShowRecordTexts(name);
}

void CCalendarDlg::ShowRecordTexts(const std::string& name)
{
    const StillRecord* record = app_.Stills().FindStillByName(name);
    const auto text = [record](const std::string StillRecord::*field) {
        return record ? QString::fromStdString(record->*field) : QString();
    };
    pictureTitle_->setText(text(&StillRecord::title));
    pictureInfo_->setText(text(&StillRecord::info));
    pictureLink_->SetAutoSize(false);
    pictureLink_->setText(text(&StillRecord::link));
    pictureLink_->SetTarget(text(&StillRecord::link));
    update(ControlRect(CalendarIds::kPictureTextFrame)
               .adjusted(-kTextFrameMargin, -kTextFrameMargin, kTextFrameMargin,
                         kTextFrameMargin));
}

void CCalendarDlg::ShowTextOfDay(int number)
{
    const std::optional<std::string> text = app_.Texts().GetText(number, app_.Random());
    if (!text) return textPopup_->Close();
    textPopup_->Show(Control(CalendarIds::kPictureFrame), QString::fromStdString(*text),
                    kTextOfDayLifetimeMs);
}

void CCalendarDlg::RefreshAfterOptions()
{
    lastLoadedName_.clear();
    if (ShowAllocatedPicture() || currentPictureName_.empty()) return;
    ShowPicture(currentPictureName_);
}

void CCalendarDlg::OnPictureTimer(int id)
{
    StillCollection& stills = app_.Stills();
    TimerEntry* entry = stills.TimerEntryFor(id);
    if (!entry) return;
    if (entry->showing == 0) {
        entry->showing = 1;
        if (entry->record) ShowPicture(entry->record->fileName);
        StartTimer(id, entry->displayTimeMs);
        return;
    }
    entry->showing = 0;
    StopTimer(id);
    if (!ShowAllocatedPicture()) ShowRandomPicture();
    // The entry with the longest first delay has finished: the whole cycle starts again.
    if (id != stills.TimerCount()) return;
    for (int k = 1; k <= stills.TimerCount(); ++k) StartTimer(k, stills.TimerEntryFor(k)->firstDelayMs);
}
