// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryListModel.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Adapts a list of job entries, held by reference and owned elsewhere, to Qt's table views. Reads
// go straight to that list, so nothing is cached and the list must outlive the model. Each change
// is bracketed by the matching begin and end calls, which keep attached views and their indexes in
// step with the rows.
EntryListModel::EntryListModel(QList<JobEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent)
    , m_entries(entries)
{
}

void EntryListModel::setIcons(const QIcon& fileIcon, const QIcon& directoryIcon)
{
    m_fileIcon = fileIcon;
    m_directoryIcon = directoryIcon;
}

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int EntryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const JobEntry& entry = m_entries.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TypeColumn: return entry.Kind;
        case PathColumn: return entry.Path;
        case ParametersColumn: return entry.Filters;
        case OptionsColumn: return entry.Options;
        }
    } else if (role == Qt::DecorationRole && index.column() == TypeColumn) {
        return IsDirectoryEntry(entry) ? m_directoryIcon : m_fileIcon;
    }
    return {};
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TypeColumn: return tr("Type");
    case PathColumn: return tr("Filename / Pathname");
    case ParametersColumn: return tr("Parameters");
    case OptionsColumn: return tr("Options");
    }
    return {};
}

void EntryListModel::append(const QList<JobEntry>& entries)
{
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    // Qt takes an inclusive last row: adding 3 entries to 5 announces rows 5 to 7. An empty list
    // would put last before first, hence the early return.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    m_entries.append(entries);
    endInsertRows();
}

void EntryListModel::removeRowList(QList<int> rows)
{
    // Descending order keeps the row numbers still to be handled valid after each removal.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // A repeated row would break the neighbour test below and be removed twice.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Neighbouring rows go in one step, so deleting a whole large list is not quadratic.
    qsizetype i = 0;
    // Rows 7, 5, 3, 2 give three removals: 7, then 5, then 2 to 3.
    while (i < rows.size()) {
        const int last = rows.at(i);
        int first = last;
        while (i + 1 < rows.size() && rows.at(i + 1) == first - 1) {
            ++i;
            --first;
        }
        ++i;
        if (first < 0 || last >= m_entries.size())
            continue;
        beginRemoveRows({}, first, last);
        m_entries.remove(first, last - first + 1);
        endRemoveRows();
    }
}

void EntryListModel::removeAll()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void EntryListModel::replaceWith(const std::function<void()>& change)
{
    beginResetModel();
    // The destructor ends the reset on every way out of this scope, so begin and end stay paired.
    struct EndReset
    {
        EntryListModel* model;
        ~EndReset() { model->endResetModel(); }
    } endReset{this};
    change();
}
