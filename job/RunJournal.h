// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"
#include "RunObserver.h"
#include "UniqueFd.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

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

// The journals in directory, oldest first.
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
    FileId made;
    bool done = false;
    bool failed = false;
};

struct RunRecord
{
    QString path;
    QDateTime started;
    QString taskFile;
    bool copy = false;
    QString outputDirectory;
    QByteArray token;
    std::vector<JournalFile> files;
    bool ended = false;
    bool stopped = false;
    bool undone = false;
    qsizetype done() const;
    qsizetype failed() const;
};

// Reads a journal; a last line cut short by a crash is left out. Throws IoError when
// the file cannot be read or is no journal.
RunRecord ReadJournal(const QString& path);

// The hidden name of a journal's file index in directory (a byte path ending with
// "/"), as RunJournal::asideName gives it.
QByteArray AsideName(const QByteArray& directory, const QByteArray& token, size_t index);

// Appends the record that the run was undone; throws IoError.
void MarkUndone(const QString& path);

// The escape of names in a journal, and its reverse.
QByteArray EscapeJournalText(const QString& text);
QString UnescapeJournalText(const QByteArray& field);
