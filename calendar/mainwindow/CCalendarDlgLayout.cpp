// The main window's controls: made from the rows of template 102, placed in dialog units, and
// given the looks of the window's artwork.

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTreeView>

#include "calendar/mainwindow/CCalendarDlg.h"
#include "calendar/mainwindow/ControlBackground.h"
#include "calendar/mainwindow/HandControls.h"
#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "shared/controls/CUrlStatic.h"

namespace {

// The month and year fields only show the date; the focus never rests in them.
CInertEdit* MakeDateField(QWidget* parent)
{
    auto* field = new CInertEdit(parent);
    field->setFocusPolicy(Qt::NoFocus);
    UseControlBackground(field);
    return field;
}

QFrame* MakeSunkenFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

}  // namespace

void CCalendarDlg::CreateControls()
{
    grid_ = new CCalendarGrid(CCalendarGrid::Mode::FullSize, this);
    for (const DialogControl& row : CalendarMainLayout::kLayout.controls) {
        QWidget* control = CreateControl(row);
        if (!control) continue;
        control->setObjectName(QString::number(row.id));
        control->setFont(DialogTemplateFont(font()));
        control->setGeometry(DluRect(row.x, row.y, row.width, row.height));
        controls_[row.id] = control;
    }
}

QWidget* CCalendarDlg::CreateControl(const DialogControl& row)
{
    using namespace CalendarIds;
    switch (row.id) {
    case kPictureFrame:
    case kPictureTextFrame: return MakeSunkenFrame(this);
    case kMonthField: return monthField_ = MakeDateField(this);
    case kYearField: return yearField_ = MakeDateField(this);
    case kMonthSpin: return monthSpin_ = new CHandScrollBar(this);
    case kYearSpin: return yearSpin_ = new CHandScrollBar(this);
    case kLinkedPicture: {
        // Only an area: the window draws the linked picture into it and takes its clicks.
        auto* area = new QWidget(this);
        area->setAttribute(Qt::WA_TransparentForMouseEvents);
        return area;
    }
    case kPictureTitle: return pictureTitle_ = new QLabel(this);
    case kPictureInfo: return pictureInfo_ = new QLabel(this);
    case kPictureLink: return pictureLink_ = new CUrlStatic(this);
    case kPhoneList: return phoneList_ = new QTreeView(this);
    case kNotesList: return notesList_ = new QListWidget(this);
    default: break;
    }
    // The grid draws its cells' frames itself (see AttachCells). The Options window is not part
    // of the program, so its button and caption are not there, nor are buttons whose commands
    // are still missing.
    return CreateCommandControl(row);
}

QWidget* CCalendarDlg::CreateCommandControl(const DialogControl& row)
{
    using namespace CalendarIds;
    switch (row.id) {
    case kNotesButton:
    case kTodayButton: {
        // The caption picture above the button says what it does; the button has no text.
        auto* button = new CHandButton(QString(), this);
        button->setAccessibleName(QString::fromUtf8(row.text));
        // Enter closes the window; a button with the focus takes Space, not Enter, and none is
        // drawn as the default one.
        button->setAutoDefault(false);
        return button;
    }
    case kNotesCaption:
    case kTodayCaption: {
        auto* caption = new CBitmapButton(this);
        caption->SetBitmapFiles(LoadBitmapResource(row.bitmap));
        caption->setAccessibleName(QString::fromUtf8(row.text));
        caption->setFocusPolicy(Qt::NoFocus);
        // Only a picture: a click on it goes to the window below.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (row.id == kNotesCaption) notesCaption_ = caption;
        return caption;
    }
    default: return nullptr;
    }
}
