#include "calendar/ui/options/COptionsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/controls/CMonthPicker.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/controls/MonthStep.h"
#include "calendar/core/media/StillCollection.h"
#include "platform/base/Clock.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/OptionsLayout.h"
#include "shared/controls/CBitmapButton.h"
#include "shared/imaging/CPicturePanel.h"

namespace {

constexpr QRgb kFieldBackground = qRgb(233, 233, 233);

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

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

COptionsDialog::COptionsDialog(CPicturePanel& picturePanel, StillCollection& stills,
                               QString packsFolder, QWidget* parent)
    : QDialog(parent, kWindowFlags),
      picturePanel_(picturePanel),
      stills_(stills),
      packsFolder_(std::move(packsFolder))
{
    const DialogLayout& layout = OptionsLayout::kLayout;
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(DluRect(0, 0, layout.width, layout.height).size());
    CreateControls();
    ConnectControls();
}

COptionsDialog::~COptionsDialog() = default;

QWidget* COptionsDialog::Control(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------------------------
// Controls

void COptionsDialog::CreateControls()
{
    grid_ = new CCalendarGrid(CCalendarGrid::Mode::Compact, this);
    grid_->AttachCells(OptionsLayout::kLayout, CalendarIds::kFirstHeaderCell,
                       CalendarIds::kFirstDayCell);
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
        controls_[row.id] = control;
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

// ---------------------------------------------------------------------------------------------
// Opening

int COptionsDialog::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void COptionsDialog::open()
{
    OnInitDialog();
    QDialog::open();
}

void COptionsDialog::OnInitDialog()
{
    SetMode(AllocationKind::Day);
    if (backgroundPending_) {
        background_.Load(CalendarIds::kOptionsBackgroundBitmap);
        backgroundPending_ = false;
    }
    FillPictureBox();
    selectedTitle_.clear();
    previewedTitle_.clear();
    ShowMonth(true);
    const bool anyPicture = pictureBox_->count() > 0;
    pictureBox_->setEnabled(anyPicture);
    allocateButton_->setEnabled(anyPicture);
    if (anyPicture && selectedTitle_.empty()) {
        pictureBox_->setCurrentIndex(0);
        selectedTitle_ = pictureBox_->itemText(0).toStdString();
        UpdatePreview();
    }
}

// Sorted without regard to letter case; pictures with equal titles give equal items.
void COptionsDialog::FillPictureBox()
{
    QStringList titles;
    for (const StillRecord& still : stills_) titles << QString::fromStdString(still.title);
    std::stable_sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    pictureBox_->clear();
    pictureBox_->addItems(titles);
    pictureBox_->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------------------------
// Month, selection and preview

void COptionsDialog::ShowMonth(bool resetToToday)
{
    if (resetToToday) {
        const CalendarDateTime now = LocalNow();
        currentDate_ = now.DateOnly();
        shownMonth_ = now.Month() - 1;
        shownYear_ = now.Year();
    }
    // The day stays, reduced to the last day of a shorter month.
    const int day =
        std::min(currentDate_.Day(), CalendarDateTime::DaysInMonth(shownYear_, shownMonth_ + 1));
    currentDate_ = CalendarDateTime::FromParts(shownYear_, shownMonth_ + 1, std::max(day, 1));
    monthField_->setText(CMonthPicker::MonthName(shownMonth_));
    yearField_->setText(QString::number(shownYear_));
    grid_->SetDate(currentDate_);
    DrawAllocations();
    if (!SelectAllocationAt(std::nullopt)) {
        SetMode(AllocationKind::Day);
        FocusPictureBox();
    }
}

const AllocationEntry* COptionsDialog::SelectAllocationAt(std::optional<AllocationKind> kind)
{
    FocusPictureBox();
    const std::vector<AllocationKind> kinds =
        kind ? std::vector{*kind}
             : std::vector{AllocationKind::Day, AllocationKind::UserDefined, AllocationKind::Month};
    for (const AllocationKind searched : kinds) {
        const AllocationEntry* entry = allocations_.FindAllocation(currentDate_, searched);
        if (!entry) continue;
        selectedTitle_ = entry->title;
        SetMode(searched);
        allocateButton_->setEnabled(!IsLocked(entry->state));
        ShowAllocateLabel(CalendarIds::kClearLabelBitmap);
        UpdatePreview();
        // Exactly this title, with case: "Sun" is not "Sunset" nor "sun". None when no picture
        // carries it.
        pictureBox_->setCurrentIndex(pictureBox_->findText(QString::fromStdString(selectedTitle_),
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
        return entry;
    }
    ShowAllocateLabel(CalendarIds::kAllocateLabelBitmap);
    // An empty collection keeps the button disabled for the whole showing.
    allocateButton_->setEnabled(pictureBox_->count() > 0);
    return nullptr;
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
        picturePanel_.SetTargetSize(previewFrame_->size(), devicePixelRatioF());
        // A file gone since the scan shows nothing rather than the panel's previous picture.
        previewShown_ = picturePanel_.Load(path);
    }
    update(previewFrame_->geometry());
}

void COptionsDialog::PicturePanelChanged()
{
    if (isVisible() && previewShown_) LoadPreview();
}

std::string COptionsDialog::StillPath(const std::string& title) const
{
    const std::string name = stills_.FindStillNameByTitle(title);
    return name.empty() ? std::string() : stills_.StillsFolder() + name;
}

void COptionsDialog::SetMode(AllocationKind kind)
{
    mode_ = kind;
    for (const auto& [period, button] : periodButtons_) button->setChecked(period == kind);
}

void COptionsDialog::ShowAllocateLabel(int bitmap)
{
    allocateLabelBitmap_ = bitmap;
    allocateLabel_->SetBitmap(bitmap);
    allocateLabel_->update();
}

void COptionsDialog::FocusPictureBox() { pictureBox_->setFocus(Qt::OtherFocusReason); }

// ---------------------------------------------------------------------------------------------
// Thumbnails

void COptionsDialog::DrawAllocations()
{
    cellTitles_ = TitlesDrawnInMonth(allocations_, shownYear_, shownMonth_ + 1);
    for (int cell = 0; cell < kMonthCellCount; ++cell) {
        cellPaths_[cell].clear();
        for (const std::string& title : cellTitles_[cell]) {
            // A title no picture carries draws nothing; the layers below it show.
            if (std::string path = StillPath(title); !path.empty()) {
                cellPaths_[cell].push_back(std::move(path));
            }
        }
    }
    // The decodes start once the caller is done, so that the preview loads and the window
    // paints before the workers take the processor.
    const QSize size = ThumbnailCellSize();
    const bool settled = std::all_of(cellPaths_.begin(), cellPaths_.end(), [&](const auto& paths) {
        return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return thumbnails_.IsSettled(path, size, devicePixelRatioF());
        });
    });
    if (!settled && !thumbnailsRequested_) {
        thumbnailsRequested_ = true;
        QMetaObject::invokeMethod(this, &COptionsDialog::RequestThumbnails, Qt::QueuedConnection);
    }
    UpdateWaitCursor();
    update(grid_->geometry());
}

void COptionsDialog::WaitForThumbnails()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    thumbnails_.WaitForAll();
}

// Rows of cells may differ by a pixel; one thumbnail serves a picture in every cell.
QSize COptionsDialog::ThumbnailCellSize() const
{
    QSize size;
    for (int cell = 0; cell < kMonthCellCount; ++cell) {
        size = size.expandedTo(grid_->DayCellRect(cell).size());
    }
    return size;
}

void COptionsDialog::RequestThumbnails()
{
    thumbnailsRequested_ = false;
    const QSize size = ThumbnailCellSize();
    for (const auto& paths : cellPaths_) {
        for (const std::string& path : paths) thumbnails_.Find(path, size, devicePixelRatioF());
    }
    UpdateWaitCursor();
}

bool COptionsDialog::ThumbnailsLoading() const
{
    if (thumbnailsRequested_) return true;
    const QSize size = ThumbnailCellSize();
    return std::any_of(cellPaths_.begin(), cellPaths_.end(), [&](const auto& paths) {
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return thumbnails_.IsPending(path, size, devicePixelRatioF());
        });
    });
}

void COptionsDialog::UpdateWaitCursor()
{
    if (ThumbnailsLoading()) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void COptionsDialog::PaintThumbnails(QPainter& painter)
{
    const QSize size = ThumbnailCellSize();
    for (int cell = 0; cell < kMonthCellCount; ++cell) {
        for (const std::string& path : cellPaths_[cell]) {
            if (const Thumbnail* thumbnail = thumbnails_.Find(path, size, devicePixelRatioF())) {
                DrawThumbnail(painter, *thumbnail, grid_->DayCellRect(cell));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Navigation

void COptionsDialog::StepMonth(int direction)
{
    const auto next = MonthAfterStep({shownYear_, shownMonth_}, direction);
    if (!next) return Beep();
    shownYear_ = next->year;
    shownMonth_ = next->month;
    ShowMonth(false);
}

void COptionsDialog::StepYear(int direction)
{
    const auto next = YearAfterStep({shownYear_, shownMonth_}, direction);
    if (!next) return Beep();
    shownYear_ = next->year;
    ShowMonth(false);
}

void COptionsDialog::OnDayClick(int day, bool controlHeld)
{
    if (controlHeld) return OnRangeClick(day);
    const int oldDay = currentDate_.Day();
    currentDate_ = CalendarDateTime::FromParts(shownYear_, shownMonth_ + 1, day);
    if (day == oldDay) return;
    grid_->MoveSelection(day - 1, oldDay - 1);
    if (!SelectAllocationAt(std::nullopt)) {
        SetMode(AllocationKind::Day);
        FocusPictureBox();
    }
}

void COptionsDialog::OnNextMonthCellClick() { StepMonth(+1); }

void COptionsDialog::OnPeriodButton(AllocationKind kind)
{
    if (kind == mode_) return FocusPictureBox();
    SetMode(kind);
    SelectAllocationAt(kind);
}

void COptionsDialog::OnControlKey()
{
    SetMode(AllocationKind::UserDefined);
    FocusPictureBox();
}

CMonthPicker* COptionsDialog::OpenMonthPicker(QWidget* spinArrow)
{
    CMonthPicker* picker = CMonthPicker::OpenBelow(spinArrow, this, shownYear_, shownMonth_);
    connect(picker, &CMonthPicker::monthChanged, this, [this](int year, int month) {
        shownYear_ = year;
        shownMonth_ = month;
        ShowMonth(false);
    });
    return picker;
}

// ---------------------------------------------------------------------------------------------
// Events

void COptionsDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (background_.IsEmpty()) {
        painter.fillRect(rect(), palette().window());
    } else {
        background_.Draw(painter, rect());
    }
    if (previewShown_) picturePanel_.Draw(painter, previewFrame_->geometry());
    PaintThumbnails(painter);
}

void COptionsDialog::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* target = childAt(event->pos());
    if (target && (target == monthSpin_ || target == yearSpin_)) OpenMonthPicker(target);
    event->accept();
}

void COptionsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return accept();
    QDialog::keyPressEvent(event);
}

// Ctrl prepares the range click whatever control has the focus.
bool COptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) OnControlKey();
    }
    return QDialog::eventFilter(watched, event);
}

void COptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    qApp->installEventFilter(this);
}

void COptionsDialog::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}
