// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DirectoryTimes.h"
#include "Job.h"
#include "RunPlan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

// A directory as a listing found it: while its times hold, its names are those listed.
struct ListedDirectory
{
    QByteArray path;
    DirectoryTimes times;
};

// What a listing searched: every directory, and whether that is all it depends on.
struct FileListTrace
{
    std::vector<ListedDirectory> directories;
    bool complete = true; // false where a directory could not be searched or a file is named
};

// Turns the entries into the run's list of files and appends them to files: a file
// entry brings its path as it is, a directory entry the files on disk that its filters
// take. A path whose bytes equal one already in files is left out, so every file keeps
// its first position; paths that differ in letter case only are two files. Logs "Building file list..." and
// "Built file list!" and nothing else; warn hears of what the user should know beside
// the log. Throws as FindFiles does: a list that lacks a directory's files is never
// given as complete. With ids, each file's identity as FindFiles gives it goes beside
// it; file entries that share a directory are known from one listing of it where that
// is cheaper than a look at each, and the others get an empty one.
// With stop, a stop ends the listing early: the list is then short, and a caller that
// asked for the stop drops it.
void BuildFileList(const QList<JobEntry>& entries, PathStore& store, std::vector<PlanPath>& files,
                   const LogSink& log, const LogSink& warn = {}, std::vector<FileId>* ids = nullptr,
                   FileListTrace* trace = nullptr, const StopFlag* stop = nullptr);
// The same as text: each path made once from the listing's bytes.
void BuildFileList(const QList<JobEntry>& entries, QStringList& files, const LogSink& log,
                   const LogSink& warn = {}, std::vector<FileId>* ids = nullptr);

// Appends to found the files in directory (and, when recursive, in its subdirectories,
// depth first) that filterText takes; names are taken in case-insensitive order, files
// and subdirectories interleaved. Names beginning with "." are never listed or entered,
// nor is a directory already on the way down (a cycle of links). A directory that
// cannot be searched gives nothing, and warn hears of it with the system's reason
// unless it is not there at all. Any depth is searched with a bounded stack and a
// bounded number of open descriptors. A directory that cannot be searched for want of
// descriptors or memory throws IoError, and memory that runs out while listing throws
// std::bad_alloc: the search ends without a list. Returns true. With ids, one identity
// per file found goes beside it: the listing's own for a regular file where the
// directory's file system lists the numbers that a look gives, else an empty one.
bool FindFiles(const QString& directory, PathStore& store, std::vector<PlanPath>& found, const QString& filterText,
               bool recursive, const LogSink& warn = {}, std::vector<FileId>* ids = nullptr,
               FileListTrace* trace = nullptr, const StopFlag* stop = nullptr);
bool FindFiles(const QString& directory, QStringList& found, const QString& filterText, bool recursive,
               const LogSink& warn = {}, std::vector<FileId>* ids = nullptr);

// The two lines that a file list logs, "Building file list..." and "Built file list!".
QString BuildingFileListText();
QString BuiltFileListText();

// The filter text of a directory entry's Filters: exactly "*.*" when they hold "*.*"
// anywhere (every file), else the text with each "*" and ";" turned into a space.
QString FilterTextOf(const QString& filters);

// Which files a filter text takes: "*.*" takes every file; otherwise the extension of
// the name trimmed of control characters, with a to z upper-cased, must occur in the
// filter text so upper-cased. A name without extension never matches.
class ExtensionFilter
{
public:
    explicit ExtensionFilter(const QString& filterText);

    bool takes(const QString& name) const;
    // The same for a name as the directory lists it, without decoding it first.
    bool takes(const char* name, size_t length) const;

private:
    bool m_everything;
    QString m_upperText;
};

// The last file list of a job's entries, kept for the next plan of the same entries:
// the Preview plans again at every edit of the mask. Safe for several threads.
class FileListCache
{
public:
    // The files of entries and their listed identities, when the list kept for them
    // still holds: every directory it searched has the identity and times it had.
    bool take(const QList<JobEntry>& entries, std::shared_ptr<const PathStore>& store, std::vector<PlanPath>& files,
              std::vector<FileId>& ids);
    // Keeps a list built for entries from their directories alone, listed from listedNs
    // on (NowNs()), unless a directory's times were too near that moment to tell a
    // later change.
    void keep(const QList<JobEntry>& entries, std::shared_ptr<const PathStore> store,
              const std::vector<PlanPath>& files, const std::vector<FileId>& ids, const FileListTrace& trace,
              qint64 listedNs);
    void clear();

private:
    std::mutex m_mutex;
    QList<JobEntry> m_entries;
    std::shared_ptr<const PathStore> m_store;
    std::vector<PlanPath> m_files;
    std::vector<FileId> m_ids;
    std::vector<ListedDirectory> m_directories;
};
