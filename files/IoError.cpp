// SPDX-License-Identifier: GPL-3.0-or-later
#include "IoError.h"

#include "Failure.h"

// Builds the exception from a plain message or a structured failure, keeping the failure beside
// the text that what() returns.
IoError::IoError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_failure{{}, 0, message}
{
}

IoError::IoError(const Failure& failure)
    : std::runtime_error(failure.sentence().toStdString())
    , m_failure(failure)
{
}

void ThrowSystemError(const QString& path, int errnum)
{
    throw IoError(Failure{path, errnum, {}});
}
