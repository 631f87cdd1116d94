// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanJob.h"

#include "Failure.h"
#include "FileInfo.h"
#include "FileList.h"
#include "InOrderPool.h"
#include "IoError.h"
#include "LocalText.h"
#include "MemoryPages.h"
#include "NameMask.h"
#include "NameRules.h"
#include "Numbering.h"
#include "PathText.h"
#include "PhotoDate.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

const LocalText CounterPast{"Job", QT_TRANSLATE_NOOP("Job", "the start count %1 would take the counter of the last of %2 files past %3")};

} // namespace

qint32 FileCounter(qint32 startCount, qsizetype index)
{
    return FileCounter(startCount, index, 1);
}

qint32 FileCounter(qint32 startCount, qsizetype index, qint32 step)
{
    const quint32 start = quint32(std::max<qint32>(startCount, 1));
    return qint32(start + quint32(index) * quint32(step));
}

QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter,
                        ContentCache* cache)
{
    QString failure;
    return PlanDestination(mode, mask, source, counter, cache, NameExtras{}, failure);
}

QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter,
                        ContentCache* cache, const NameExtras& extras, QString& failure)
{
    QString newName =
        ExpandName(mask, source, counter, cache, extras.counterWidth, extras.knownTaken, extras.knownLook);
    if (extras.rules && !extras.rules->empty()) {
        // The rules edit the file name only, never a directory that the mask names.
        const qsizetype cut = newName.lastIndexOf(PathSeparator) + 1;
        QString name = newName.mid(cut);
        failure = extras.rules->apply(name);
        if (failure.isEmpty())
            newName = newName.left(cut) + name;
    }
    // Made to its exact size: a run keeps one for every file.
    const QString directory = mode.copy ? mode.outputDirectory : AddTrailingBackslash(DirectoryPart(source));
    const QString name = mode.copy ? NamePart(newName) : newName;
    QString destination;
    destination.reserve(directory.size() + name.size());
    destination.append(directory).append(name);
    return destination;
}

namespace {

// Each file's %Taken% text, read once on every core, for numbering by date taken and
// for the mask. Empty when stopped.
std::vector<QString> ReadTakenTexts(const std::vector<PlanPath>& files, StopFlag& stop)
{
    std::vector<QString> taken(files.size());
    InOrderLoop loop;
    loop.work = [&](qsizetype i) {
        const QString path = files[size_t(i)].text();
        taken[size_t(i)] = PhotoTakenText(path, LookAt(path));
    };
    loop.finished = [&](qsizetype) { return !stop.load(); };
    loop.stopRequested = [&] { return stop.load(); };
    RunInOrder(qsizetype(files.size()), loop);
    return taken;
}

// Puts the list in numbering order and gives every file its counter; the identities
// that the listing gave go along.
void NumberFiles(RunPlan& plan, const Job& job, std::vector<PlanPath>& list, std::vector<QString>& taken,
                 std::vector<FileId>& listed)
{
    const bool listOrder = job.NumberingOrder == CounterOrder::List && !job.NumberingReverse;
    if (!listOrder) {
        std::vector<qsizetype> sequence;
        if (job.NumberingOrder == CounterOrder::List) {
            sequence.resize(list.size());
            for (size_t k = 0; k < list.size(); ++k)
                sequence[k] = qsizetype(list.size() - 1 - k);
        } else {
            QStringList texts;
            texts.reserve(qsizetype(list.size()));
            for (const PlanPath& path : list)
                texts.append(path.text());
            sequence = NumberingSequence(texts, job.NumberingOrder, job.NumberingReverse, taken);
        }
        std::vector<PlanPath> ordered;
        ordered.reserve(list.size());
        std::vector<QString> orderedTaken(taken.empty() ? 0 : taken.size());
        std::vector<FileId> orderedListed(listed.empty() ? 0 : listed.size());
        for (size_t k = 0; k < sequence.size(); ++k) {
            ordered.push_back(list[size_t(sequence[k])]);
            if (!taken.empty())
                orderedTaken[k] = std::move(taken[size_t(sequence[k])]);
            if (!listed.empty())
                orderedListed[k] = listed[size_t(sequence[k])];
        }
        list = std::move(ordered);
        taken = std::move(orderedTaken);
        listed = std::move(orderedListed);
    }
    std::vector<qsizetype> positions(list.size());
    if (job.CounterPerDirectory) {
        // Paths of one store share their directory's record.
        QHash<const PathDirectory*, qsizetype> seen;
        for (size_t i = 0; i < list.size(); ++i)
            positions[i] = seen[list[i].directory()]++;
    } else {
        std::iota(positions.begin(), positions.end(), qsizetype(0));
    }
    plan.files.reserve(list.size());
    PrepareToFill(plan.files.data(), list.size() * sizeof(PlannedFile));
    plan.files.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        PlannedFile& file = plan.files[i];
        file.source = list[i];
        file.counter = FileCounter(job.StartCount, positions[i], job.CounterStep);
    }
}

} // namespace

RunPlan PlanJob(const Job& job, StopFlag& stop, const RunHooks& hooks, ContentCache* cache, FileListCache* lists)
{
    RunPlan plan;
    plan.mode = RunModeOf(job);
    plan.overwrite = job.Overwrite;
    plan.onConflict = job.OnConflict;
    plan.conflictSuffix = job.ConflictSuffix;
    const QString mask = job.Mask;
    // Nothing runs with a rule that cannot be used.
    if (const QString problem = RulesAfterMaskProblem(job); !problem.isEmpty())
        throw IoError(problem);
    const NameRules rules(job);

    // The plan's sources are the listing's paths themselves.
    std::vector<PlanPath> list;
    // What the listing tells of a file spares the check a look at it.
    std::vector<FileId> listed;
    if (lists && lists->take(job.Entries, plan.listing, list, listed)) {
        if (hooks.log) {
            hooks.log(BuildingFileListText());
            hooks.log(BuiltFileListText());
        }
    } else if (lists) {
        FileListTrace trace;
        const qint64 listedNs = NowNs();
        BuildFileList(job.Entries, *plan.paths, list, hooks.log, hooks.warning, &listed, &trace, &stop);
        if (stop) {
            plan.stopped = true;
            return plan;
        }
        lists->keep(job.Entries, plan.paths, list, listed, trace, listedNs);
        // The kept list's store holds the listing alone; this plan's names go elsewhere.
        plan.listing = std::move(plan.paths);
        plan.paths = std::make_shared<PathStore>();
    } else {
        BuildFileList(job.Entries, *plan.paths, list, hooks.log, hooks.warning, &listed);
    }
    // The largest counter of the run must fit: a counter never wraps.
    const qint64 firstCounter = std::max<qint32>(job.StartCount, 1);
    const qint64 step = std::max<qint32>(job.CounterStep, 1);
    if (!list.empty() && firstCounter + (qint64(list.size()) - 1) * step > INT_MAX) {
        throw CounterOverflow(CounterPast().arg(QString::number(job.StartCount), QString::number(list.size()),
                                                QString::number(INT_MAX)));
    }
    std::vector<QString> taken;
    if (job.NumberingOrder == CounterOrder::Taken) {
        taken = ReadTakenTexts(list, stop);
        if (stop) {
            plan.stopped = true;
            return plan;
        }
    }
    NumberFiles(plan, job, list, taken, listed);
    list = {};
    if (std::any_of(listed.begin(), listed.end(), [](FileId id) { return bool(id); }))
        plan.knownSources = std::move(listed);

    const qsizetype count = qsizetype(plan.files.size());
    if (hooks.setProgressMaximum)
        hooks.setProgressMaximum(int(std::min<qsizetype>(count, INT_MAX) - 1));
    // As a loop that tests the stop and moves the progress before each file; the names
    // themselves are made on every core ahead of it.
    auto beforeFile = [&](qsizetype i) {
        if (stop) {
            plan.stopped = true;
            return false;
        }
        if (hooks.setProgressPosition)
            hooks.setProgressPosition(int(std::min<qsizetype>(i, INT_MAX)));
        return true;
    };
    if (count == 0 || !beforeFile(0))
        return plan;
    PlannedFile* const files = plan.files.data();
    // The stamps of the files read for their names, made when the first is read.
    std::once_flag stampsMade;
    std::atomic<FileStamp*> stamps = nullptr;
    const int counterWidth = std::clamp(job.CounterWidth, 0, MaxCounterWidth);
    // Where the new names go, known beforehand for a copy.
    const PathDirectory* const outputDirectory = plan.mode.copy ? plan.paths->directory(plan.mode.outputDirectory) : nullptr;
    InOrderLoop loop;
    loop.work = [&](qsizetype i) {
        PlannedFile& file = files[i];
        const QString source = file.source;
        // Asked of each file: its own name may bring a variable.
        const bool readsContents = MaskReadsContents(mask, source);
        // The stat that stamps a file read for its name also serves the name's look.
        FileLook look;
        if (readsContents) {
            std::call_once(stampsMade, [&] {
                plan.namedFrom.resize(plan.files.size());
                stamps = plan.namedFrom.data();
            });
            stamps.load()[i] = StampOf(source, look);
        }
        const NameExtras extras{counterWidth, &rules, taken.empty() ? nullptr : &taken[size_t(i)],
                                readsContents ? &look : nullptr};
        QString failure;
        file.destination = plan.paths->add(PlanDestination(plan.mode, mask, source, file.counter, cache, extras, failure),
                                           outputDirectory ? outputDirectory : file.source.directory());
        if (!failure.isEmpty()) {
            file.nameFailed = true;
            file.reasonKind = ReasonKind::Rules;
            file.reason = ProblemText(source, failure);
        }
    };
    loop.finished = [&](qsizetype i) { return i + 1 == count || beforeFile(i + 1); };
    loop.stopRequested = [&] { return stop.load(); };
    RunInOrder(count, loop);
    return plan;
}

