// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaskEdit.h"

#include <QKeyEvent>
#include <QTextDocument>

MaskEdit::MaskEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    // A scroll bar would take its space from the single line.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString MaskEdit::text() const
{
    // The raw text separates paragraphs with U+2029, which is turned back into a line break here.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QSize MaskEdit::sizeHint() const
{
    // One text line plus margins and frame: a 16-pixel font, margin 2 and frame 1 give 16 + 4 + 2
    // + 2 = 24.
    const int height = fontMetrics().height() + 2 * int(document()->documentMargin())
                       + 2 * frameWidth() + 2;
    return {QPlainTextEdit::sizeHint().width(), height};
}

QSize MaskEdit::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()};
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignoring the event passes it on to the parent, where a dialog can act on Enter.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
