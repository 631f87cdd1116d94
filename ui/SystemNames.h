// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Room for the names shown in the About window; a longer name shows as empty.
inline constexpr qsizetype UserNameRoom = 20;
inline constexpr qsizetype ComputerNameRoom = 15;

// name when it has at most room characters, else empty.
QString FitName(const QString& name, qsizetype room);

// The login name of the effective user, within UserNameRoom; empty when unknown.
QString CurrentUserName();

// This computer's host name, within ComputerNameRoom; empty when unknown.
QString ComputerName();
