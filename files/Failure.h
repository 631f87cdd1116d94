// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalText.h"

#include <QString>

// What failed on one path, made where the system call fails and carried up as it is:
// the sentence is made once, at the edge that shows it.
struct Failure
{
    QString path;
    // The system's error number; 0 when what says what went wrong.
    int error = 0;
    QString what;

    // "PATH: what went wrong", the one form of every reason the user reads; what alone
    // when no path is known.
    QString sentence() const;
};

// The system's description of errnum.
QString SystemMessage(int errnum);

// "PATH: what".
QString ProblemText(const QString& path, const QString& what);

// "PATH: <the system's description of errnum>".
QString SystemProblem(const QString& path, int errnum);

// "not a regular file", said of a path by every layer.
extern const LocalText NotRegularFile;
