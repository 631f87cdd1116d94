// SPDX-License-Identifier: GPL-3.0-or-later
#include "IoError.h"

#include <cstring>

IoError::IoError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void ThrowSystemError(const QString& path, int errnum)
{
    throw IoError(path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errnum)));
}
