// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A text field for a directory with a browse button that opens the folder picker.
// The text is whatever the user typed or picked; nothing is checked.
class DirectoryEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(QString dialogTitle READ dialogTitle WRITE setDialogTitle)
    Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden)

public:
    explicit DirectoryEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    QString dialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString& title) { m_dialogTitle = title; }

    // Hidden directories are left out of the picker unless this is set.
    bool showHidden() const { return m_showHidden; }
    void setShowHidden(bool show) { m_showHidden = show; }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_browse; }

public Q_SLOTS:
    void browse();

Q_SIGNALS:
    // Only when the text really changes, by the user or by the program.
    void textChanged(const QString& text);

private:
    QLineEdit* m_edit;
    QToolButton* m_browse;
    QString m_dialogTitle;
    bool m_showHidden = false;
};
