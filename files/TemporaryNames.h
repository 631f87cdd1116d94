// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The hidden names of PendingFile's temporaries. A crash (or SIGKILL) between naming a
// temporary and renaming it onto its target leaves a complete copy behind; the name
// says who made it, so a later run can tell a dead owner's leftover from a live one.

// A process on a machine: its id, its start time in clock ticks after boot (0 where
// /proc cannot tell) and a hash of the machine's name.
struct TemporaryOwner
{
    qint64 pid = 0;
    quint64 startTime = 0;
    quint32 host = 0;
    bool operator==(const TemporaryOwner&) const = default;
};

TemporaryOwner ThisProcess();

// The start time of a running process, from /proc; none when it cannot be read.
std::optional<quint64> ProcessStartTime(qint64 pid);

// Whether owner is known to be gone: a process of this machine that no longer runs,
// or whose process id now belongs to a process that started at another time.
bool IsOwnerGone(const TemporaryOwner& owner);

// A fresh name ".tessellon-PID-START-HOST-RANDOM.tmp" for a temporary of owner.
QByteArray TemporaryName(const TemporaryOwner& owner);

// The owner that a name of TemporaryName gives; none for any other name.
std::optional<TemporaryOwner> OwnerOfTemporary(const QByteArray& name);

// Removes from directory the regular files named by TemporaryName whose owner is known
// to be gone: made on this machine by a process that no longer runs, or whose process
// id now belongs to a process that started at another time. Anything else stays,
// above all every other hidden file of ours. Errors are ignored: a leftover that
// cannot be removed does no harm.
void RemoveStaleTemporaries(const QString& directory);
