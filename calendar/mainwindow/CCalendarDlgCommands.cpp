// The main window's commands: the Notes and Today buttons, the context menu with About, Help,
// Show notes and the web site, the month picker on the spin arrows, and Open.

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>
#include <algorithm>

#include "calendar/mainwindow/CCalendarDlg.h"
#include "calendar/mainwindow/CMonthPicker.h"
#include "calendar/mainwindow/CalendarAppServices.h"
#include "calendar/mainwindow/HandControls.h"
#include "calendar/options/COptionsDialog.h"
#include "platform/base/Clock.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"

namespace {

// The side panel is shown by widening the window this much on each side: it keeps its centre.
constexpr int kSidePanelMargin = 123;
constexpr char kHelpPage[] = "Help.html";

// Closed now, deleted once the command it may be running has returned.
void Discard(std::unique_ptr<QMenu>& menu)
{
    if (!menu) return;
    QMenu* old = menu.release();
    old->hide();
    old->deleteLater();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls

QWidget* CCalendarDlg::CreateCommandControl(const DialogControl& row)
{
    using namespace CalendarIds;
    switch (row.id) {
    case kOptionsButton:
    case kNotesButton:
    case kTodayButton: {
        // The caption picture above the button says what it does; the button has no text.
        auto* button = new CHandButton(QString(), this);
        button->setAccessibleName(QString::fromUtf8(row.text));
        // The window presses a focused button on Enter (keyPressEvent); none is drawn as the
        // default one.
        button->setAutoDefault(false);
        return button;
    }
    case kOptionsCaption:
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

void CCalendarDlg::SetUpCommands()
{
    using namespace CalendarIds;
    connect(static_cast<QAbstractButton*>(Control(kOptionsButton)), &QAbstractButton::clicked,
            this, [this] { OnCommand(kOptionsButton); });
    connect(static_cast<QAbstractButton*>(Control(kNotesButton)), &QAbstractButton::clicked, this,
            [this] { OnCommand(kNotesButton); });
    connect(options_, &QDialog::finished, this, [this] { RefreshAfterOptions(); });
    connect(static_cast<QAbstractButton*>(Control(kTodayButton)), &QAbstractButton::clicked, this,
            [this] {
                OnToday(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
            });
    AddTrayIcon();
}

// ---------------------------------------------------------------------------------------------
// Commands

void CCalendarDlg::OnCommand(int commandId)
{
    using namespace CalendarIds;
    switch (commandId) {
    case kAboutCommand: return ShowAboutBox();
    case kHelpCommand: return OpenHelp();
    case kWebSiteCommand: return OpenWebSite();
    case kOpenCommand: return ShowAndRestore();
    case kOptionsCommand: return OnOptions();
    case kShowNotesCommand:
    case kNotesButton: return ToggleNotes();
    case kExitCommand:
        // Not close(): a hidden dialog ignores that, and Exit is chosen while it is hidden.
        return reject();
    default: return;
    }
}

// Modal to this window without a nested run; its finished() refreshes the picture.
void CCalendarDlg::OnOptions()
{
    if (!options_->isVisible()) options_->open();
}

void CCalendarDlg::ToggleNotes()
{
    const int grow = sidePanelShown_ ? -kSidePanelMargin : kSidePanelMargin;
    sidePanelShown_ = !sidePanelShown_;
    notesCaption_->SetBitmapFiles(LoadBitmapResource(
        sidePanelShown_ ? CalendarIds::kNotesShownCaptionBitmap
                        : CalendarIds::kNotesHiddenCaptionBitmap));
    // The client area, not the frame: the frame's size is the window manager's business.
    const QRect target = geometry().adjusted(-grow, 0, grow, 0);
    setFixedSize(target.size());
    setGeometry(target);
    update();
}

void CCalendarDlg::OnToday(bool controlHeld)
{
    if (controlHeld) return OpenYearDocument();
    const CalendarDateTime today = LocalNow().DateOnly();
    const bool onToday = today.Year() == displayedDate_.Year() &&
                         today.Month() == displayedDate_.Month() &&
                         today.Day() == displayedDate_.Day();
    if (!onToday) {
        grid_->InvalidateCell(displayedDate_.Day() - 1);
        return ShowDate(true);
    }
    // Today once more: another text for the same picture, or another random picture.
    if (ShowAllocatedPicture()) {
        ShowTextOfDay(-1);
    } else {
        ShowRandomPicture();
    }
}

void CCalendarDlg::OpenYearDocument()
{
    const ScopedWaitCursor wait;
    const QString name = QString::asprintf("%02d.doc", LocalNow().Year() % 100);
    ShellOpen({QString::fromStdString(app_.Folders().cal) + name, QString()});
}

void CCalendarDlg::OpenHelp()
{
    const ScopedWaitCursor wait;
    const QString html = QString::fromStdString(app_.Folders().html);
    // The page as a file: address; a folder name with '#' or '%' is encoded, not cut.
    ShellOpen({QUrl::fromLocalFile(html + QLatin1String(kHelpPage)).toString(QUrl::FullyEncoded),
               html});
}

void CCalendarDlg::OpenWebSite()
{
    const ScopedWaitCursor wait;
    ShellOpen({ProductWebSiteAddress(), QString::fromStdString(app_.Folders().packs)});
}

void CCalendarDlg::ShowAndRestore()
{
    minimiseOnceShown_ = false;
    show();
    showNormal();
    raise();
    activateWindow();
}

void CCalendarDlg::SetAboutBoxFactory(std::function<QDialog*(QWidget* parent)> factory)
{
    aboutBoxFactory_ = std::move(factory);
}

void CCalendarDlg::ShowAboutBox()
{
    // Asked again (the tray menu works while the box is open): the open box comes to the front.
    if (aboutBox_) {
        aboutBox_->raise();
        aboutBox_->activateWindow();
        return;
    }
    if (!aboutBoxFactory_) return;
    aboutBox_ = aboutBoxFactory_(this);
    aboutBox_->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the window, without a nested run of its own.
    aboutBox_->open();
}

// ---------------------------------------------------------------------------------------------
// Context menu and month picker

void CCalendarDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* target = childAt(event->pos());
    if (target && (target == monthSpin_ || target == yearSpin_)) {
        OpenMonthPicker(target);
    } else {
        ShowContextMenu(event->globalPos());
    }
    event->accept();
}

void CCalendarDlg::ShowContextMenu(const QPoint& globalPos)
{
    const std::vector<MenuItemResource> items = LoadMenuResource(CalendarIds::kContextMenu);
    if (items.empty()) return;
    Discard(contextMenu_);
    contextMenu_ = BuildPopupMenu(items, this, [this](int command) { OnCommand(command); });
    if (QAction* notes = FindMenuCommand(*contextMenu_, CalendarIds::kShowNotesCommand)) {
        notes->setCheckable(true);
        notes->setChecked(sidePanelShown_);
    }
    contextMenu_->popup(globalPos);
}

CMonthPicker* CCalendarDlg::OpenMonthPicker(QWidget* spinArrow)
{
    CMonthPicker* picker = CMonthPicker::OpenBelow(spinArrow, this, displayedYear_, displayedMonth_);
    connect(picker, &CMonthPicker::monthChanged, this, [this](int year, int month) {
        displayedYear_ = year;
        displayedMonth_ = month;
        ShowDate(false);
    });
    return picker;
}
