// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// The mask box: one line high, no wrapping, Enter types nothing. Pasted text keeps
// its line breaks, which then become part of every new name. Keeps its caret and
// selection while another control has the focus, so a variable lands where the
// caret last stood.
class MaskEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MaskEdit(QWidget* parent = nullptr);

    // The text exactly as typed or set: unlike toPlainText(), non-breaking spaces stay.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
