#pragma once

// The telephone book and the notes of the main window's side panel: list view 1035 (names and
// numbers), list 1051 (note headers), the target switch 1087 with its lamps, the 24 letter
// buttons and Add, Edit and Delete, which act on whichever list is the edit target. The lists
// are the calendar's own (CalendarData, saved in the data file), kept in one case-insensitive
// order (CaseInsensitive.h) with each name beside its number and each header beside its message.
//
// Both lists are edited by one flow; they differ in two rules only. Notes refuse a new header
// that is there already. The telephone list is shown without a selection after every change,
// while an edited note stays selected: the notes list selects its first item whenever it gets
// the focus without a selection, which it does when an entry dialog opened from it closes.

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/entries/EntryPairs.h"
#include "resources/layouts/DialogLayout.h"

class CHandBitmapButton;
class EntryPairsModel;
class QAbstractItemView;
class QListView;
class QTreeView;
class QWidget;

class SidePanelLists : public QObject {
    Q_OBJECT

public:
    enum class Target { TelephoneBook, Notes };

    // Borrows the calendar's telephone book and notes (CalendarData's) for its lifetime. The
    // window is the parent of the controls, the dialogs and the message boxes.
    SidePanelLists(CalendarData::PairedLists telephoneBook, CalendarData::PairedLists notes,
                   QWidget* window);

    // The control of template 102 for this row when it is one of the side panel's lists,
    // switch, letter or Add/Edit/Delete buttons (made, placed and wired by the caller's loop);
    // nullptr for any other row.
    QWidget* CreateControl(const DialogControl& row);
    // Once the data file has been read: both lists in order and shown. The edit target is the
    // telephone book until a list takes the focus.
    void Fill();

    // The shared buttons, on the edit target.
    void Add() { Add(target_); }
    void Edit() { Edit(target_); }
    void Delete() { Delete(target_); }
    // 'A'..'W'; 'X' stands for the XYZ button (X, else Y, else Z).
    void LetterSearch(char letter);
    // The target switch.
    void ToggleTarget();

    // The tab stops in reading order: the telephone list, the switch, Add, Edit and Delete, the
    // notes list. The letter buttons are not: typing a letter in a list finds its entry.
    std::vector<QWidget*> TabStops() const;

    Target EditTarget() const { return target_; }
    // What the lists show, to look at; they change only through the buttons and dialogs.
    const EntryPairsModel& PhoneModel() const { return *phoneModel_; }
    const EntryPairsModel& NotesModel() const { return *notesModel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A name with its number, or a header with its message.
    struct Entry {
        std::string key;
        std::string value;
    };
    // The list the shared buttons act on for a target, with its two rules.
    struct EditedList {
        QAbstractItemView* view;
        EntryPairsModel& model;
        bool uniqueKeys;      // Add refuses a key that is there already (the notes)
        bool keepsSelection;  // an edited entry stays selected (the notes); else none is
    };

    QWidget* CreateButton(const DialogControl& row);
    // What the switch tells a listener: the list the buttons act on.
    void NameTargetSwitch();
    void SetUpPhoneList();
    void SetUpNotesList();
    void SetTarget(Target target);
    void OnPhoneListFocus();
    void OnNotesListFocus(Qt::FocusReason reason);

    EditedList ListOf(Target target) const;
    void Add(Target target);
    void Edit(Target target);
    void Delete(Target target);
    // The target's entry dialog filled with the entry; what it holds when it closes with OK.
    std::optional<Entry> AskEntry(Target target, const Entry& shown);
    bool RefuseExistingKey(const EditedList& list, const Entry& entry);
    bool SearchList(Target target, char letter);
    bool ConfirmDelete();

    QWidget* window_;
    EntryPairs phonePairs_;
    EntryPairs notePairs_;
    EntryPairsModel* phoneModel_ = nullptr;
    EntryPairsModel* notesModel_ = nullptr;
    QTreeView* phoneList_ = nullptr;
    QListView* notesList_ = nullptr;
    CHandBitmapButton* switch_ = nullptr;
    Target target_ = Target::TelephoneBook;
    std::vector<QWidget*> editButtons_;  // Add, Edit, Delete
};
