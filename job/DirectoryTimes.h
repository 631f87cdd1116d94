// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"

#include <QByteArray>

#include <optional>

struct stat;

// What tells whether a directory's entries changed since a listing: its identity and
// its change and modification times, which every new, removed or renamed entry moves.
struct DirectoryTimes
{
    FileId id;
    qint64 changedNs = 0;
    qint64 modifiedNs = 0;
    bool operator==(const DirectoryTimes&) const = default;
};

DirectoryTimes DirectoryTimesOf(const struct stat& st);
// Of the directory at path, links followed; none when it cannot be looked at.
std::optional<DirectoryTimes> DirectoryTimesAt(const QByteArray& path);
// The clock that the times are told in.
qint64 NowNs();
// Whether a listing begun at listedNs can stand for the directory while its times are
// these: not when it changed so shortly before that a change after the listing may
// leave the times as they were (the file system keeps time in ticks).
bool SettledBefore(const DirectoryTimes& times, qint64 listedNs);
