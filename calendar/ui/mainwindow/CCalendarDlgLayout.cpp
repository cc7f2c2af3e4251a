// The main window's controls: made from the rows of template 102, placed in dialog units, and
// given the looks of the window's artwork.

#include <QFrame>
#include <QLabel>
#include <vector>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/ControlBackground.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/sidepanel/SidePanelLists.h"
#include "platform/ui/Accessibility.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "shared/controls/CBitmapButton.h"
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

// The frame the picture of the day is drawn into is the picture, named by its title.
QFrame* MakePictureFrame(QWidget* parent)
{
    QFrame* frame = MakeSunkenFrame(parent);
    SetAccessibleRole(frame, QAccessible::Graphic);
    frame->setAccessibleName(QStringLiteral("Picture of the day"));
    return frame;
}

// The frame around the picture's texts is only a line of the artwork.
QFrame* MakeDecorativeFrame(QWidget* parent)
{
    QFrame* frame = MakeSunkenFrame(parent);
    HideFromAccessibility(frame);
    return frame;
}

}  // namespace

void CCalendarDlg::CreateControls()
{
    grid_ = new CCalendarGrid(CCalendarGrid::Mode::FullSize, this);
    // The captions say what their textless buttons do; a click on one presses its button.
    controls_ = BuildDialogControls(
        *this,
        {.layout = CalendarMainLayout::kLayout,
         .captionPictures = CalendarMainLayout::kCaptionPictures,
         .paintedCaptions = CalendarMainLayout::kPaintedCaptions},
        [this](const DialogControl& row) { return CreateControl(row); });
    notesCaption_ = controls_.As<CBitmapButton>(CalendarIds::kNotesCaption);
}

// The caption pictures above Options, Notes and Today are the template's; the grid draws its
// cells' frames itself (see AttachCells).
QWidget* CCalendarDlg::CreateControl(const DialogControl& row)
{
    using namespace CalendarIds;
    if (QWidget* control = sidePanel_->CreateControl(row)) return control;
    switch (row.id) {
    case kPictureFrame: return MakePictureFrame(this);
    case kPictureTextFrame: return MakeDecorativeFrame(this);
    case kMonthField: return monthField_ = MakeDateField(this);
    case kYearField: return yearField_ = MakeDateField(this);
    case kMonthSpin: return monthSpin_ = new CHandScrollBar(tr("Month"), monthField_, this);
    case kYearSpin: return yearSpin_ = new CHandScrollBar(tr("Year"), yearField_, this);
    case kLinkedPicture: {
        // Only an area: the window draws the linked picture into it and takes its clicks.
        auto* area = new QWidget(this);
        area->setAttribute(Qt::WA_TransparentForMouseEvents);
        return area;
    }
    case kPictureTitle: return pictureTitle_ = new QLabel(this);
    case kPictureInfo: return pictureInfo_ = new QLabel(this);
    case kPictureLink: return pictureLink_ = new CUrlStatic(this);
    case kOptionsButton:
    case kNotesButton:
    case kTodayButton: return MakeCommandButton(row);
    default: return nullptr;
    }
}

QString CCalendarDlg::ButtonDescription(int id) const
{
    using namespace CalendarIds;
    switch (id) {
    case kTodayButton: return tr("Shows today's date and picture");
    case kOptionsButton: return tr("Allocates pictures to days and adds image packs");
    case kNotesButton:
        return sidePanelShown_ ? tr("Hides the telephone book and the notes")
                               : tr("Shows the telephone book and the notes");
    default: return QString();
    }
}

// Reading order: the month and year, Today beside them, the grid, the buttons below it; then
// the side panel from its top.
void CCalendarDlg::OrderTabStops()
{
    using namespace CalendarIds;
    std::vector<QWidget*> order{monthSpin_,
                                yearSpin_,
                                Control(kTodayButton),
                                grid_,
                                Control(kOptionsButton),
                                Control(kLinkedPicture),
                                Control(kNotesButton),
                                pictureLink_};
    for (QWidget* stop : sidePanel_->TabStops()) order.push_back(stop);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void CCalendarDlg::SetUpLinkedPictureArea()
{
    QWidget* area = Control(CalendarIds::kLinkedPicture);
    if (!linkedPicture_.IsPresent()) return HideFromAccessibility(area);
    // With a link it is a link of the window, which Tab reaches and Enter or Space opens.
    const QString link = QString::fromStdString(data_.Content().linkedPictureLink);
    SetAccessibleRole(area, link.isEmpty() ? QAccessible::Graphic : QAccessible::Link);
    area->setAccessibleName(tr("Linked picture"));
    area->setAccessibleDescription(link);
    if (!link.isEmpty()) area->setFocusPolicy(Qt::TabFocus);
}

// The caption picture above the button says what it does; the button has no text.
QWidget* CCalendarDlg::MakeCommandButton(const DialogControl& row)
{
    auto* button = new CHandButton(QString(), this);
    button->setAccessibleName(QString::fromUtf8(row.text));
    button->setAccessibleDescription(ButtonDescription(row.id));
    // The window presses a focused button on Enter (keyPressEvent); none is drawn as the
    // default one.
    button->setAutoDefault(false);
    return button;
}
