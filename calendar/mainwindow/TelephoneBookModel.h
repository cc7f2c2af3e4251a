#pragma once

// The telephone book's two columns as a table over the window's name and number lists. Texts are
// made only for the rows the list view shows, so a book of thousands of entries costs nothing
// at start-up.

#include <QAbstractTableModel>
#include <string>
#include <vector>

class TelephoneBookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TelephoneBookModel(const std::vector<std::string>& names,
                       const std::vector<std::string>& numbers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<std::string>& names_;
    const std::vector<std::string>& numbers_;
};
