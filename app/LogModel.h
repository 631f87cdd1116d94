#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <QStringList>

// The job log. Lines arrive in batches (the runner gathers them for a few tens of
// milliseconds), and each batch is one row insertion, so a run of many files costs
// the view little.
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

    void append(const QStringList& lines);
    void clear();

    QStringList lines() const { return m_lines; }

Q_SIGNALS:
    void linesAdded();

private:
    QStringList m_lines;
    QSize m_itemSize;
};
