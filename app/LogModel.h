// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QBrush>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QStringList>

// One line of the log; a file that failed carries the reason beside its exact text.
struct LogLine
{
    QString text;
    QString reason;
};

// The job log. Lines arrive in batches (the runner gathers them for a few tens of
// milliseconds), and each batch is one row insertion, so a run of many files costs
// the view little. A failed line shows an icon and a colour, and its reason as the
// tooltip.
class LogModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit LogModel(QObject* parent = nullptr);

    // Every row reports this size, so a view with uniform item sizes scrolls over a
    // fixed width whatever the first line's length.
    void setItemSize(const QSize& size);
    void setFailureLook(const QIcon& icon, const QBrush& foreground);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void append(const QList<LogLine>& lines);
    void append(const QStringList& lines);
    // The reason of the last line's failure, arriving after the line itself.
    void setLastLineReason(const QString& reason);
    void clear();

    QStringList lines() const;
    // Empty for a line that reports no failure.
    QString reason(int row) const;

Q_SIGNALS:
    void linesAdded();

private:
    QList<LogLine> m_lines;
    QSize m_itemSize;
    QIcon m_failureIcon;
    QBrush m_failureForeground;
};
