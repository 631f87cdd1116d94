// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// Takes one message; AddLogLine-style sinks put the date and time in front.
using LogSink = std::function<void(const QString& message)>;

// One row of the job's entry list; the four texts are stored as the user or the task
// file gave them and never validated.
struct JobEntry
{
    QString Kind;    // "File" or "Directory"; any other text counts as a file
    QString Path;
    QString Filters; // each pattern followed by ";"
    QString Options; // "[RECURSIVE]" or empty

    bool operator==(const JobEntry&) const = default;
};

// A Kind of "directory" in any mix of the letters A to Z makes a directory entry.
bool IsDirectoryEntry(const JobEntry& entry);
// "[RECURSIVE]" anywhere in Options, case-sensitively.
bool IsRecursiveEntry(const JobEntry& entry);

JobEntry MakeFileEntry(const QString& path);
JobEntry MakeDirectoryEntry(const QString& directory, const QStringList& filters, bool recursive);

// Set by Stop Job from any thread and tested by the run after each file. Copying a
// job copies the flag's value, so a worker may get its own copy of the job while the
// window keeps the flag that it sets.
class StopFlag
{
public:
    StopFlag() = default;
    StopFlag(const StopFlag& other) : m_value(other.load()) {}
    StopFlag& operator=(const StopFlag& other) { store(other.load()); return *this; }
    StopFlag& operator=(bool value) { store(value); return *this; }
    operator bool() const { return load(); }
    bool load() const { return m_value.load(std::memory_order_acquire); }
    void store(bool value) { m_value.store(value, std::memory_order_release); }

private:
    std::atomic_bool m_value{false};
};

struct Job
{
    // Settings, kept in the task file.
    QString Mask;
    qint32 StartCount = 1;
    bool OutputEnabled = false;
    QString OutputDirectory;
    bool Overwrite = true;

    // In the order added or loaded; duplicates allowed.
    QList<JobEntry> Entries;

    // Document and run state, never stored.
    QString TaskFileName;
    bool Modified = false;
    StopFlag StopRequested;
};
