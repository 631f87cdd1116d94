// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplaceRulesModel.h"

#include "NameRules.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Presents a list of replace rules as an editable table, two columns of text and three of check
// boxes. This helper maps a check box column to its flag in the rule and gives null for the text
// columns; data and setData both branch on that. Edits made through the model end in rulesEdited
// after the list has changed, while setRules only resets the view.
bool* Switch(ReplaceRule& rule, int column)
{
    switch (column) {
    case ReplaceRulesModel::RegexColumn: return &rule.Regex;
    case ReplaceRulesModel::MatchCaseColumn: return &rule.MatchCase;
    case ReplaceRulesModel::FirstOnlyColumn: return &rule.FirstOnly;
    }
    return nullptr;
}

} // namespace

ReplaceRulesModel::ReplaceRulesModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ReplaceRulesModel::setRules(const QList<ReplaceRule>& rules)
{
    // A reset costs the view its selection and any open editor, so handing back the rules already
    // shown must do nothing.
    if (rules == m_rules)
        return;
    beginResetModel();
    m_rules = rules;
    endResetModel();
}

int ReplaceRulesModel::addRule()
{
    const int row = int(m_rules.size());
    beginInsertRows({}, row, row);
    m_rules.append(ReplaceRule{});
    endInsertRows();
    Q_EMIT rulesEdited();
    return row;
}

void ReplaceRulesModel::removeRule(int row)
{
    if (row < 0 || row >= m_rules.size())
        return;
    beginRemoveRows({}, row, row);
    m_rules.removeAt(row);
    endRemoveRows();
    Q_EMIT rulesEdited();
}

bool ReplaceRulesModel::move(int row, int to)
{
    // This also catches the ends of the table: moveUp on row 0 asks for row -1, and moveDown on
    // the last row asks for one past the end.
    if (row < 0 || to < 0 || row >= m_rules.size() || to >= m_rules.size() || row == to)
        return false;
    // Qt counts the destination as the row before which the moved row lands.
    beginMoveRows({}, row, row, {}, to > row ? to + 1 : to);
    // QList::move takes the final index instead: moving row 1 to 2 passes 3 to beginMoveRows but 2
    // here. Upwards, from 2 to 1, both get 1.
    m_rules.move(row, to);
    endMoveRows();
    Q_EMIT rulesEdited();
    return true;
}

bool ReplaceRulesModel::moveUp(int row)
{
    return move(row, row - 1);
}

bool ReplaceRulesModel::moveDown(int row)
{
    return move(row, row + 1);
}

QString ReplaceRulesModel::problem(int row) const
{
    // A rule with nothing to find yet is not reported, so a row just added is not marked before
    // anything is typed.
    if (row < 0 || row >= m_rules.size() || m_rules.at(row).Find.isEmpty())
        return {};
    return ReplaceRuleProblem(m_rules.at(row));
}

int ReplaceRulesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rules.size());
}

int ReplaceRulesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReplaceRulesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rules.size())
        return {};
    // A copy, because Switch needs a rule it may change and this method is const; the pointer it
    // returns is used only while the copy lives.
    ReplaceRule rule = m_rules.at(index.row());
    if (const bool* on = Switch(rule, index.column())) {
        if (role == Qt::CheckStateRole)
            return *on ? Qt::Checked : Qt::Unchecked;
        // Check box cells answer no other role, so no text appears beside the box.
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() == FindColumn ? rule.Find : rule.Replace;
    if (index.column() == FindColumn && (role == Qt::ToolTipRole || role == Qt::ForegroundRole)) {
        const QString why = problem(index.row());
        if (why.isEmpty())
            return {};
        return role == Qt::ToolTipRole ? QVariant(why) : QVariant(m_problemForeground);
    }
    return {};
}

bool ReplaceRulesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_rules.size())
        return false;
    // A reference this time, so that writing through Switch's pointer, or through text below,
    // changes the stored rule.
    ReplaceRule& rule = m_rules[index.row()];
    if (bool* on = Switch(rule, index.column())) {
        if (role != Qt::CheckStateRole)
            return false;
        // Only the full check counts as on; a partial one, whose value is 1, switches the flag
        // off.
        const bool checked = value.toInt() == Qt::Checked;
        // An unchanged value is a success but no edit: nothing is announced, and the preview need
        // not plan again. The text branch does the same.
        if (*on == checked)
            return true;
        *on = checked;
    } else {
        if (role != Qt::EditRole)
            return false;
        QString& text = index.column() == FindColumn ? rule.Find : rule.Replace;
        if (text == value.toString())
            return true;
        text = value.toString();
    }
    // The switches and the replacement decide whether the pattern is usable, too.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    Q_EMIT rulesEdited();
    return true;
}

Qt::ItemFlags ReplaceRulesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == FindColumn || index.column() == ReplaceColumn)
        return base | Qt::ItemIsEditable;
    // Whatever is not a text column counts as a check box here, so a new column must agree with
    // both this test and Switch.
    return base | Qt::ItemIsUserCheckable;
}

QVariant ReplaceRulesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FindColumn: return tr("Find");
    case ReplaceColumn: return tr("Replace With");
    case RegexColumn: return tr("Regular Expression");
    case MatchCaseColumn: return tr("Match Case");
    case FirstOnlyColumn: return tr("First Only");
    }
    return {};
}
