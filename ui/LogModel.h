#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <QStringList>
#include <QTimer>

// The job log. Lines arrive one by one, possibly thousands a second, and reach the
// view in batches: one row insertion per timer tick instead of one per line.
class LogModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit LogModel(QObject* parent = nullptr);

    // Every row reports this size, so a view with uniform item sizes scrolls over a
    // fixed width whatever the first line's length.
    void setItemSize(const QSize& size);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Queues lines; they appear at the next flush.
    void append(const QStringList& lines);
    // Moves the queued lines into the rows now.
    void flush();
    void clear();

    QStringList lines() const { return m_lines; }

Q_SIGNALS:
    void linesAdded();

private:
    QStringList m_lines;
    QStringList m_pending;
    QTimer m_flushTimer;
    QSize m_itemSize;
};
