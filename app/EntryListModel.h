// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <functional>

// The job's entries as the rows of the Files list: Type, Filename / Pathname,
// Parameters, Options, with the file or directory icon before the type. The model
// shows the job's own list; every change to that list goes through it.
class EntryListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TypeColumn, PathColumn, ParametersColumn, OptionsColumn, ColumnCount };

    EntryListModel(QList<JobEntry>& entries, QObject* parent = nullptr);

    void setIcons(const QIcon& fileIcon, const QIcon& directoryIcon);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void append(const QList<JobEntry>& entries);
    // Removes the given rows, last to first; rows may come in any order and repeat.
    void removeRowList(QList<int> rows);
    void removeAll();
    // Runs change, which may replace the whole list, as one reset of the view; the
    // view is reset also when change throws.
    void replaceWith(const std::function<void()>& change);

private:
    QList<JobEntry>& m_entries;
    QIcon m_fileIcon;
    QIcon m_directoryIcon;
};
