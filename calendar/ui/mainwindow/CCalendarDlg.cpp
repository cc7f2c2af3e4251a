// The main window's start-up order and its own window events: painting, the mouse over the
// linked picture, moves, minimising and keys.

#include "calendar/ui/mainwindow/CCalendarDlg.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/fetch/PictureSources.h"
#include "calendar/ui/mainwindow/CSystemTray.h"
#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "calendar/ui/mainwindow/DesktopBackgroundKeeper.h"
#include "calendar/ui/sidepanel/SidePanelLists.h"
#include "platform/base/CRuntimeRandom.h"
#include "platform/base/Clock.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "shared/controls/EdgeDrawing.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

}  // namespace

CCalendarDlg::CCalendarDlg(CalendarAppServices& app, QWidget* parent)
    : QDialog(parent, kWindowFlags),
      app_(app),
      data_(app.Data()),
      timers_(*this, [this](int id) { OnTimer(id); }),
      pictureOfDay_(data_.Stills(), data_.Allocations(), data_.Texts(), app.Random(), timers_)
{
    // Before the controls: the window's accessible tree leaves out their decoration. The main
    // window is a frame, not a dialog: a screen reader speaks a dialog's labels again with every
    // notification in it (the text of the day), where the date moved to has just been heard with
    // its picture.
    SetAccessibleRole(this, QAccessible::Window);
    SetFixedWindowSize(*this, WindowSize(false));
    setMouseTracking(true);
    firstPaintAction_ = FirstPaintActionFromEnvironment();
    sidePanel_ = new SidePanelLists(data_.TelephoneBook(), data_.Notes(), this);
    background_ = new DesktopBackgroundKeeper(data_, app.Random(), this);
    SetUpPictureSources();
    CreateControls();
    OrderTabStops();
    ConnectNavigation();
    textPopup_ = new CTextPopup(this);
    OnInitDialog();
    ConnectCommands();
    AddTrayIcon();
    dataSubscription_ = data_.Listen([this](const DataChange& change) { OnDataChanged(change); });
}

// A window that goes without being closed (the session ends) still writes what it holds.
CCalendarDlg::~CCalendarDlg()
{
    if (!exitSaveDone_) TrySaveDataFile();
}

QWidget* CCalendarDlg::Control(int id) const { return controls_.Find(id); }

QRect CCalendarDlg::ControlRect(int id) const
{
    const QWidget* control = Control(id);
    return control ? control->geometry() : QRect();
}

void CCalendarDlg::OnInitDialog()
{
    timers_.StartTimer(CalendarIds::kDayTimer, CalendarIds::kDayTimerIntervalMs);
    grid_->AttachCells(CalendarMainLayout::kLayout, CalendarIds::kFirstHeaderCell,
                       CalendarIds::kFirstDayCell);
    mainBackground_.Load(CalendarIds::kMainBackgroundBitmap);
    sidePanelBackground_.Load(CalendarIds::kSidePanelBackgroundBitmap);
    // The data file, the texts and the stills. A damaged data file has been moved aside by the
    // reader; the window goes on with what was read, so the user still gets the calendar.
    LoadDataFile();
    stillsLookedAt_ = LocalNow().DateOnly();
    SetUpLinkedPictureArea();
    setWindowIcon(LoadIconResource(CalendarIds::kWindowIcon));
    SetUpSidePanel();
    // The first control in reading order: the side panel, hidden at the start, is not seen.
    monthSpin_->setFocus(Qt::OtherFocusReason);
    picturePanel_.SetTargetSize(ControlRect(CalendarIds::kPictureFrame).size(),
                                devicePixelRatioF());
    picturePanel_.TellEachBrokenFileOnce();

    pictureOfDay_.RestartTimedPictures();
    app_.Random().Seed(static_cast<std::uint32_t>(NowSeconds()));

    ShowDate(true);
    background_->AtStart(LocalNow().DateOnly(), StillShownForToday());
    sources_->FetchDue(LocalNow().DateOnly());
    // Not the user's minimise: nothing is saved for it (see changeEvent).
    if (app_.TakeStartMinimised()) {
        setWindowState(windowState() | Qt::WindowMinimized);
        minimiseOnceShown_ = true;
    }
}

void CCalendarDlg::OnTimer(int id)
{
    if (id != CalendarIds::kDayTimer) return OnPictureTimer(id);
    if (tray_) tray_->ShowIconIfTrayAppeared();
    const QIcon icon = app_.UpdateDayIcon();
    if (!icon.isNull()) emit DayIconChanged(icon);
    const CalendarDateTime today = LocalNow().DateOnly();
    if (today != stillsLookedAt_) OnNewDay(today);
    background_->OnClockTick(today);
}

// Another program (the adder, a pack installed by dovrinctl, a file manager) may have changed
// the Stills folder during the day: what it did shows from the new day on, before the new day's
// picture goes to the desktop. The new day's pictures from the net follow as they arrive.
void CCalendarDlg::OnNewDay(const CalendarDateTime& today)
{
    stillsLookedAt_ = today;
    data_.RescanStills();
    sources_->FetchDue(today);
}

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
    if (linkedPicture_.IsPresent() && Control(CalendarIds::kLinkedPicture)->hasFocus()) {
        DrawFocusRect(painter, linkedPicture_.DrawnRect().adjusted(-2, -2, 2, 2));
    }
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
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The linked picture's area, reached with Tab, opens its link as a click on it does.
    if ((enter || event->key() == Qt::Key_Space) &&
        focusWidget() == Control(CalendarIds::kLinkedPicture)) {
        return OpenLinkedPicture();
    }
    // Enter presses the focused button; where no control takes it, it closes the window.
    if (enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) return button->click();
        return accept();
    }
    if (IsContextMenuShortcut(*event)) return SendKeyboardContextMenu(this);
    QDialog::keyPressEvent(event);
}

// Tab and Shift+Tab pass by the controls outside the window: the side panel's while the window
// is narrow.
bool CCalendarDlg::focusNextPrevChild(bool next)
{
    QWidget* start = focusWidget() ? focusWidget() : this;
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (IsReachableTabStop(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate && candidate != start);
    return false;
}

bool CCalendarDlg::IsReachableTabStop(const QWidget* widget) const
{
    if (!widget || widget == this || widget->window() != this || widget->focusProxy()) {
        return false;
    }
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
        !widget->isVisibleTo(this)) {
        return false;
    }
    return rect().intersects(QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()));
}
