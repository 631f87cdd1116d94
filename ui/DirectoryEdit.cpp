// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryEdit.h"

#include "FileDialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// Joins a line edit and a browse button into one field. The line edit holds the only copy of the
// text: typing, setText and a picked folder all go through it, so its textChanged signal reports
// each of them.
DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_browse(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);

    m_edit->setObjectName(u"edit"_s);
    m_browse->setObjectName(u"browse"_s);
    m_browse->setAutoRaise(true);
    m_browse->setCursor(Qt::PointingHandCursor);
    m_browse->setFixedWidth(23);
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_browse->setToolTip(tr("Browse for a directory"));
    // Focus given to this widget, by a label's buddy for instance, lands in the line edit.
    setFocusProxy(m_edit);

    // QLineEdit::textChanged fires only on a real change, which is what callers count on.
    connect(m_edit, &QLineEdit::textChanged, this, &DirectoryEdit::textChanged);
    connect(m_browse, &QToolButton::clicked, this, &DirectoryEdit::browse);
}

QString DirectoryEdit::text() const
{
    return m_edit->text();
}

void DirectoryEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

void DirectoryEdit::browse()
{
    // The picker is handed the current text, which may be empty or no real directory.
    const QString chosen = ChooseExistingDirectory(this, m_dialogTitle, m_edit->text(), m_showHidden);
    // An empty result leaves the text as it was.
    if (!chosen.isEmpty())
        m_edit->setText(chosen);
}
