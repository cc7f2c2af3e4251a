#pragma once

// A list view's rows over EntryPairs: the telephone book as two columns (name, number) and the
// notes as one (the headers). Every change goes through this model, which tells the view about
// exactly the rows it touched; texts are made only for the rows the view shows, so lists of
// thousands of entries cost little to show and to change.

#include <QAbstractTableModel>
#include <QStringList>
#include <string>

#include "calendar/core/entries/EntryPairs.h"

class EntryPairsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // One column per header text: the key's, then the value's.
    EntryPairsModel(EntryPairs& pairs, QStringList columnHeaders, QObject* parent = nullptr);

    const EntryPairs& Pairs() const { return pairs_; }

    // Puts the pairs into order and shows them anew.
    void Reload();
    // The row at which the pair now stands.
    int InsertSorted(std::string key, std::string value);
    void RemoveRow(int row);
    void SetValue(int row, std::string value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    EntryPairs& pairs_;
    QStringList columnHeaders_;
};
