/*
 * Builds the widgets once from the rows it is given; from then on the list widget itself holds the
 * order and the check states, and Rows reads them back from it. A check box toggled by the user
 * and a completed move both end in SourcesChanged. Code that changes the items itself first blocks
 * the list's signals, so one action gives one notice. Result lines are looked up by name, so they
 * keep their places when sources move. The last key given or reported is remembered, which limits
 * ApodKeyChanged to real edits.
 */
#include "calendar/ui/sources/CSourcesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "platform/ui/Accessibility.h"
#include "platform/ui/AccessibleUpdate.h"

namespace {

// The settings name travels with its item, so Rows can still return it after moves; the item's
// text is only the label.
constexpr int kNameRole = Qt::UserRole;

}  // namespace

CSourcesDialog::CSourcesDialog(std::vector<Row> rows, const QString& apodKey, QWidget* parent)
    : QDialog(parent), lastKey_(apodKey)
{
    setWindowTitle(tr("Picture Sources"));
    auto* layout = new QVBoxLayout(this);

    auto* listLabel = new QLabel(tr("&Sources, the first one turned on takes the day:"), this);
    list_ = new QListWidget(this);
    list_->setAccessibleName(tr("Picture sources"));
    list_->setAccessibleDescription(
        tr("Space turns a source on or off; Alt+Up and Alt+Down move it"));
    listLabel->setBuddy(list_);
    for (const Row& row : rows) {
        auto* item = new QListWidgetItem(row.label, list_);
        item->setData(kNameRole, row.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(row.enabled ? Qt::Checked : Qt::Unchecked);
        ReadItemState(item);
    }
    list_->setCurrentRow(0);
    list_->installEventFilter(this);
    list_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    up_ = new QPushButton(tr("Move &Up"), this);
    down_ = new QPushButton(tr("Move &Down"), this);
    auto* moveButtons = new QVBoxLayout;
    moveButtons->addWidget(up_);
    moveButtons->addWidget(down_);
    moveButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list_, 1);
    listRow->addLayout(moveButtons);
    layout->addWidget(listLabel);
    layout->addLayout(listRow);

    auto* keyRow = new QFormLayout;
    apodKey_ = new QLineEdit(apodKey, this);
    apodKey_->setAccessibleName(tr("NASA API key"));
    // A key is a secret: shown only while the user types it, and never read out.
    apodKey_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    keyRow->addRow(tr("NASA API &key:"), apodKey_);
    layout->addLayout(keyRow);

    auto* results = new QFormLayout;
    for (const Row& row : rows) {
        auto* line = new QLabel(this);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Has to follow setTextInteractionFlags, which sets a click-only focus policy of its own
        // for text selectable by keyboard; in the other order Tab would skip the line.
        line->setFocusPolicy(Qt::TabFocus);
        results->addRow(row.label + QLatin1Char(':'), line);
        // SetResult finds the line through results_, so the entry must be added before the call.
        results_.push_back({row.name, row.label, line});
        SetResult(row.name, QString());
    }
    layout->addLayout(results);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    fetchNow_ = buttons->addButton(tr("&Fetch Now"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(fetchNow_, &QPushButton::clicked, this, &CSourcesDialog::FetchNowClicked);
    connect(up_, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { MoveCurrent(+1); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateMoveButtons(); });
    // The accessible text is refreshed first, so the announcement already has the new state.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        ReadItemState(item);
        if (item == list_->currentItem()) {
            Announce(this, item->data(Qt::AccessibleTextRole).toString());
        }
        emit SourcesChanged();
    });
    // editingFinished comes on Enter and again when the field loses the focus; comparing with
    // lastKey_ reports one edit once.
    const auto keyEdited = [this] {
        if (apodKey_->text() == lastKey_) return;
        lastKey_ = apodKey_->text();
        emit ApodKeyChanged(lastKey_);
    };
    connect(apodKey_, &QLineEdit::editingFinished, this, keyEdited);
    // The first row was made current before currentRowChanged was connected, so the buttons get
    // their first state here.
    UpdateMoveButtons();
}

std::vector<CSourcesDialog::Row> CSourcesDialog::Rows() const
{
    std::vector<Row> rows;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        rows.push_back({item->data(kNameRole).toString(), item->text(),
                        item->checkState() == Qt::Checked});
    }
    return rows;
}

QString CSourcesDialog::ApodKey() const { return apodKey_->text(); }

void CSourcesDialog::ReadItemState(QListWidgetItem* item)
{
    // Setting the accessible text is an item change too; unblocked, it would reach the itemChanged
    // handler and send a further SourcesChanged.
    const QSignalBlocker noChangeToTell(list_);
    item->setData(Qt::AccessibleTextRole,
                  tr("%1, %2").arg(item->text(),
                                   item->checkState() == Qt::Checked ? tr("on") : tr("off")));
}

void CSourcesDialog::ShowApodKey(const QString& key)
{
    // Remembered along with the field's text, so that leaving the field later does not report this
    // key as the user's edit.
    lastKey_ = key;
    apodKey_->setText(key);
}

void CSourcesDialog::SetResult(const QString& name, const QString& text)
{
    for (const ResultLine& result : results_) {
        if (result.name != name) continue;
        const QString shown = text.isEmpty() ? tr("not fetched yet") : text;
        result.line->setText(shown);
        // The row's label, the source, is read with it already.
        result.line->setAccessibleName(shown);
    }
}

QString CSourcesDialog::Result(const QString& name) const
{
    // An unknown name gives an empty string, while a source without a result gives the placeholder
    // text its line shows.
    for (const ResultLine& result : results_) {
        if (result.name == name) return result.line->text();
    }
    return {};
}

void CSourcesDialog::SetFetching(bool fetching)
{
    fetchNow_->setEnabled(!fetching);
    fetchNow_->setText(fetching ? tr("Fetching...") : tr("&Fetch Now"));
}

void CSourcesDialog::MoveCurrent(int direction)
{
    const int from = list_->currentRow();
    const int to = from + direction;
    if (from < 0 || to < 0 || to >= list_->count()) return;
    // Taking the item out and back in sends no itemChanged: the one notice goes below.
    const QSignalBlocker quiet(list_);
    // takeItem hands the item over and insertItem gives it back to the list. The target row needs
    // no correction: moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    QListWidgetItem* item = list_->takeItem(from);
    list_->insertItem(to, item);
    list_->setCurrentRow(to);
    // currentRowChanged is blocked as well, so the buttons are updated by hand. SourcesChanged is
    // the dialog's own signal and still goes out.
    UpdateMoveButtons();
    emit SourcesChanged();
}

bool CSourcesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt must be the only modifier. The key is consumed even when the source is at an end and
        // cannot move, so the list does not act on it too.
        if (key->modifiers() == Qt::AltModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            MoveCurrent(key->key() == Qt::Key_Up ? -1 : +1);
            return true;
        }
    }
    if (watched == list_ && event->type() == QEvent::FocusIn) ReadCurrentItemLater(list_);
    return QDialog::eventFilter(watched, event);
}

void CSourcesDialog::UpdateMoveButtons()
{
    // Without a current row this is -1 and both buttons are off; of three rows, row 0 can only go
    // down and row 2 only up.
    const int row = list_->currentRow();
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row + 1 < list_->count());
}
