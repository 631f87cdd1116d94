// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTableView;
class ReplaceRulesModel;

// The rules after the mask, beside the mask: the replace rules' table with Add,
// Remove, Move Up and Move Down, the case of the name and of the extension, the
// counter's width, step and order, and what a name that is taken gets. Its controls
// take no value the job cannot hold; a suffix without "%n" is marked and not taken.
// Hidden until its button (placed beside the mask) opens it, or until a job with rules
// is shown, so that a window without rules keeps its layout.
class RulesPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit RulesPanel(QWidget* parent = nullptr);

    // The button that opens and closes the panel, for the window to place.
    QToolButton* opener() const { return m_heading; }

    // Shows the job's rules; no edit is announced.
    void showRules(const Job& job);
    // A job whose rules after the mask are the controls' (its other fields default).
    Job rules() const;

Q_SIGNALS:
    void edited();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setUpTable();
    void setUpSettings();
    void suffixChanged();
    void showSuffixLook(bool bad);
    void updateButtons();

    QToolButton* m_heading = nullptr;
    ReplaceRulesModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QComboBox* m_nameCase = nullptr;
    QComboBox* m_extensionCase = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_step = nullptr;
    QComboBox* m_order = nullptr;
    QCheckBox* m_reverse = nullptr;
    QCheckBox* m_perDirectory = nullptr;
    QComboBox* m_onConflict = nullptr;
    QLineEdit* m_suffix = nullptr;
    QString m_suffixTaken = DefaultConflictSuffix();
    bool m_showing = false;
};
