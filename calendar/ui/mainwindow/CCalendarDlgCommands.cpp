// The main window's commands: the Options, Notes and Today buttons, the context menu with
// Options, About, Help, Show notes, the web site and the desktop background (the month picker
// on a spin arrow's right-click), Open and Exit.

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QUrl>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "platform/base/Clock.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

constexpr char kHelpPage[] = "Help.html";

}  // namespace

void CCalendarDlg::ConnectCommands()
{
    using namespace CalendarIds;
    connect(static_cast<QAbstractButton*>(Control(kOptionsButton)), &QAbstractButton::clicked,
            this, [this] { OnCommand(kOptionsButton); });
    connect(static_cast<QAbstractButton*>(Control(kNotesButton)), &QAbstractButton::clicked, this,
            [this] { OnCommand(kNotesButton); });
    connect(static_cast<QAbstractButton*>(Control(kTodayButton)), &QAbstractButton::clicked, this,
            [this] {
                // The focus stays on Today: the text of the day shows without taking it.
                const QScopedValueRollback keepFocus(keyMoveKeepsFocus_, true);
                OnToday(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
            });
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
    case kSetBackgroundCommand: return SetShownStillAsBackground();
    case kBackgroundEveryDayCommand: return ToggleBackgroundEveryDay();
    case kExitCommand:
        // Not close(): a hidden dialog ignores that, and Exit is chosen while it is hidden.
        return reject();
    default: return;
    }
}

// Modal to this window without a nested run; its finished() refreshes the picture. Made the
// first time it is asked for and kept for the next: it holds nothing of the calendar's data.
void CCalendarDlg::OnOptions()
{
    if (!options_) {
        options_ = new COptionsDialog(data_, QString::fromStdString(app_.Folders().packs), this);
        connect(options_, &QDialog::finished, this, [this] { RefreshPictureOfDay(); });
    }
    if (!options_->isVisible()) options_->open();
}

bool CCalendarDlg::OptionsOpen() const { return options_ && options_->isVisible(); }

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
// Context menu (a right-click on a spin arrow opens the month picker instead)

void CCalendarDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The keyboard asks for the focused control, the mouse for the one under the pointer; either
    // way the menu opens where the event says, at the control or at the pointer.
    QWidget* target = event->reason() == QContextMenuEvent::Keyboard ? focusWidget()
                                                                      : childAt(event->pos());
    if (target && (target == monthSpin_ || target == yearSpin_)) {
        OpenMonthPicker(target);
    } else {
        ShowContextMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard
                                                ? MenuRequest::Keyboard
                                                : MenuRequest::Mouse);
    }
    event->accept();
}

void CCalendarDlg::ShowContextMenu(const QPoint& globalPos, MenuRequest request)
{
    const std::vector<MenuItemResource> items = LoadMenuResource(CalendarIds::kContextMenu);
    if (items.empty()) return;
    DiscardPopupMenu(contextMenu_);
    contextMenu_ = BuildPopupMenu(items, this, [this](int command) { OnCommand(command); });
    if (QAction* notes = FindMenuCommand(*contextMenu_, CalendarIds::kShowNotesCommand)) {
        notes->setCheckable(true);
        notes->setChecked(sidePanelShown_);
    }
    PrepareBackgroundItems(*contextMenu_);
    PopUpMenu(*contextMenu_, globalPos, request);
}
