// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QAbstractTableModel>
#include <QBrush>

// The job's replace rules as the window's table edits them: one row per rule, in the
// order they apply; add, remove and move up or down. A rule whose pattern cannot be
// used has its Find cell marked, with the reason as its tip. Every edit is announced
// by rulesEdited, so that the document takes the rules and the preview follows.
class ReplaceRulesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { FindColumn, ReplaceColumn, RegexColumn, MatchCaseColumn, FirstOnlyColumn, ColumnCount };

    explicit ReplaceRulesModel(QObject* parent = nullptr);

    // Shows these rules; no edit is announced.
    void setRules(const QList<ReplaceRule>& rules);
    const QList<ReplaceRule>& rules() const { return m_rules; }

    // Appends an empty rule and gives its row.
    int addRule();
    void removeRule(int row);
    // False when the row cannot move that way.
    bool moveUp(int row);
    bool moveDown(int row);

    // Why the rule in row cannot be used; empty when it can.
    QString problem(int row) const;
    // The text colour of a broken rule's Find cell; the window gives one that reads on
    // its theme.
    void setProblemLook(const QBrush& foreground) { m_problemForeground = foreground; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void rulesEdited();

private:
    bool move(int row, int to);

    QList<ReplaceRule> m_rules;
    QBrush m_problemForeground{QColor(176, 0, 32)};
};
