#include "LogModel.h"

LogModel::LogModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void LogModel::setItemSize(const QSize& size)
{
    m_itemSize = size;
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_lines.size()) - 1), {Qt::SizeHintRole});
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_lines.at(index.row());
    if (role == Qt::SizeHintRole && m_itemSize.isValid())
        return m_itemSize;
    return {};
}

void LogModel::append(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    const int first = int(m_lines.size());
    beginInsertRows({}, first, first + int(lines.size()) - 1);
    m_lines.append(lines);
    endInsertRows();
    Q_EMIT linesAdded();
}

void LogModel::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
}
