// The picture of the day as the main window draws it: the still in the picture panel, its texts
// in the side panel, the text of the day in the popup over the picture, and the window timers
// of the timed pictures, and all of them brought up to date when the stills or the allocations
// change. What to show is PictureOfTheDay's choice.

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "calendar/ui/mainwindow/DesktopBackgroundKeeper.h"
#include "calendar/core/media/StillCollection.h"
#include "platform/base/Clock.h"
#include "platform/ui/Cursors.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kTextOfDayLifetimeMs = 15000;

}  // namespace

void CCalendarDlg::ShowChoice(const DayChoice& choice)
{
    if (choice.still) ShowPicture(*choice.still);
    ShowTextOfDay(choice.text);
}

void CCalendarDlg::ShowPicture(const std::string& name)
{
    const ScopedWaitCursor wait;
    if (name != lastLoadedName_) {
        picturePanel_.SetTargetSize(ControlRect(CalendarIds::kPictureFrame).size(),
                                    devicePixelRatioF());
        // Named before the load: whatever the load shows the user, the panel holds this name's
        // picture or, when the file is gone, still the previous one.
        lastLoadedName_ = name;
        const bool opened = picturePanel_.Load(data_.Stills().StillsFolder() + name);
        if (!opened || picturePanel_.IsEmpty()) pictureOfDay_.MarkUnreadable(name);
    }
    update(ControlRect(CalendarIds::kPictureFrame));
    ShowRecordTexts(name);
}

void CCalendarDlg::ShowTextOfDay(const TextOfDayChange& change)
{
    switch (change.action) {
    case TextOfDayChange::Action::Keep: return;
    case TextOfDayChange::Action::Close: return textPopup_->Close();
    case TextOfDayChange::Action::Show:
        // Keys moving the date (the grid's, a spin's) go on moving it: the text shows, the
        // focus stays.
        textPopup_->Show(Control(CalendarIds::kPictureFrame), QString::fromStdString(change.text),
                         kTextOfDayLifetimeMs,
                         keyMoveKeepsFocus_ ? CTextPopup::Focus::Leave : CTextPopup::Focus::Take);
        return;
    }
}

void CCalendarDlg::OnPictureTimer(int id)
{
    if (const auto still = pictureOfDay_.OnPictureTimer(id, DisplayedDate())) ShowPicture(*still);
}

void CCalendarDlg::OnDataChanged(const DataChange& change)
{
    if (change.stills) pictureOfDay_.RestartTimedPictures();
    if (!OptionsOpen()) RefreshPictureOfDay();
}

// The date may get another still now; the Options window's preview never touched this window's
// picture, so an unchanged still is not decoded again.
void CCalendarDlg::RefreshPictureOfDay()
{
    if (const auto still = pictureOfDay_.StillToRestore(DisplayedDate())) ShowPicture(*still);
    background_->AfterAllocationsChanged(LocalNow().DateOnly());
}
