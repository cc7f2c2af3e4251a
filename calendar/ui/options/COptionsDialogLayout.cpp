// The Options window's controls: made from the rows of template 133, placed in dialog units, and
// connected to the handlers that navigation, editing and packs provide.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/OptionsLayout.h"
#include "shared/controls/CBitmapButton.h"

namespace {

constexpr QRgb kFieldBackground = qRgb(233, 233, 233);

// The month and year fields only show the shown month; they sit on the light grey the
// read-only fields of the artwork have, and the focus never rests in them.
CInertEdit* MakeDateField(QWidget* parent)
{
    auto* field = new CInertEdit(parent);
    field->setFocusPolicy(Qt::NoFocus);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QColor(kFieldBackground));
    field->setPalette(palette);
    return field;
}

// The captions above the push buttons are only pictures: clicks on them do nothing.
CBitmapButton* MakeLabel(QWidget* parent)
{
    auto* label = new CBitmapButton(parent);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A push button without text below its caption picture; the template's text names it for
// assistive tools.
CHandButton* MakeLabelledButton(const DialogControl& row, QWidget* parent)
{
    auto* button = new CHandButton(QString(), parent);
    button->setAccessibleName(QString::fromUtf8(row.text));
    // Enter closes the window; no button takes it.
    button->setAutoDefault(false);
    return button;
}

AllocationKind PeriodOf(int radioId)
{
    switch (radioId) {
    case CalendarIds::kMonthRadio: return AllocationKind::Month;
    case CalendarIds::kUserDefinedRadio: return AllocationKind::UserDefined;
    default: return AllocationKind::Day;
    }
}

}  // namespace

void COptionsDialog::CreateControls()
{
    grid_ = new CCalendarGrid(CCalendarGrid::Mode::Compact, this);
    grid_->AttachCells(OptionsLayout::kLayout, CalendarIds::kFirstHeaderCell,
                       CalendarIds::kFirstDayCell);
    grid_->SetCellDescription(
        [this](const CalendarDateTime& date) { return DescribeAllocation(date); });
    for (const DialogControl& row : OptionsLayout::kLayout.controls) {
        QWidget* control = CreateControl(row);
        if (!control) continue;
        control->setObjectName(QString::number(row.id));
        control->setFont(DialogTemplateFont(font()));
        QRect rect = DluRect(row.x, row.y, row.width, row.height);
        // A combo box's template height includes its drop-down list; the period label may
        // run on into the free space to its right where the desktop's font is wider.
        if (row.kind == ControlKind::ComboBox) rect.setHeight(control->sizeHint().height());
        if (row.kind == ControlKind::Static) {
            rect.setWidth(std::max(rect.width(), control->sizeHint().width()));
        }
        control->setGeometry(rect);
    }
    // The grid's cells come first in the template; the grid stays above the window's own
    // drawing of thumbnails, below nothing else.
    grid_->raise();
}

QWidget* COptionsDialog::CreateControl(const DialogControl& row)
{
    using namespace CalendarIds;
    switch (row.id) {
    case kMonthField: return monthField_ = MakeDateField(this);
    case kYearField: return yearField_ = MakeDateField(this);
    case kMonthSpin: return monthSpin_ = new CHandScrollBar(this);
    case kYearSpin: return yearSpin_ = new CHandScrollBar(this);
    case kPictureBox: return pictureBox_ = new QComboBox(this);
    case kPreviewFrame: {
        previewFrame_ = new QFrame(this);
        previewFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        previewFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
        return previewFrame_;
    }
    case kMonthRadio:
    case kUserDefinedRadio:
    case kDayRadio: {
        auto* button = new CHandRadioButton(QString::fromUtf8(row.text), this);
        periodButtons_[PeriodOf(row.id)] = button;
        return button;
    }
    case kAllocateLabel:
        allocateLabel_ = MakeLabel(this);
        ShowAllocateLabel(kAllocateLabelBitmap);
        return allocateLabel_;
    case kAddPackLabel:
    case kDownloadLabel: {
        CBitmapButton* label = MakeLabel(this);
        label->SetBitmap(row.bitmap);
        return label;
    }
    case kAllocateButton: return allocateButton_ = MakeLabelledButton(row, this);
    case kAddPackButton: return addPackButton_ = MakeLabelledButton(row, this);
    case kDownloadButton: return downloadButton_ = MakeLabelledButton(row, this);
    case CommonIds::kStatic: return new QLabel(QString::fromUtf8(row.text), this);
    default:
        // The day cells are the grid's.
        return nullptr;
    }
}

void COptionsDialog::ConnectControls()
{
    connect(grid_, &CCalendarGrid::dayClicked, this, [this](int day, Qt::KeyboardModifiers keys) {
        OnDayClick(day, keys.testFlag(Qt::ControlModifier));
    });
    connect(grid_, &CCalendarGrid::nextMonthCellClicked, this, [this] { OnNextMonthCellClick(); });
    connect(grid_, &CCalendarGrid::dateRequested, this,
            [this](int year, int month, int day) { OnDateRequested(year, month, day); });
    connect(monthSpin_, &CHandScrollBar::lineUp, this, [this] { StepMonth(+1); });
    connect(monthSpin_, &CHandScrollBar::lineDown, this, [this] { StepMonth(-1); });
    connect(yearSpin_, &CHandScrollBar::lineUp, this, [this] { StepYear(+1); });
    connect(yearSpin_, &CHandScrollBar::lineDown, this, [this] { StepYear(-1); });
    for (const auto& [kind, button] : periodButtons_) {
        connect(button, &QAbstractButton::clicked, this, [this, period = kind] {
            OnPeriodButton(period);
        });
    }
    connect(allocateButton_, &QAbstractButton::clicked, this, [this] { OnAllocateOrClear(); });
    connect(addPackButton_, &QAbstractButton::clicked, this, [this] { OnAddPack(); });
    connect(downloadButton_, &QAbstractButton::clicked, this, [this] { OnDownload(); });
    connect(pictureBox_, &QComboBox::activated, this, [this](int index) { OnPictureChosen(index); });
    connect(&thumbnails_, &ThumbnailLoader::thumbnailReady, this, [this] {
        update(grid_->geometry());
        UpdateWaitCursor();
    });
}
