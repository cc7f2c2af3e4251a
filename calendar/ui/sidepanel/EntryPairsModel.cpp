/*
 * Shows EntryPairs as a flat table and carries out its changes. Insertions, removals and
 * reordering stand between the matching begin and end calls of Qt, without which attached views
 * and their selections would keep stale rows.
 */
#include "calendar/ui/sidepanel/EntryPairsModel.h"

#include <utility>

EntryPairsModel::EntryPairsModel(EntryPairs& pairs, QStringList columnHeaders, QObject* parent)
    : QAbstractTableModel(parent), pairs_(pairs), columnHeaders_(std::move(columnHeaders))
{
}

void EntryPairsModel::Reload()
{
    beginResetModel();
    pairs_.BringIntoOrder();
    endResetModel();
}

int EntryPairsModel::InsertSorted(std::string key, std::string value)
{
    // The row is needed before the insertion, since beginInsertRows must announce it; it has to be
    // the place that Insert then chooses.
    const int row = static_cast<int>(pairs_.InsertionIndex(key));
    beginInsertRows({}, row, row);
    pairs_.Insert(std::move(key), std::move(value));
    endInsertRows();
    return row;
}

void EntryPairsModel::RemoveRow(int row)
{
    // The row is not checked here: it must be an existing one.
    beginRemoveRows({}, row, row);
    pairs_.Remove(static_cast<std::size_t>(row));
    endRemoveRows();
}

void EntryPairsModel::SetValue(int row, std::string value)
{
    pairs_.SetValue(static_cast<std::size_t>(row), std::move(value));
    // With a single column the value is not on show, so there is no cell to refresh.
    if (columnCount() > 1) emit dataChanged(index(row, 1), index(row, 1), {Qt::DisplayRole});
}

int EntryPairsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : static_cast<int>(pairs_.Size());
}

int EntryPairsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnHeaders_.size());
}

QVariant EntryPairsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    return QString::fromStdString(index.column() == 0 ? pairs_.Key(row) : pairs_.Value(row));
}

QVariant EntryPairsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnHeaders_.size()) {
        return {};
    }
    return columnHeaders_[section];
}
