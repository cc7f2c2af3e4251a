// The Options window's controls: made from the rows of template 133, placed in dialog units, and
// connected to the handlers that navigation, editing and packs provide.

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <iterator>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/options/CPictureBox.h"
#include "platform/ui/Accessibility.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/OptionsLayout.h"
#include "shared/controls/CBitmapButton.h"
#include "shared/controls/DialogBuilder.h"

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

// A push button without text below its caption picture, named for a listener by what it does.
CHandButton* MakeLabelledButton(const QString& name, const QString& description,
                                QWidget* parent)
{
    auto* button = new CHandButton(QString(), parent);
    button->setAccessibleName(name);
    button->setAccessibleDescription(description);
    // Enter closes the window; no button takes it.
    button->setAutoDefault(false);
    return button;
}

// The period buttons' texts have the blanks of the template around them.
CHandRadioButton* MakePeriodButton(const DialogControl& row, QWidget* parent)
{
    auto* button = new CHandRadioButton(QString::fromUtf8(row.text), parent);
    QString name = QString::fromUtf8(row.text).trimmed();
    name[0] = name[0].toUpper();
    button->setAccessibleName(name);
    button->setAccessibleDescription(QStringLiteral("Image display period"));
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
    // The captions above the push buttons press them, and a listener hears the name of the
    // button below instead.
    BuildDialogControls(
        *this,
        {.layout = OptionsLayout::kLayout, .captionPictures = OptionsLayout::kCaptionPictures},
        [this](const DialogControl& row) { return CreateControl(row); });
    // The grid's cells come first in the template; the grid stays above the window's own
    // drawing of thumbnails, below nothing else.
    grid_->raise();
    // Reading order: down the left side (month, grid, period, allocate), then down the right.
    QWidget* const order[] = {monthSpin_,
                               yearSpin_,
                               grid_,
                               periodButtons_.at(AllocationKind::Month),
                               periodButtons_.at(AllocationKind::UserDefined),
                               periodButtons_.at(AllocationKind::Day),
                               allocateButton_,
                               pictureBox_,
                               addPackButton_,
                               downloadButton_};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

// The labels and the captions of ADD and DOWNLOAD are the template's; the day cells are the
// grid's.
QWidget* COptionsDialog::CreateControl(const DialogControl& row)
{
    using namespace CalendarIds;
    switch (row.id) {
    case kMonthField: return monthField_ = MakeDateField(this);
    case kYearField: return yearField_ = MakeDateField(this);
    case kMonthSpin: return monthSpin_ = new CHandScrollBar(tr("Month"), monthField_, this);
    case kYearSpin: return yearSpin_ = new CHandScrollBar(tr("Year"), yearField_, this);
    case kPictureBox: {
        pictureBox_ = new CPictureBox(this);
        // A combo box is named by its label on this platform (its name is its text): the
        // window has none to show, so a hidden one names it for a listener.
        auto* label = new QLabel(tr("Picture"), this);
        label->setBuddy(pictureBox_);
        label->hide();
        pictureBox_->view()->setAccessibleName(tr("Pictures"));
        return pictureBox_;
    }
    case kPreviewFrame: {
        previewFrame_ = new QFrame(this);
        previewFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        previewFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The preview is the picture, named by the title previewed.
        SetAccessibleRole(previewFrame_, QAccessible::Graphic);
        previewFrame_->setAccessibleName(tr("No picture"));
        previewFrame_->setAccessibleDescription(tr("Preview of the chosen picture"));
        return previewFrame_;
    }
    case kMonthRadio:
    case kUserDefinedRadio:
    case kDayRadio: return periodButtons_[PeriodOf(row.id)] = MakePeriodButton(row, this);
    case kAllocateLabel:
        allocateLabel_ = new CBitmapButton(this);
        ShowAllocateLabel(kAllocateLabelBitmap);
        return allocateLabel_;
    // The allocate button's name follows its caption (ALLOCATE or CLEAR, ShowAllocateLabel).
    case kAllocateButton:
        return allocateButton_ = MakeLabelledButton(QString::fromUtf8(row.text), QString(), this);
    case kAddPackButton:
        return addPackButton_ = MakeLabelledButton(
                   tr("Add image pack"), tr("Installs the pictures of an image pack"), this);
    case kDownloadButton:
        return downloadButton_ = MakeLabelledButton(
                   tr("Download image packs"), tr("Opens the page that offers image packs"),
                   this);
    default: return nullptr;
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
    connect(monthSpin_, &CHandScrollBar::pickerRequested, this,
            [this] { OpenMonthPicker(monthSpin_); });
    connect(yearSpin_, &CHandScrollBar::pickerRequested, this,
            [this] { OpenMonthPicker(yearSpin_); });
    for (const auto& [kind, button] : periodButtons_) {
        connect(button, &QAbstractButton::clicked, this, [this, period = kind] {
            OnPeriodButton(period);
        });
    }
    connect(allocateButton_, &QAbstractButton::clicked, this, [this] { OnAllocateOrClear(); });
    connect(addPackButton_, &QAbstractButton::clicked, this, [this] { OnAddPack(); });
    connect(downloadButton_, &QAbstractButton::clicked, this, [this] { OnDownload(); });
    connect(pictureBox_, &CPictureBox::pictureTaken, this,
            [this](int index) { OnPictureChosen(index); });
    connect(&thumbnails_, &ThumbnailLoader::thumbnailReady, this, [this] {
        update(grid_->geometry());
        UpdateWaitCursor();
    });
}
