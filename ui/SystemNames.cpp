// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <array>

QString FitName(const QString& name, qsizetype room)
{
    // Characters, not UTF-16 units: a name outside the Basic Multilingual Plane
    // should not lose room for its surrogate pairs.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!(name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()))
            ++characters;
    }
    return characters <= room ? name : QString();
}

QString CurrentUserName()
{
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry == nullptr || entry->pw_name == nullptr)
        return {};
    return FitName(QString::fromLocal8Bit(entry->pw_name), UserNameRoom);
}

QString ComputerName()
{
    std::array<char, 256> buffer{};
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0)
        return {};
    return FitName(QString::fromLocal8Bit(buffer.data()), ComputerNameRoom);
}
