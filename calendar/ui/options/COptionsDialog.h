#pragma once

// The Options window (template 133): a compact month calendar whose allocated days carry
// thumbnails of their pictures, the picture box with a preview of the chosen picture, the three
// period buttons and the button that allocates or clears. The object is made when the user first
// opens it and is kept for the next showings; it owns only what it shows. Every showing works on
// the calendar's data (CalendarData) directly, with no copy and no undo: it looks at the Stills
// folder again when it opens, changes the allocations and the stills through the data, whose
// notice tells the other windows, and follows the changes that others make while it is open.
// Buttons ADD and DOWNLOAD install image packs into the collection and open the page that
// offers them.
//
// The class is split by job, one file each:
//   COptionsDialog.cpp            each showing started on today, the data's changes followed,
//                                 the window's events
//   COptionsDialogLayout.cpp      the controls of the template, made, placed and connected
//   COptionsDialogNavigation.cpp  the shown month and date, the selected allocation, the preview
//   COptionsDialogEditing.cpp     allocating, clearing, reassigning and the range click
//   COptionsDialogThumbnails.cpp  the window's drawing and the thumbnails of the day cells
//   COptionsDialogPacks.cpp       image packs: ADD installs one, DOWNLOAD opens their page
// Which titles a month's cells draw is decided by TitlesDrawnInMonth (calendar/core/allocations).

#include <QDialog>
#include <QScopedValueRollback>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/allocations/MonthThumbnails.h"
#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/media/AllocationKind.h"
#include "calendar/core/navigation/ShownDate.h"
#include "calendar/ui/options/ThumbnailLoader.h"
#include "platform/base/CalendarDateTime.h"
#include "resources/ArtworkBitmap.h"

class CBitmapButton;
class CCalendarGrid;
class CHandButton;
class CHandRadioButton;
class CHandScrollBar;
class CInertEdit;
class CPictureBox;
class CPicturePanel;
class QFrame;
struct DialogControl;

class COptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Borrows the calendar's data for its lifetime. The preview has a panel of its own, so the
    // main window keeps its picture meanwhile. Image packs are looked for in packsFolder, and
    // program packs run there. Thumbnails are made with decodeThumbnail; empty, with
    // DecodeThumbnail.
    COptionsDialog(CalendarData& calendarData, QString packsFolder, QWidget* parent = nullptr,
                   ThumbnailDecodeFunction decodeThumbnail = {});
    ~COptionsDialog() override;

    // Each showing starts afresh on today (see OnInitDialog).
    int exec() override;
    void open() override;

    // What the window shows, to look at; it changes only through the user's input.
    AllocationKind Mode() const { return mode_; }
    CalendarDateTime CurrentDate() const { return shown_.ToDateTime(); }
    int ShownYear() const { return shown_.Year(); }
    int ShownMonth() const { return shown_.Month() - 1; }  // 0 = January
    const std::string& SelectedTitle() const { return selectedTitle_; }
    const std::string& PreviewedTitle() const { return previewedTitle_; }
    int AllocateLabelBitmap() const { return allocateLabelBitmap_; }
    bool BackgroundLoaded() const { return !background_.IsEmpty(); }
    // The titles drawn into each day cell of the shown month, bottom layer first.
    const MonthCellTitles& CellTitles() const { return cellTitles_; }
    const CPicturePanel& PreviewPanel() const { return *previewPanel_; }
    // Whether thumbnails of the shown month are still being made (the wait cursor shows).
    bool ThumbnailsLoading() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Brings the window to the shown year and month; with resetToToday, to today first.
    void ShowMonth(bool resetToToday);
    // The allocation of the current date, of `kind` or (nullopt) of any kind in the order day,
    // user defined, month, with the window brought in line with it; nullptr when there is none.
    const AllocationEntry* SelectAllocationAt(std::optional<AllocationKind> kind);
    // Loads the selected title's picture into the preview unless it is there already.
    void UpdatePreview();
    // Draws the allocations that begin in the shown month into the day cells.
    void DrawAllocations();

    // Navigation and editing, as the controls report them.
    // From the spin arrows: clicked, the focus goes to the picture box; by keys, it stays.
    void StepMonth(int direction);
    void StepYear(int direction);
    bool SpinHasFocus() const;
    // Shows the month of `date`; nothing (a step past 1900 or 2100) beeps and changes nothing.
    void ShowMonthOrBeep(const std::optional<ShownDate>& date);
    void OnDayClick(int day, bool controlHeld);
    void OnNextMonthCellClick();
    void OnPeriodButton(AllocationKind kind);
    void OnControlKey();
    void OnAllocateOrClear();
    void OnPictureChosen(int boxIndex);
    void OnRangeClick(int day);
    void OpenMonthPicker(QWidget* spinArrow);
    // Buttons 1024 and 1025: choose and install an image pack; open the page that offers them.
    void OnAddPack();
    void OnDownload();

    void CreateControls();
    QWidget* CreateControl(const DialogControl& row);
    void ConnectControls();
    void OnInitDialog();
    void FillPictureBox();
    void SetMode(AllocationKind kind);
    void ShowAllocateLabel(int bitmap);
    void FocusPictureBox();
    void LoadPreview();
    std::string StillPath(const std::string& title) const;
    QSize ThumbnailCellSize() const;
    void RequestThumbnails();
    void UpdateWaitCursor();
    void PaintThumbnails(QPainter& painter);
    QString ChosenTitle() const;
    bool RefuseWithoutPicture();
    void ClearEntry(const AllocationEntry& entry);
    // Tells a listener of a change to the allocation of the current date, through the focused
    // control (screen readers speak what changes on the focused object only).
    void AnnounceAllocationChange(const QString& change);
    void EnableAllocateFor(const AllocationEntry* entry);
    bool IsInWindow(const QWidget* widget) const;
    // Changes the calendar's data: the window brings itself in line, so the notice the change
    // brings is not for it.
    template <typename Change>
    decltype(auto) ChangeData(Change change)
    {
        const QScopedValueRollback own(changingData_, true);
        return change();
    }
    // The stills or the allocations were changed by someone else while the window is open.
    void OnDataChanged();
    // The collection and the allocations as they are now: the titles in the box, and the
    // current date's allocation (or the first title) selected. The date, the shown month and the
    // mode stay.
    void ShowCollectionAsItIs();
    // The grid's keys ask for a date (month 1..12): applied as a plain click, or as the spin
    // arrows show another month; the focus stays in the grid for the next key.
    void OnDateRequested(int year, int month, int day);
    // What assistive tools read of a day cell: the picture the date shows, "Picture: <title>".
    QString DescribeAllocation(const CalendarDateTime& date) const;

    std::unique_ptr<CPicturePanel> previewPanel_;
    CalendarData& data_;
    QString packsFolder_;
    bool changingData_ = false;  // see ChangeData
    std::string selectedTitle_;
    std::string previewedTitle_;
    AllocationKind mode_ = AllocationKind::Day;
    bool backgroundPending_ = true;
    bool previewShown_ = false;  // the panel holds the selected title's picture
    bool thumbnailsRequested_ = false;  // a request for the shown month's thumbnails is queued
    // A key of the focused grid or spin is being applied: the focus stays there for the next
    // key, so that no key reaches the picture box by surprise.
    bool keyMoveKeepsFocus_ = false;
    // The last input in this window came from the keys: whatever it changes, the focus stays
    // where the keys were (a radio button, the Allocate button); a click moves it to the box.
    bool lastInputByKeys_ = false;
    // The current date, whose month the window shows.
    ShownDate shown_;
    ArtworkBitmap background_;
    int allocateLabelBitmap_ = 0;

    CCalendarGrid* grid_ = nullptr;
    CInertEdit* monthField_ = nullptr;
    CInertEdit* yearField_ = nullptr;
    CHandScrollBar* monthSpin_ = nullptr;
    CHandScrollBar* yearSpin_ = nullptr;
    CPictureBox* pictureBox_ = nullptr;
    QFrame* previewFrame_ = nullptr;
    CHandButton* allocateButton_ = nullptr;
    CBitmapButton* allocateLabel_ = nullptr;
    CHandButton* addPackButton_ = nullptr;
    CHandButton* downloadButton_ = nullptr;
    std::map<AllocationKind, CHandRadioButton*> periodButtons_;

    ThumbnailLoader thumbnails_;
    MonthCellTitles cellTitles_;
    // The still path of every title drawn in the shown month, by cell, bottom layer first.
    std::array<std::vector<std::string>, kMonthCellCount> cellPaths_;
    // Last, so that it ends before anything its listener uses.
    CalendarData::Subscription dataSubscription_;
};
