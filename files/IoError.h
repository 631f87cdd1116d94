// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Failure.h"

#include <QString>
#include <stdexcept>

// The one exception for unexpected input/output failures: a file that cannot be
// read for its checksum, a task file that cannot be read or written. Its message is
// what the user sees in a message box or on standard error.
class IoError : public std::runtime_error
{
public:
    explicit IoError(const QString& message);
    explicit IoError(const Failure& failure);
    QString message() const { return m_failure.sentence(); }
    // What failed, as it was when it was thrown.
    const Failure& failure() const { return m_failure; }

private:
    Failure m_failure;
};

// "PATH: <the system's description of errnum>".
[[noreturn]] void ThrowSystemError(const QString& path, int errnum);
