/*
 * Serves two parallel string lists as a two-column table for a Qt view. The constructor keeps
 * references, so both lists must outlive the model. Row n pairs entry n of each list, and rowCount
 * sets the limit that data checks before it reads either one.
 */
#include "calendar/mainwindow/TelephoneBookModel.h"

#include <algorithm>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

TelephoneBookModel::TelephoneBookModel(const std::vector<std::string>& names,
                                       const std::vector<std::string>& numbers, QObject* parent)
    : QAbstractTableModel(parent), names_(names), numbers_(numbers)
{
}

int TelephoneBookModel::rowCount(const QModelIndex& parent) const
{
    // The data file pairs both lists; a shorter one still never reads past its end.
    return parent.isValid() ? 0 : static_cast<int>(std::min(names_.size(), numbers_.size()));
}

int TelephoneBookModel::columnCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : 2;
}

QVariant TelephoneBookModel::data(const QModelIndex& index, int role) const
{
    // With three names and two numbers, row 2 gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    return QString::fromStdString(index.column() == 0 ? names_[row] : numbers_[row]);
}

QVariant TelephoneBookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QStringLiteral("Name")
                        : LoadStringResource(CalendarIds::kNumberColumnString);
}
