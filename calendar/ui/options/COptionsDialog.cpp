// The Options window: each showing started afresh on today with the Stills folder looked at
// again, the changes others make to the calendar's data followed while it is open, and the
// window's own keyboard and context-menu events.

#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/options/CPictureBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <algorithm>

#include "calendar/ui/controls/HandControls.h"
#include "shared/imaging/CPicturePanel.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/PopupMenu.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/OptionsLayout.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

}  // namespace

COptionsDialog::COptionsDialog(CalendarData& calendarData, QString packsFolder, QWidget* parent,
                               ThumbnailDecodeFunction decodeThumbnail)
    : QDialog(parent, kWindowFlags),
      previewPanel_(std::make_unique<CPicturePanel>()),
      data_(calendarData),
      packsFolder_(std::move(packsFolder)),
      thumbnails_(std::move(decodeThumbnail))
{
    const DialogLayout& layout = OptionsLayout::kLayout;
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(DluRect(0, 0, layout.width, layout.height).size());
    previewPanel_->TellEachBrokenFileOnce();
    CreateControls();
    ConnectControls();
    dataSubscription_ = data_.Listen([this](const DataChange&) { OnDataChanged(); });
}

COptionsDialog::~COptionsDialog() = default;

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
    // Pictures another program put into the Stills folder since the last look are offered.
    ChangeData([this] { data_.RescanStills(); });
    SetMode(AllocationKind::Day);
    if (backgroundPending_) {
        background_.Load(CalendarIds::kOptionsBackgroundBitmap);
        backgroundPending_ = false;
    }
    FillPictureBox();
    selectedTitle_.clear();
    previewedTitle_.clear();
    const bool anyPicture = pictureBox_->count() > 0;
    pictureBox_->setEnabled(anyPicture);
    // Showing the month selects the date's allocation and with it decides button 1022.
    ShowMonth(true);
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
    for (const StillRecord& still : data_.Stills()) titles << QString::fromStdString(still.title);
    std::stable_sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    pictureBox_->clear();
    pictureBox_->addItems(titles);
    pictureBox_->setCurrentIndex(-1);
}

void COptionsDialog::OnDataChanged()
{
    if (changingData_ || !isVisible()) return;
    ShowCollectionAsItIs();
}

void COptionsDialog::ShowCollectionAsItIs()
{
    FillPictureBox();
    // A title may now belong to another file: the preview is loaded afresh.
    previewedTitle_.clear();
    if (pictureBox_->count() > 0) {
        // A window opened on an empty collection had both disabled.
        pictureBox_->setEnabled(true);
        allocateButton_->setEnabled(true);
        if (!SelectAllocationAt(std::nullopt)) {
            pictureBox_->setCurrentIndex(0);
            selectedTitle_ = pictureBox_->itemText(0).toStdString();
            UpdatePreview();
        }
    }
    DrawAllocations();
    update();
}

// ---------------------------------------------------------------------------------------------
// Events

void COptionsDialog::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* target = childAt(event->pos());
    if (target && (target == monthSpin_ || target == yearSpin_)) OpenMonthPicker(target);
    event->accept();
}

void COptionsDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused push button (not a period button); elsewhere it closes the
    // window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QAbstractButton*>(focusWidget());
        if (button && !button->isCheckable()) return button->click();
        return accept();
    }
    if (IsContextMenuShortcut(*event)) return SendKeyboardContextMenu(this);
    QDialog::keyPressEvent(event);
}

// Whether the keys or the mouse came last, for where a change leaves the focus; and Ctrl, which
// prepares the range click whatever control has the focus.
bool COptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress;
    if ((key || event->type() == QEvent::MouseButtonPress) &&
        IsInWindow(qobject_cast<QWidget*>(watched))) {
        lastInputByKeys_ = key;
        if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) OnControlKey();
    }
    return QDialog::eventFilter(watched, event);
}

// This window, its controls and their popups (the picture box's open list is a window of its
// own, whose parent is the box). A window over this one (a message box, the file dialog, the
// progress window) is a child of it too, but what is typed there belongs to that window.
bool COptionsDialog::IsInWindow(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == this) return true;
        if (widget->isWindow() && widget->windowType() != Qt::Popup) return false;
    }
    return false;
}

void COptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lastInputByKeys_ = false;
    qApp->installEventFilter(this);
}

void COptionsDialog::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}
