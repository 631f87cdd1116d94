// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogModel.h"

// Keeps the log as a flat list of lines and serves it to a view. What a row looks like depends on
// its reason: an empty one gives a plain line, any other adds the icon, colour and tooltip of a
// failure. Each change to the lines is wrapped in the matching model signals, so views stay in
// step.
LogModel::LogModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void LogModel::setItemSize(const QSize& size)
{
    m_itemSize = size;
    // An empty list has no last row to name: the range would end at row -1.
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_lines.size()) - 1), {Qt::SizeHintRole});
}

void LogModel::setFailureLook(const QIcon& icon, const QBrush& foreground)
{
    m_failureIcon = icon;
    m_failureForeground = foreground;
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const LogLine& line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return line.text;
    case Qt::ToolTipRole:
        return line.reason.isEmpty() ? line.text : line.reason;
    case Qt::DecorationRole:
        return line.reason.isEmpty() ? QVariant() : QVariant(m_failureIcon);
    case Qt::ForegroundRole:
        // A default brush has the style NoBrush; returning nothing then leaves the view's own text
        // colour.
        return line.reason.isEmpty() || m_failureForeground.style() == Qt::NoBrush
                   ? QVariant()
                   : QVariant(m_failureForeground);
    case Qt::SizeHintRole:
        return m_itemSize.isValid() ? QVariant(m_itemSize) : QVariant();
    }
    return {};
}

void LogModel::append(const QList<LogLine>& lines)
{
    if (lines.isEmpty())
        return;
    const int first = int(m_lines.size());
    // The last row is inclusive: 3 lines added to 5 give rows 5 to 7. An empty batch would end
    // before it starts, hence the early return.
    beginInsertRows({}, first, first + int(lines.size()) - 1);
    m_lines.append(lines);
    endInsertRows();
    Q_EMIT linesAdded();
}

void LogModel::append(const QStringList& lines)
{
    QList<LogLine> plain;
    plain.reserve(lines.size());
    for (const QString& line : lines)
        plain.append(LogLine{line, {}});
    append(plain);
}

void LogModel::setLastLineReason(const QString& reason)
{
    if (m_lines.isEmpty())
        return;
    m_lines.last().reason = reason;
    const QModelIndex last = index(int(m_lines.size()) - 1);
    // Naming no roles marks them all as changed, as the reason alters the icon, the colour and the
    // tooltip together.
    Q_EMIT dataChanged(last, last);
}

void LogModel::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

QStringList LogModel::lines() const
{
    QStringList texts;
    texts.reserve(m_lines.size());
    for (const LogLine& line : m_lines)
        texts.append(line.text);
    return texts;
}

QString LogModel::reason(int row) const
{
    return row >= 0 && row < m_lines.size() ? m_lines.at(row).reason : QString();
}
