#include "calendar/ui/sidepanel/SidePanelLists.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>
#include <algorithm>
#include <iterator>

#include "calendar/ui/sidepanel/CNoteEntryDlg.h"
#include "calendar/ui/sidepanel/CPhoneEntryDlg.h"
#include "calendar/ui/sidepanel/CaseInsensitive.h"
#include "calendar/ui/sidepanel/EntryPairsModel.h"
#include "calendar/ui/controls/HandControls.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AccessibleUpdate.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "shared/controls/EdgeDrawing.h"

using namespace CalendarIds;

namespace {

constexpr QRgb kListBackground = qRgb(233, 233, 233);

// A list that shows the keyboard focus as a dotted frame inside its border, also while it is
// empty (the style shows it only on a current row), and draws its border itself: a grey line in
// whole device pixels. The style's line, drawn in window pixels, falls outside the list's own
// device pixels on some sides at a fractional scale and is not seen there.
template <typename View>
class FocusFramedView : public View {
public:
    using View::View;

protected:
    bool event(QEvent* event) override
    {
        // The scroll area paints its frame and the corner between its scroll bars; the rest is
        // the view's own.
        if (event->type() != QEvent::Paint) return View::event(event);
        QPainter painter(this);
        // Inside the line the list's own colour, also in the device pixels a window pixel of
        // the frame has beside the line.
        const QColor line = this->palette().color(QPalette::Mid);
        DrawFilled3dRect(painter, this->rect(), line, line, this->palette().color(QPalette::Base));
        PaintScrollBarCorner(painter);
        return true;
    }
    void paintEvent(QPaintEvent* event) override
    {
        View::paintEvent(event);
        if (!this->hasFocus()) return;
        QPainter painter(this->viewport());
        DrawFocusRect(painter, this->viewport()->rect().adjusted(1, 1, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        View::focusInEvent(event);
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        View::focusOutEvent(event);
        this->viewport()->update();
    }

private:
    void PaintScrollBarCorner(QPainter& painter)
    {
        const QWidget* vertical = this->verticalScrollBar()->parentWidget();
        const QWidget* horizontal = this->horizontalScrollBar()->parentWidget();
        if (!vertical->isVisible() || !horizontal->isVisible()) return;
        QStyleOption option;
        option.initFrom(this);
        option.rect =
            QRect(vertical->x(), horizontal->y(), vertical->width(), horizontal->height());
        this->style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &option, &painter, this);
    }
};

void UseListBackground(QWidget* list)
{
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(kListBackground));
    list->setPalette(palette);
}

// The letter of a letter button: 'A'..'W', and 'X' for the XYZ button; 0 for other controls.
char LetterOfButton(int id)
{
    const auto* found = std::find(std::begin(kLetterButtons), std::end(kLetterButtons), id);
    if (found == std::end(kLetterButtons)) return 0;
    return static_cast<char>('A' + (found - std::begin(kLetterButtons)));
}

// The row of the selected item, if one is selected.
std::optional<int> SelectedRow(const QAbstractItemView* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return rows.front().row();
}

void SelectRow(QAbstractItemView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    list->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The telephone list is shown anew after every change, with no row selected.
void ClearSelection(QAbstractItemView* list) { list->selectionModel()->clear(); }

}  // namespace

SidePanelLists::SidePanelLists(CalendarData::PairedLists telephoneBook,
                               CalendarData::PairedLists notes, QWidget* window)
    : QObject(window),
      window_(window),
      phonePairs_(telephoneBook.keys, telephoneBook.values, CompareWithoutCase),
      notePairs_(notes.keys, notes.values, CompareWithoutCase)
{
    phoneModel_ = new EntryPairsModel(
        phonePairs_, {QStringLiteral("Name"), LoadStringResource(kNumberColumnString)}, this);
    notesModel_ = new EntryPairsModel(notePairs_, {QString()}, this);
}

// ---------------------------------------------------------------------------------------------
// Controls

QWidget* SidePanelLists::CreateControl(const DialogControl& row)
{
    switch (row.id) {
    case kPhoneList:
        phoneList_ = new FocusFramedView<QTreeView>(window_);
        SetUpPhoneList();
        return phoneList_;
    case kNotesList:
        notesList_ = new FocusFramedView<QListView>(window_);
        SetUpNotesList();
        return notesList_;
    case kTargetSwitch:
        switch_ = new CHandBitmapButton(window_);
        connect(switch_, &QAbstractButton::clicked, this, &SidePanelLists::ToggleTarget);
        SetTarget(target_);
        return switch_;
    case kAddButton:
    case kEditButton:
    case kDeleteButton: return CreateButton(row);
    default: return LetterOfButton(row.id) ? CreateButton(row) : nullptr;
    }
}

QWidget* SidePanelLists::CreateButton(const DialogControl& row)
{
    // The side panel's picture carries the label; the button only takes the clicks, and the
    // template's text names it for a listener.
    auto* button = new CHandButton(QString(), window_);
    button->setAccessibleName(QString::fromUtf8(row.text));
    if (LetterOfButton(row.id)) {
        button->setAccessibleDescription(tr("Goes to the first entry that begins with %1")
                                             .arg(QString::fromUtf8(row.text)));
    }
    button->setFlat(true);
    button->setAutoDefault(false);
    // Add, Edit and Delete are reached with Tab too; the letters have the lists' own search.
    const bool tabStop = row.id == kAddButton || row.id == kEditButton || row.id == kDeleteButton;
    button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (tabStop) editButtons_.push_back(button);
    const int id = row.id;
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        switch (id) {
        case kAddButton: return Add();
        case kEditButton: return Edit();
        case kDeleteButton: return Delete();
        default: return LetterSearch(LetterOfButton(id));
        }
    });
    return button;
}

void SidePanelLists::SetUpPhoneList()
{
    phoneList_->setAccessibleName(tr("Telephone book"));
    phoneList_->setModel(phoneModel_);
    phoneList_->setRootIsDecorated(false);
    phoneList_->setUniformRowHeights(true);
    phoneList_->setItemsExpandable(false);
    phoneList_->setSelectionMode(QAbstractItemView::SingleSelection);
    phoneList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    phoneList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    phoneList_->header()->setSectionsClickable(false);
    phoneList_->header()->setSectionsMovable(false);
    // A list view keeps the system's colours; only the notes list box sits on the grey.
    phoneList_->installEventFilter(this);
    connect(phoneList_, &QAbstractItemView::doubleClicked, this,
            [this] { Edit(Target::TelephoneBook); });
}

void SidePanelLists::SetUpNotesList()
{
    notesList_->setAccessibleName(tr("Notes"));
    notesList_->setModel(notesModel_);
    notesList_->setUniformItemSizes(true);
    notesList_->setSelectionMode(QAbstractItemView::SingleSelection);
    notesList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    notesList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UseListBackground(notesList_);
    notesList_->installEventFilter(this);
    connect(notesList_, &QAbstractItemView::doubleClicked, this, [this] { Edit(Target::Notes); });
}

void SidePanelLists::Fill()
{
    phoneModel_->Reload();
    notesModel_->Reload();
    // Measured in the list's own font, which the window sets after making the control.
    const QFontMetrics metrics(phoneList_->font());
    phoneList_->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("XXXXXXXXXXXXXX")) + 15);
    phoneList_->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("XXXXXXXXXXXXt")) + 15);
    const std::vector<QWidget*> stops = TabStops();
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

std::vector<QWidget*> SidePanelLists::TabStops() const
{
    std::vector<QWidget*> stops{phoneList_, switch_};
    stops.insert(stops.end(), editButtons_.begin(), editButtons_.end());
    stops.push_back(notesList_);
    return stops;
}

// ---------------------------------------------------------------------------------------------
// Edit target

void SidePanelLists::SetTarget(Target target)
{
    target_ = target;
    switch_->SetBitmap(target == Target::TelephoneBook ? kPhoneBookLampBitmap : kNotesLampBitmap);
    switch_->update();
    NameTargetSwitch();
}

void SidePanelLists::NameTargetSwitch()
{
    SetAccessibleTexts(switch_,
                       target_ == Target::TelephoneBook ? tr("Buttons act on: Telephone book")
                                                        : tr("Buttons act on: Notes"),
                       tr("Switches the list that the letter buttons, Add, Edit and Delete act "
                          "on"));
}

void SidePanelLists::ToggleTarget()
{
    SetTarget(target_ == Target::TelephoneBook ? Target::Notes : Target::TelephoneBook);
}

// A letter typed into a list runs the search of its letter button (X, Y and Z that of the XYZ
// button), so the letters need no Tab stops of their own.
char TypedLetter(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString text = key.text();
    if (text.size() != 1 || text[0].unicode() > 0x7f || !text[0].isLetter()) return 0;
    const char letter = static_cast<char>(text[0].toUpper().unicode());
    return letter >= 'X' ? 'X' : letter;
}

bool SidePanelLists::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == phoneList_ || watched == notesList_)) {
        if (const char letter = TypedLetter(*static_cast<QKeyEvent*>(event))) {
            LetterSearch(letter);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == phoneList_) OnPhoneListFocus();
        if (watched == notesList_) OnNotesListFocus(static_cast<QFocusEvent*>(event)->reason());
    }
    return QObject::eventFilter(watched, event);
}

void SidePanelLists::OnPhoneListFocus()
{
    SetTarget(Target::TelephoneBook);
    notesList_->selectionModel()->clearSelection();
    // Where the keys start in the list, also after a change left no entry current: the first
    // entry, not selected until the keys select it (as a list view shows it).
    if (!phoneList_->currentIndex().isValid() && phoneModel_->rowCount() > 0) {
        phoneList_->selectionModel()->setCurrentIndex(phoneModel_->index(0, 0),
                                                      QItemSelectionModel::NoUpdate);
    }
    ReadCurrentItemLater(phoneList_);
}

void SidePanelLists::OnNotesListFocus(Qt::FocusReason reason)
{
    SetTarget(Target::Notes);
    const bool byTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (notesModel_->rowCount() == 0) {
        // Nothing to choose here: the focus goes on to the switch, the target stays. Tab goes
        // on from the empty list instead: sent back to the switch, it would circle there.
        if (!byTab) switch_->setFocus(Qt::OtherFocusReason);
    } else if (!SelectedRow(notesList_)) {
        SelectRow(notesList_, 0);
    }
    ReadCurrentItemLater(notesList_);
}

// ---------------------------------------------------------------------------------------------
// Shared buttons: one flow for both lists

SidePanelLists::EditedList SidePanelLists::ListOf(Target target) const
{
    if (target == Target::TelephoneBook) return {phoneList_, *phoneModel_, false, false};
    return {notesList_, *notesModel_, true, true};
}

void SidePanelLists::Add(Target target)
{
    const EditedList list = ListOf(target);
    const std::optional<Entry> entry = AskEntry(target, {});
    if (!entry) return;
    if (list.uniqueKeys && RefuseExistingKey(list, *entry)) return;
    list.model.InsertSorted(entry->key, entry->value);
    if (!list.keepsSelection) ClearSelection(list.view);
}

void SidePanelLists::Edit(Target target)
{
    const EditedList list = ListOf(target);
    const std::optional<int> row = SelectedRow(list.view);
    if (!row) return;
    const auto position = static_cast<std::size_t>(*row);
    const Entry old{list.model.Pairs().Key(position), list.model.Pairs().Value(position)};
    const std::optional<Entry> entry = AskEntry(target, old);
    if (!entry) return;
    if (entry->key != old.key) {
        // Taken out and put in again at its place, and selected there where the list keeps its
        // selection: the notes list, getting the focus back from the dialog, would otherwise
        // select its first note.
        list.model.RemoveRow(*row);
        const int now = list.model.InsertSorted(entry->key, entry->value);
        if (list.keepsSelection) SelectRow(list.view, now);
    } else if (entry->value != old.value) {
        list.model.SetValue(*row, entry->value);
    }
    if (!list.keepsSelection) ClearSelection(list.view);
}

// Both lists show no selection after a deletion.
void SidePanelLists::Delete(Target target)
{
    const EditedList list = ListOf(target);
    const std::optional<int> row = SelectedRow(list.view);
    if (!row || !ConfirmDelete()) return;
    list.model.RemoveRow(*row);
    ClearSelection(list.view);
}

void SidePanelLists::LetterSearch(char letter)
{
    // The XYZ button tries each letter in turn; every failed try has already cleared the
    // selection and moved the focus to the switch.
    const std::string letters = letter == 'X' ? std::string("XYZ") : std::string(1, letter);
    for (const char each : letters) {
        if (SearchList(target_, each)) return;
    }
    // The focus is on the switch, which does not say why.
    const QString tried = letter == 'X' ? tr("X, Y or Z") : QString(QChar::fromLatin1(letter));
    Announce(window_, tr("No entry begins with %1").arg(tried));
}

std::optional<SidePanelLists::Entry> SidePanelLists::AskEntry(Target target, const Entry& shown)
{
    if (target == Target::TelephoneBook) {
        CPhoneEntryDlg dialog(shown.key, shown.value, window_);
        if (!dialog.Run()) return std::nullopt;
        return Entry{dialog.Name(), dialog.Number()};
    }
    CNoteEntryDlg dialog(shown.key, shown.value, window_);
    if (!dialog.Run()) return std::nullopt;
    return Entry{dialog.Header(), dialog.Message()};
}

bool SidePanelLists::RefuseExistingKey(const EditedList& list, const Entry& entry)
{
    if (!list.model.Pairs().FindEqual(entry.key)) return false;
    ShowMessageBox(window_, {LoadStringResource(kEntryExistsString),
                             LoadStringResource(kAppTitleString), MessageBoxButtons::Ok,
                             MessageBoxIcon::Information});
    return true;
}

bool SidePanelLists::ConfirmDelete()
{
    const MessageBoxResult answer = ShowMessageBox(
        window_, {LoadStringResource(kConfirmDeleteString), LoadStringResource(kAppTitleString),
                  MessageBoxButtons::YesNo, MessageBoxIcon::Question});
    return answer != MessageBoxResult::No;
}

// The focus goes to the list first (which makes it the target, as it already is); a letter that
// no entry starts with leaves nothing selected and the focus on the switch.
bool SidePanelLists::SearchList(Target target, char letter)
{
    const EditedList list = ListOf(target);
    const bool hadFocus = list.view->hasFocus();
    list.view->setFocus(Qt::OtherFocusReason);
    const auto found = list.model.Pairs().FindFirst(
        [letter](std::string_view key) { return StartsWithLetter(key, letter); });
    if (!found) {
        list.view->selectionModel()->clearSelection();
        switch_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const int row = static_cast<int>(*found);
    const bool foundWhereTheKeysWere = hadFocus && list.view->currentIndex().row() == row;
    SelectRow(list.view, row);
    // A move to another entry of the focused list tells the entry, as does the focus coming to
    // the list. Found where the keys were, the entry is told in words: a screen reader does not
    // speak again what has the focus already.
    if (foundWhereTheKeysWere) {
        QStringList columns;
        for (int column = 0; column < list.model.columnCount(); ++column) {
            columns << list.model.index(row, column).data().toString();
        }
        Announce(window_, columns.join(QStringLiteral(", ")));
    }
    return true;
}
