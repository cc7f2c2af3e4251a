// The side panel of the main window: the texts of the picture shown, the telephone book and the
// notes. It lies outside the narrow window and comes into view when the window widens.

#include <QLabel>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "calendar/ui/sidepanel/SidePanelLists.h"
#include "calendar/core/media/StillCollection.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "shared/controls/CBitmapButton.h"
#include "shared/controls/CUrlStatic.h"

namespace {

// The side panel is shown by widening the window this much on each side: it keeps its centre.
constexpr int kSidePanelMargin = 123;
constexpr int kTextFrameMargin = 5;

}  // namespace

void CCalendarDlg::SetUpSidePanel()
{
    pictureLink_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The line keeps its place in the template: fitted to its empty text at the start it would
    // shrink to nothing, and the links of the pictures would never show.
    pictureLink_->SetAutoSize(false);
    pictureLink_->Attach();
    pictureLink_->SetHtmlFolder(QString::fromStdString(app_.Folders().html));
    pictureTitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pictureInfo_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont titleFont = pictureTitle_->font();
    titleFont.setWeight(QFont::Medium);
    pictureTitle_->setFont(titleFont);
    sidePanel_->Fill();
}

void CCalendarDlg::ShowRecordTexts(const std::string& name)
{
    const StillRecord* record = data_.Stills().FindStillByName(name);
    const auto text = [record](const std::string StillRecord::*field) {
        return record ? QString::fromStdString(record->*field) : QString();
    };
    pictureTitle_->setText(text(&StillRecord::title));
    pictureInfo_->setText(text(&StillRecord::info));
    // The picture is named by its title and described by its information line; a listener
    // hears the change.
    const QString title = text(&StillRecord::title);
    SetAccessibleTexts(Control(CalendarIds::kPictureFrame),
                       title.isEmpty() ? tr("Picture of the day") : title,
                       text(&StillRecord::info));
    pictureLink_->SetAutoSize(false);
    pictureLink_->setText(text(&StillRecord::link));
    pictureLink_->SetTarget(text(&StillRecord::link));
    update(ControlRect(CalendarIds::kPictureTextFrame)
               .adjusted(-kTextFrameMargin, -kTextFrameMargin, kTextFrameMargin,
                         kTextFrameMargin));
}

void CCalendarDlg::ToggleNotes()
{
    const int grow = sidePanelShown_ ? -kSidePanelMargin : kSidePanelMargin;
    sidePanelShown_ = !sidePanelShown_;
    notesCaption_->SetBitmap(sidePanelShown_ ? CalendarIds::kNotesShownCaptionBitmap
                                             : CalendarIds::kNotesHiddenCaptionBitmap);
    QWidget* notes = Control(CalendarIds::kNotesButton);
    SetAccessibleTexts(notes, notes->accessibleName(),
                       ButtonDescription(CalendarIds::kNotesButton));
    // The client area, not the frame: the frame's size is the window manager's business. The
    // size comes from the layout, never from the geometry read back: at a fractional scale that
    // is the device pixels divided and rounded, one window pixel off.
    const QRect target(geometry().topLeft() - QPoint(grow, 0), WindowSize(sidePanelShown_));
    SetFixedWindowSize(*this, target.size());
    // Where the compositor places the windows (Wayland) the window keeps its place and grows
    // or shrinks on the right, the side of the panel.
    if (ClientPlacesWindows()) setGeometry(target);
    update();
    // Hidden with the focus in it (its menu item chosen from the telephone list), the panel
    // hands the focus to Notes, where the user sees it.
    QWidget* focused = focusWidget();
    if (focused && !rect().intersects(QRect(focused->mapTo(this, QPoint()), focused->size()))) {
        notes->setFocus(Qt::OtherFocusReason);
    }
    Announce(this, sidePanelShown_ ? tr("Telephone book and notes shown")
                                   : tr("Telephone book and notes hidden"));
}

QSize CCalendarDlg::WindowSize(bool sidePanelShown)
{
    const QSize narrow =
        DluRect(0, 0, CalendarMainLayout::kLayout.width, CalendarMainLayout::kLayout.height).size();
    return sidePanelShown ? narrow + QSize(2 * kSidePanelMargin, 0) : narrow;
}
