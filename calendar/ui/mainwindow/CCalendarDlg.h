#pragma once

// The calendar's one window (template 102): the picture of the day in its frame, the month and
// year with their spin arrows, the month grid and the linked picture of the data file; the side
// panel to the right holds the picture's texts, the telephone book and the notes and lies
// outside the window while it has its narrow width.
//
// The class is split by job, one file each:
//   CCalendarDlg.cpp            start-up order and the window's own events
//   CCalendarDlgLayout.cpp      the controls of the template, made and placed
//   CCalendarDlgNavigation.cpp  the displayed date: spin arrows, grid, month picker, Today
//   CCalendarDlgPicture.cpp     the picture of the day drawn: panel, texts, timers
//   CCalendarDlgSidePanel.cpp   the side panel: picture texts, telephone book, notes
//   CCalendarDlgCommands.cpp    commands, context menu, help, web site, About
//   CCalendarDlgTray.cpp        the tray icon and hiding behind it
//   CCalendarDlgDataFile.cpp    the data file read at start and written on the way out, and
//                               what the user is told of it
//   CCalendarDlgBackground.cpp  the picture of the day as the desktop background
//   CCalendarDlgSources.cpp     the pictures of the day from the net and their window
// What the window shows for a date is decided by PictureOfTheDay (calendar/core/pictureofday).
// The data it shows (stills, allocations, telephone book, notes) belongs to the application's
// CalendarData (calendar/core/datafile), which tells the window of every change to the stills
// or the allocations; the Options window is made when the user first opens it.

#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/navigation/ShownDate.h"
#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/mainwindow/FirstPaintReport.h"
#include "calendar/ui/mainwindow/LinkedPicture.h"
#include "calendar/ui/mainwindow/WindowTimers.h"
#include "calendar/core/pictureofday/PictureOfTheDay.h"
#include "platform/base/CalendarDateTime.h"
#include "platform/ui/PopupMenu.h"
#include "resources/layouts/DialogLayout.h"
#include "shared/controls/CTextPopup.h"
#include "shared/controls/DialogBuilder.h"
#include "resources/ArtworkBitmap.h"
#include "shared/imaging/CPicturePanel.h"

class CalendarAppServices;
class CBitmapButton;
class DesktopBackgroundKeeper;
class CHandScrollBar;
class COptionsDialog;
class CSystemTray;
class CSourcesDialog;
class PictureSources;
class CInertEdit;
class CUrlStatic;
class QLabel;
class SidePanelLists;

class CCalendarDlg : public QDialog {
    Q_OBJECT

public:
    // Builds the window and runs its initialisation: timers, the application's data read
    // (data file, texts, stills, allocations), random seed, today.
    explicit CCalendarDlg(CalendarAppServices& app, QWidget* parent = nullptr);
    // Writes the data file, unless closing the window did (done()).
    ~CCalendarDlg() override;

    // Commands of the buttons, the context menu and the tray menu, by their numbers
    // (CCalendarDlgCommands.cpp).
    void OnCommand(int commandId);
    // The About box comes from the application (it lives above this window's library).
    void SetAboutBoxFactory(std::function<QDialog*(QWidget* parent)> factory);

    // Runs until the window is closed, also while it is hidden behind the tray icon
    // (CCalendarDlgTray.cpp).
    int exec() override;
    // Closing the window writes the data file first; a failed write may be tried again
    // (CCalendarDlgDataFile.cpp).
    void done(int result) override;

    // What the window shows and holds, to look at; it changes only through the user's input,
    // its timers and its commands.
    CalendarDateTime DisplayedDate() const { return shown_.ToDateTime(); }
    const CCalendarGrid& Grid() const { return *grid_; }
    // What was chosen for the displayed date, and the timed pictures.
    const PictureOfTheDay& PictureOfDay() const { return pictureOfDay_; }
    const CPicturePanel& PicturePanel() const { return picturePanel_; }
    const CTextPopup& TextPopup() const { return *textPopup_; }
    // Timer 0 keeps the day icon current and gives the tray icon to a notification area that
    // started late; timers 1 and up are the timed pictures.
    const WindowTimers& Timers() const { return timers_; }
    const LinkedPicture& Linked() const { return linkedPicture_; }
    bool SidePanelShown() const { return sidePanelShown_; }
    // The telephone book and the notes.
    const SidePanelLists& SidePanel() const { return *sidePanel_; }
    const CSystemTray& Tray() const { return *tray_; }
    // The desktop background: the every-day setting, a change under way.
    const DesktopBackgroundKeeper& Background() const { return *background_; }
    // The picture sources: their settings, the fetch under way, the last results.
    const PictureSources& Sources() const { return *sources_; }

signals:
    // The day of the month changed since the day icon was made (timer 0).
    void DayIconChanged(const QIcon& icon);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The control of template 102 with this id, or nullptr (the grid's cells, which the grid
    // draws).
    QWidget* Control(int id) const;
    void OnInitDialog();
    // Timer 0: the day icon, a late notification area and, on a new day, the stills looked at
    // again; 1 and up: the timed pictures.
    void OnTimer(int id);
    void OnNewDay(const CalendarDateTime& today);
    QRect ControlRect(int id) const;
    void ReportFirstPaint();
    void KeepStartMinimised();
    // Layout.
    void CreateControls();
    QWidget* CreateControl(const DialogControl& row);
    QWidget* MakeCommandButton(const DialogControl& row);
    QString ButtonDescription(int id) const;
    void OrderTabStops();
    // A tab stop that lies inside the window as it is now (the side panel's only while shown).
    bool IsReachableTabStop(const QWidget* widget) const;
    // What a listener hears of the linked picture, once the data file has been read.
    void SetUpLinkedPictureArea();
    void ConnectNavigation();
    void ConnectCommands();
    // Navigation (CCalendarDlgNavigation.cpp).
    // Brings the whole window to the displayed date; first makes today the displayed date when
    // goToToday is set.
    void ShowDate(bool goToToday);
    // The spin arrows: +1 for the upper arrow, -1 for the lower one. The limits 1900 and 2100
    // beep and change nothing.
    void StepMonth(int direction);
    void StepYear(int direction);
    bool SpinHasFocus() const;
    // Shows `date`; nothing (a step past 1900 or 2100) beeps and changes nothing.
    void ShowDateOrBeep(const std::optional<ShownDate>& date);
    // A day of the month grid was clicked.
    void SelectDay(int day);
    // The grid's keys ask for a date (month 1..12): a day of the displayed month is selected as
    // a click selects it; another month is shown with that day, unless it lies past 1900 or
    // 2100 (a beep, and nothing changes).
    void GoToDate(int year, int month, int day);
    // Today: with Ctrl held the year document; else today, or today's picture drawn again.
    void OnToday(bool controlHeld);
    // Opens the month picker directly below a spin arrow, for the displayed year and month.
    void OpenMonthPicker(QWidget* spinArrow);
    // The shown date with its picture's title, as the spins describe it to a listener.
    QString ShownDateReading() const;
    void DescribeShownDate();
    void ShowChoiceTellingDate(const DayChoice& choice);
    void OnLeftButtonUp(const QPoint& point);
    // The linked picture's link, from a click on it or Enter or Space on its focused area.
    void OpenLinkedPicture();
    bool DisplaysToday() const;
    // Picture of the day (CCalendarDlgPicture.cpp).
    // The stills or the allocations changed: the timed pictures start afresh on new stills, and
    // the picture follows at once, unless the Options window is open over this one, which
    // brings it up to date when it closes.
    void OnDataChanged(const DataChange& change);
    // What the date and the desktop get now: after a change, and after the Options window.
    void RefreshPictureOfDay();
    void ShowChoice(const DayChoice& choice);
    void ShowPicture(const std::string& name);
    void ShowTextOfDay(const TextOfDayChange& change);
    void OnPictureTimer(int id);
    // Side panel (CCalendarDlgSidePanel.cpp).
    // The window's size with the side panel shown or hidden, from the layout alone.
    static QSize WindowSize(bool sidePanelShown);
    void ToggleNotes();
    void SetUpSidePanel();
    void ShowRecordTexts(const std::string& name);
    // Commands.
    // Shows the Options window over this one, made the first time; the picture of the day
    // follows once it closes.
    void OnOptions();
    bool OptionsOpen() const;
    void OpenYearDocument();
    void OpenHelp();
    void OpenWebSite();
    void ShowAndRestore();
    void ShowAboutBox();
    void ShowContextMenu(const QPoint& globalPos, MenuRequest request);
    // Desktop background.
    // The still the window shows for today, while it shows today.
    std::optional<std::string> StillShownForToday() const;
    void SetShownStillAsBackground();
    void ToggleBackgroundEveryDay();
    // The check mark and the state of the background items of either menu.
    void PrepareBackgroundItems(QMenu& menu) const;
    // Picture sources (CCalendarDlgSources.cpp).
    void SetUpPictureSources();
    // The Picture Sources window, made the first time; not modal, so the calendar goes on
    // while a fetch runs.
    void OnPictureSources();
    void TakeSourceChoices();
    // Tray.
    void AddTrayIcon();
    void OnUserMinimised();
    // Data file.
    void LoadDataFile();
    // Nothing when written (or not to be written), else what to tell the user.
    std::optional<QString> TrySaveDataFile();
    void SaveDataFile();
    void SaveDataFileBeforeExit();
    void ReportDataFileProblem(const DataFileLoad& load, const std::string& path);
    void TellChangesLostUnsaved();

    CalendarAppServices& app_;
    CalendarData& data_;
    bool exitSaveDone_ = false;
    LinkedPicture linkedPicture_;
    // The day whose stills the window has looked at last.
    CalendarDateTime stillsLookedAt_;

    ShownDate shown_;  // the displayed date
    // A key of the grid or a spin, or Today, is moving the date: the focus stays where it is.
    bool keyMoveKeepsFocus_ = false;

    CPicturePanel picturePanel_;
    std::string lastLoadedName_;  // the still the panel holds
    COptionsDialog* options_ = nullptr;  // made on first use
    WindowTimers timers_;
    PictureOfTheDay pictureOfDay_;

    ArtworkBitmap mainBackground_;
    ArtworkBitmap sidePanelBackground_;
    bool sidePanelShown_ = false;
    bool firstPaintDone_ = false;
    bool minimiseOnceShown_ = false;
    FirstPaintAction firstPaintAction_ = FirstPaintAction::None;

    DialogControls controls_;
    CCalendarGrid* grid_ = nullptr;
    CTextPopup* textPopup_ = nullptr;
    CInertEdit* monthField_ = nullptr;
    CInertEdit* yearField_ = nullptr;
    CHandScrollBar* monthSpin_ = nullptr;
    CHandScrollBar* yearSpin_ = nullptr;
    QLabel* pictureTitle_ = nullptr;
    QLabel* pictureInfo_ = nullptr;
    CUrlStatic* pictureLink_ = nullptr;
    SidePanelLists* sidePanel_ = nullptr;
    CBitmapButton* notesCaption_ = nullptr;

    DesktopBackgroundKeeper* background_ = nullptr;
    PictureSources* sources_ = nullptr;
    CSourcesDialog* sourcesDialog_ = nullptr;  // made on first use
    CSystemTray* tray_ = nullptr;
    std::unique_ptr<QMenu> contextMenu_;
    std::function<QDialog*(QWidget*)> aboutBoxFactory_;
    QPointer<QDialog> aboutBox_;
    // Last, so that it ends before anything its listener uses.
    CalendarData::Subscription dataSubscription_;
};
