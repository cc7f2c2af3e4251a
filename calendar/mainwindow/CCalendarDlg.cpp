#include "calendar/mainwindow/CCalendarDlg.h"

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "calendar/mainwindow/CalendarAppServices.h"
#include "calendar/mainwindow/DateTitle.h"
#include "calendar/mainwindow/HandControls.h"
#include "calendar/mainwindow/SidePanelLists.h"
#include "calendar/media/TextCollection.h"
#include "calendar/options/COptionsDialog.h"
#include "platform/base/CRuntimeRandom.h"
#include "platform/base/Clock.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "shared/controls/CUrlStatic.h"

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
// Window timers never fire faster than this, as on the platform the timed pictures come from.
constexpr int kShortestTimerMs = 10;
constexpr QRgb kListBackground = qRgb(233, 233, 233);
constexpr char kDataFileName[] = "Dovrin.db";

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

// Lists and the read-only fields sit on a light grey, as on the window's artwork.
void UseControlBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(kListBackground));
    widget->setPalette(palette);
}

// The month and year fields only show the date; the focus never rests in them.
CInertEdit* MakeDateField(QWidget* parent)
{
    auto* field = new CInertEdit(parent);
    field->setFocusPolicy(Qt::NoFocus);
    UseControlBackground(field);
    return field;
}

}  // namespace

CCalendarDlg::CCalendarDlg(CalendarAppServices& app, QWidget* parent)
    : QDialog(parent, kWindowFlags), app_(app)
{
    const DialogLayout& layout = CalendarMainLayout::kLayout;
    setFixedSize(DluRect(0, 0, layout.width, layout.height).size());
    setMouseTracking(true);
    firstPaintAction_ = FirstPaintActionFromEnvironment();
    sidePanel_ = new SidePanelLists(data_, this);
    CreateControls();
    ConnectNavigation();
    textPopup_ = new CTextPopup(this);
    options_ = new COptionsDialog(picturePanel_, app_.Stills(), this);
    OnInitDialog();
    SetUpCommands();
}

CCalendarDlg::~CCalendarDlg() { SaveDataFile(); }

QWidget* CCalendarDlg::Control(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QRect CCalendarDlg::ControlRect(int id) const
{
    const QWidget* control = Control(id);
    return control ? control->geometry() : QRect();
}

// ---------------------------------------------------------------------------------------------
// Controls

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
    if (QWidget* control = sidePanel_->CreateControl(row)) return control;
    switch (row.id) {
    case kPictureFrame:
    case kPictureTextFrame: {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        return frame;
    }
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
    default: break;
    }
    // The grid draws its cells' frames itself (see AttachCells). Options, Notes and Today come
    // with their commands (CCalendarDlgCommands.cpp); buttons whose commands are still missing
    // are not there.
    return CreateCommandControl(row);
}

void CCalendarDlg::ConnectNavigation()
{
    connect(grid_, &CCalendarGrid::dayClicked, this, [this](int day) { SelectDay(day); });
    connect(grid_, &CCalendarGrid::nextMonthCellClicked, this, [this] { StepMonth(+1); });
    connect(monthSpin_, &CHandScrollBar::lineUp, this, [this] { StepMonth(+1); });
    connect(monthSpin_, &CHandScrollBar::lineDown, this, [this] { StepMonth(-1); });
    connect(yearSpin_, &CHandScrollBar::lineUp, this, [this] { StepYear(+1); });
    connect(yearSpin_, &CHandScrollBar::lineDown, this, [this] { StepYear(-1); });
}

void CCalendarDlg::FillSidePanelLists()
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

// ---------------------------------------------------------------------------------------------
// Initialisation and date

void CCalendarDlg::OnInitDialog()
{
    StartTimer(CalendarIds::kDayTimer, CalendarIds::kDayTimerIntervalMs);
    grid_->AttachCells(CalendarMainLayout::kLayout, CalendarIds::kFirstHeaderCell,
                       CalendarIds::kFirstDayCell);
    mainBackground_.LoadResource(CalendarIds::kMainBackgroundBitmap);
    sidePanelBackground_.LoadResource(CalendarIds::kSidePanelBackgroundBitmap);
    // A damaged data file has been moved aside by the reader; the window goes on with what was
    // read, so the user still gets the calendar.
    LoadDataFile();
    setWindowIcon(LoadIconResource(CalendarIds::kWindowIcon));
    FillSidePanelLists();
    const QRect frame = ControlRect(CalendarIds::kPictureFrame);
    picturePanel_.SetTargetSize(frame.size(), devicePixelRatioF());

    app_.Texts().LoadTexts();
    app_.Stills().ScanStills(*this);
    options_->Allocations().MergeStillAllocations(app_.Stills());
    app_.Random().Seed(static_cast<std::uint32_t>(NowSeconds()));

    lastRandomIndex_ = -1;
    ShowDate(true);
    // Not the user's minimise: nothing is saved for it (see changeEvent).
    if (app_.TakeStartMinimised()) {
        setWindowState(windowState() | Qt::WindowMinimized);
        minimiseOnceShown_ = true;
    }
}

void CCalendarDlg::ShowDate(bool goToToday)
{
    if (goToToday) {
        const CalendarDateTime now = LocalNow();
        displayedDate_ = now.DateOnly();
        displayedMonth_ = now.Month() - 1;
        displayedYear_ = now.Year();
    }
    // A 31st becomes the last day of a shorter month.
    const int day = std::min(displayedDate_.Day(),
                             CalendarDateTime::DaysInMonth(displayedYear_, displayedMonth_ + 1));
    displayedDate_ = CalendarDateTime::FromParts(displayedYear_, displayedMonth_ + 1, day);
    setWindowTitle(WindowTitleForDate(displayedDate_));

    setUpdatesEnabled(false);
    grid_->SetDate(displayedDate_);
    grid_->InvalidateForNewMonth(day);
    monthField_->setText(EnglishMonthName(displayedMonth_));
    yearField_->setText(QString::number(displayedYear_));
    setUpdatesEnabled(true);

    ShowPictureOfDisplayedDate();
}

void CCalendarDlg::ShowPictureOfDisplayedDate()
{
    if (!ShowAllocatedPicture()) ShowRandomPicture();
    ShowTextOfDay(displayedDate_.DayOfYear());
}

// ---------------------------------------------------------------------------------------------
// Navigation

void CCalendarDlg::StepMonth(int direction)
{
    if (direction > 0) {
        if (displayedMonth_ == 11) {
            if (displayedYear_ >= kLastYear) return Beep();
            ++displayedYear_;
            displayedMonth_ = 0;
        } else {
            ++displayedMonth_;
        }
    } else {
        if (displayedMonth_ == 0) {
            if (displayedYear_ <= kFirstYear) return Beep();
            --displayedYear_;
            displayedMonth_ = 11;
        } else {
            --displayedMonth_;
        }
    }
    ShowDate(false);
}

void CCalendarDlg::StepYear(int direction)
{
    if ((direction > 0 && displayedYear_ >= kLastYear) ||
        (direction < 0 && displayedYear_ <= kFirstYear)) {
        return Beep();
    }
    displayedYear_ += direction > 0 ? 1 : -1;
    ShowDate(false);
}

void CCalendarDlg::OnLeftButtonUp(const QPoint& point)
{
    if (!linkedPicture_.Contains(point) || data_.linkedPictureLink.empty()) return;
    const ScopedWaitCursor wait;
    ShellOpen({QString::fromStdString(data_.linkedPictureLink),
               QString::fromStdString(app_.Folders().html)});
}

void CCalendarDlg::SelectDay(int day)
{
    const int oldDay = displayedDate_.Day();
    if (day == oldDay) return;
    const CalendarDateTime date = CalendarDateTime::FromParts(displayedYear_, displayedMonth_ + 1, day);
    if (!date.IsValid()) return;
    displayedDate_ = date;
    grid_->MoveSelection(day - 1, oldDay - 1);
    ShowPictureOfDisplayedDate();
}

// ---------------------------------------------------------------------------------------------
// Timers

void CCalendarDlg::OnTimer(int id)
{
    if (id != CalendarIds::kDayTimer) return OnPictureTimer(id);
    const QIcon icon = app_.UpdateDayIcon();
    if (!icon.isNull()) emit DayIconChanged(icon);
}

void CCalendarDlg::StartTimer(int id, int intervalMs)
{
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(std::max(intervalMs, kShortestTimerMs));
}

void CCalendarDlg::StopTimer(int id)
{
    if (const auto found = timers_.find(id); found != timers_.end()) found->second->stop();
}

bool CCalendarDlg::IsTimerRunning(int id) const
{
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second->isActive();
}

int CCalendarDlg::TimerInterval(int id) const
{
    const auto found = timers_.find(id);
    return found == timers_.end() ? -1 : found->second->interval();
}

// ---------------------------------------------------------------------------------------------
// Data file

void CCalendarDlg::LoadDataFile()
{
    data_.linkedPictureSize = -1;
    data_.linkedPictureBytes.clear();
    const std::string path = app_.Folders().program + kDataFileName;
    const DataFileLoadResult result = ::LoadDataFile(path, data_);
    // The allocation list belongs to the Options window; the data file only carries it.
    options_->Allocations() = std::exchange(data_.allocations, AllocationList());
    linkedPicture_.Load(data_.linkedPictureSize, data_.linkedPictureBytes);
    // A file that is there but could not be read whole stays as it is: saving over it would
    // replace the user's only copy with what little this run has.
    saveAllowed_ = result != DataFileLoadResult::Unreadable &&
                   result != DataFileLoadResult::DamagedLeftInPlace;
    ReportDataFileProblem(result, QFile::decodeName(QByteArray::fromStdString(path)));
}

void CCalendarDlg::ReportDataFileProblem(DataFileLoadResult result, const QString& path)
{
    QString text;
    switch (result) {
    case DataFileLoadResult::DamagedMovedAside:
        text = tr("The data file %1 was damaged. Dovrin kept what it could read and moved the "
                  "damaged file aside, next to it, with the ending \".damaged\".")
                   .arg(path);
        break;
    case DataFileLoadResult::DamagedLeftInPlace:
        text = tr("The data file %1 is damaged and could not be moved aside. Dovrin shows what "
                  "it could read and will not write the file in this session.")
                   .arg(path);
        break;
    case DataFileLoadResult::Unreadable:
        text = tr("The data file %1 cannot be read. Your telephone book, notes and allocations "
                  "are not shown, and Dovrin will not write the file in this session.")
                   .arg(path);
        break;
    default: return;
    }
    ShowMessageBox(this, {text, LoadStringResource(CalendarIds::kAppTitleString),
                          MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}

void CCalendarDlg::SaveDataFile()
{
    if (!saveAllowed_) return;
    std::swap(data_.allocations, options_->Allocations());
    ::SaveDataFile(app_.Folders().program + kDataFileName, data_);
    std::swap(data_.allocations, options_->Allocations());
}

// ---------------------------------------------------------------------------------------------
// Window events

// A desktop may map the window of a "-min" start as a normal one all the same (X11 does): it is
// minimised again, once, as soon as it shows.
void CCalendarDlg::KeepStartMinimised()
{
    if (!minimiseOnceShown_ || isMinimized()) return;
    minimiseOnceShown_ = false;
    QMetaObject::invokeMethod(this, &QWidget::showMinimized, Qt::QueuedConnection);
}

void CCalendarDlg::paintEvent(QPaintEvent*)
{
    KeepStartMinimised();
    QPainter painter(this);
    if (mainBackground_.IsEmpty()) {
        painter.fillRect(rect(), palette().window());
    } else {
        mainBackground_.Draw(painter, 0, 0);
        if (sidePanelShown_) {
            sidePanelBackground_.Draw(painter, mainBackground_.Width() - 10, 0);
        }
    }
    picturePanel_.Draw(painter, ControlRect(CalendarIds::kPictureFrame));
    linkedPicture_.Draw(painter, ControlRect(CalendarIds::kLinkedPicture));
    ReportFirstPaint();
}

void CCalendarDlg::ReportFirstPaint()
{
    if (firstPaintDone_) return;
    firstPaintDone_ = true;
    if (firstPaintAction_ == FirstPaintAction::None) return;
    WriteFirstPaintLine();
    if (firstPaintAction_ == FirstPaintAction::ReportAndQuit) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void CCalendarDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) OnLeftButtonUp(event->position().toPoint());
    QDialog::mouseReleaseEvent(event);
}

void CCalendarDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (linkedPicture_.IsPresent()) {
        if (linkedPicture_.Contains(event->position().toPoint())) {
            setCursor(HandCursor());
        } else {
            unsetCursor();
        }
    }
    QDialog::mouseMoveEvent(event);
}

void CCalendarDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (textPopup_->IsOpen()) textPopup_->Reposition(Control(CalendarIds::kPictureFrame));
}

void CCalendarDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only the user's minimise (a spontaneous state change) saves and hides behind the tray
    // icon; the "-min" start does neither. Without a notification area the minimised window
    // stays reachable through the task bar (OnUserMinimised).
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous()) return;
    if (isMinimized()) {
        OnUserMinimised();
    } else {
        KeepStartMinimised();
    }
}

void CCalendarDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button; where no control takes it, it closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) return button->click();
        return accept();
    }
    QDialog::keyPressEvent(event);
}
