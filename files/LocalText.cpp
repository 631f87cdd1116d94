// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalText.h"

#include <QCoreApplication>

// Translates on the first call, once even across threads, then returns the cached text.
const QString& LocalText::operator()() const
{
    std::call_once(m_once, [this] { m_text = QCoreApplication::translate(m_context, m_source); });
    return m_text;
}
