// SPDX-License-Identifier: GPL-3.0-or-later
#include "IoError.h"

#include "Failure.h"

IoError::IoError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void ThrowSystemError(const QString& path, int errnum)
{
    throw IoError(SystemProblem(path, errnum));
}
