// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"

#include <QCoreApplication>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

// Turns a failure on a path into the sentence the user reads, with ProblemText as the one place
// that joins path and reason.
const LocalText NotRegularFile{"Files", QT_TRANSLATE_NOOP("Files", "not a regular file")};

QString Failure::sentence() const
{
    // Given words win over the error number, which is then not looked at.
    const QString text = what.isEmpty() ? SystemMessage(error) : what;
    return path.isEmpty() ? text : ProblemText(path, text);
}

QString SystemMessage(int errnum)
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QString ProblemText(const QString& path, const QString& what)
{
    return path + u": "_s + what;
}

QString SystemProblem(const QString& path, int errnum)
{
    return ProblemText(path, SystemMessage(errnum));
}
