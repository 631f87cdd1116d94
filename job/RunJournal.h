// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"
#include "RunObserver.h"
#include "TemporaryNames.h"
#include "UniqueFd.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A run's journal: one file per run under JournalDirectory(), written before the run
// acts and as it goes, so that undo can take the run back even after a crash.
//
// Text, one record a line, fields separated by tabs. In names a backslash, a tab, a
// newline, every other control character and every byte that is not part of valid
// UTF-8 are written as \\, \t, \n and \xHH, so names are kept exactly and stay
// readable.

// $XDG_STATE_HOME/tessellon/runs, or ~/.local/state/tessellon/runs.
QString JournalDirectory();

// Journals steer renames and deletions, so they are trusted only from a directory that
// is the user's own: a directory (no link) owned by the user and writable by no one
// else. With make, a missing directory is made (0700). False when it is missing and
// not made; throws IoError when it is not the user's own or cannot be made.
bool CheckRunsDirectory(const QString& directory, bool make);

// The journals in directory, oldest first: by the sequence number in their names,
// which each run takes one above the highest it finds, so that a clock set wrong
// cannot reorder them. Journals named before there was a sequence come first.
QStringList ListJournals(const QString& directory);

// How many journals are kept; older ones are removed when a run starts.
inline constexpr int KeptJournals = 50;

// Writes the journal of one run. Nothing is written for a run that has nothing to
// rename or copy.
class RunJournal : public RunObserver
{
public:
    // warning hears of a record that could not be written once the run acts.
    RunJournal(const QString& directory, const QString& taskFile, LogSink warning);

    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Empty until the run acts.
    QString path() const { return m_path; }

    void starting(const RunPlan& plan) override;
    QByteArray asideName(const QByteArray& directory, size_t index) override;
    void trashing(size_t index, const TrashSlot& slot) override;
    void notKept(size_t index, const QString& reason) override;
    void acted(size_t index, bool done, FileId made) override;
    void finished(const RunSummary& summary) override;

private:
    void add(const QByteArray& record);
    bool flush(bool sync);

    QString m_directory;
    QString m_taskFile;
    LogSink m_warning;
    QString m_path;
    QByteArray m_token;
    QByteArray m_hidden;
    QByteArray m_buffer;
    UniqueFd m_fd;
    bool m_broken = false;
    bool m_begun = false;
    int m_error = 0;
};

// One file of a journal, as planned and as done.
struct JournalFile
{
    qsizetype index = 0;
    QString source;
    QString destination;
    FileId sourceId;
    // Copies: the source's size and modification time, which the copy keeps.
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    // The file that stood at the destination and was to be replaced.
    FileId replacedId;
    TrashSlot trash;
    // Why the replaced file was not kept, when the run had to replace it for good.
    QString notKept;
    FileId made;
    bool done = false;
    bool failed = false;
};

// A journal file as it was when read: a later look that finds the same stamp finds the
// same records (a journal only grows, and each write moves its change time).
struct JournalStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 changedNs = 0;
    bool operator==(const JournalStamp&) const = default;
};

// The stamp of the file at path now; one that matches none when it cannot be looked at.
JournalStamp JournalStampOf(const QString& path);

struct RunRecord
{
    QString path;
    JournalStamp stamp;
    QDateTime started;
    QString taskFile;
    bool copy = false;
    QString outputDirectory;
    QByteArray token;
    // The process that ran it (none in journals of the first version).
    qint64 pid = 0;
    quint64 processStart = 0;
    quint32 host = 0;
    bool hasProcess = false;
    std::vector<JournalFile> files;
    bool ended = false;
    bool stopped = false;
    bool undone = false;
    // A run cut short whose leftovers a later run or undo put right.
    bool recovered = false;
    qsizetype done() const;
    qsizetype failed() const;
};

// Reads a journal; a last line cut short by a crash is left out. Only a regular file of
// the user's in a directory of the user's own is read, and only up to a bound; every
// field is checked. Throws IoError when the file cannot be read, is not a regular file
// or is no journal or a damaged one.
RunRecord ReadJournal(const QString& path);

// Whether a journal's run neither ended nor was put right since, as its last records
// say; false for anything that is no journal.
bool JournalCutShort(const QString& path);

// Whether a journal's last records say that its run was undone; true for anything that
// cannot be read as a journal. Reads only the end of the journal: the window asks after
// every run whether there is one to undo, and undo reads it whole anyway.
bool JournalUndone(const QString& path);

// Appends a record to a journal that ReadJournal accepts; throws IoError.
void AppendToJournal(const QString& path, const QByteArray& record);

// The records that a recovery appends for file index: done, or put back at its source.
QByteArray DoneRecord(qsizetype index);
QByteArray FailedRecord(qsizetype index);
QByteArray RecoveredRecord();

// The hidden name of a journal's file index in directory (a byte path ending with
// "/"), as RunJournal::asideName gives it.
QByteArray AsideName(const QByteArray& directory, const QByteArray& token, size_t index);

// Appends the record that the run was undone; throws IoError.
void MarkUndone(const QString& path);

// An undo of a journal's run says who undoes it before it acts and that it ended when it
// ends without marking the run undone, so that hidden names that an undo cut short left
// are put right by the next run. Both throw IoError.
void MarkUndoing(const QString& path);
void MarkUndoEnded(const QString& path);
// The process of an undo of the journal's run that began and neither ended nor was put
// right since, as the journal's last records say.
std::optional<TemporaryOwner> UndoCutShort(const QString& path);
QByteArray UndoRecoveredRecord();

// The escape of names in a journal, and its reverse.
QByteArray EscapeJournalText(const QString& text);
QString UnescapeJournalText(const QByteArray& field);
