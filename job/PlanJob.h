// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"
#include "RunReport.h"

#include <QString>

#include <stdexcept>

class ContentCache;
class FileListCache;
struct FileLook;
class NameRules;

// Thrown while a run is planned, before anything is touched, when the start count
// would take the last file's counter past the largest 32-bit value: counters never
// wrap, so that no two files get one counter and no name gets a negative one.
class CounterOverflow : public std::runtime_error
{
public:
    explicit CounterOverflow(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The counter of the file at position index: the start count, raised to 1 when lower,
// plus the position. Past the largest 32-bit value it wraps to negative numbers rather
// than repeat one.
qint32 FileCounter(qint32 startCount, qsizetype index);
// The same with a counter step: the start count plus index steps.
qint32 FileCounter(qint32 startCount, qsizetype index, qint32 step);

// The destination of one file: the mask expanded for the source and the counter, put
// in the output directory without any directory of its own when copying, else behind
// the source's own directory. Reads the file as the mask needs but changes nothing, so
// a preview can use it. Throws IoError when the mask cannot be expanded. A cache keeps
// the picture sizes and digests read, for the next plan of the same files.
QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter,
                        ContentCache* cache = nullptr);

// What a job may add to the mask when a name is made.
struct NameExtras
{
    int counterWidth = 0;                // of %Counter%
    const NameRules* rules = nullptr;    // applied to the name part of the expanded mask
    const QString* knownTaken = nullptr; // the file's %Taken% text, read already
    const FileLook* knownLook = nullptr; // the source as the plan has just looked at it
};

// PlanDestination with the extras. When the rules cannot make the name, failure says
// why and the destination is the one the mask alone makes.
QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter,
                        ContentCache* cache, const NameExtras& extras, QString& failure);

// Builds the file list (logging its two lines through hooks.log), puts the files in
// the job's numbering order and computes every destination, touching nothing. Throws
// IoError, before the list is built, for a replace rule that cannot be used or a
// conflict suffix without "%n"; a file whose name the rules cannot make fails. Names that read the files are made on one thread per
// core, yet everything seen is as of one loop in list order: the progress moves and
// stop is tested before each file, and the IoError thrown is that of the first file
// whose name cannot be computed. The preview passes a cache (safe for several threads),
// so that files read for one plan are not read for the next, and a list cache, so that
// directories that have not changed are not listed again.
RunPlan PlanJob(const Job& job, StopFlag& stop, const RunHooks& hooks, ContentCache* cache = nullptr,
                FileListCache* lists = nullptr);
