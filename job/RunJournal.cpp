// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunJournal.h"

#include "ActOnPlan.h"
#include "EscapedText.h"
#include "FileOps.h"
#include "FsName.h"
#include "IoError.h"
#include "LocalText.h"
#include "MemoryPages.h"
#include "PathText.h"
#include "TemporaryNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <climits>
#include <utility>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps a run's journal as lines of tab-separated fields and reads it back. A RunJournal begins
// with starting(), which puts the whole plan on the disk under a hidden name and then gives the
// file its visible one; trashing(), notKept(), acted() and finished() then add records through one
// shared buffer, and return at once if no journal is open. ReadJournal() turns the lines into a
// RunRecord by way of SplitFields() and ReadRecord(). The state of a run or an undo is judged from
// the last 4096 bytes alone, and later records are added by AppendToJournal().
const LocalText UntrustedDirectory{"Job", QT_TRANSLATE_NOOP("Job", "the runs directory must be a directory of yours that no one else can write to (owner %1, mode %2); its journals are not trusted")};
const LocalText JournalUnwritable{"Job", QT_TRANSLATE_NOOP("Job", "the run's journal cannot be written (%1); undo will judge from the files alone")};
const LocalText OtherUsersJournal{"Job", QT_TRANSLATE_NOOP("Job", "belongs to another user; its journal is not trusted")};
const LocalText DamagedJournal{"Job", QT_TRANSLATE_NOOP("Job", "a damaged journal (line %1)")};
const LocalText TooLarge{"Job", QT_TRANSLATE_NOOP("Job", "too large for a journal")};
const LocalText NotAJournal{"Job", QT_TRANSLATE_NOOP("Job", "not a journal of a Tessellon run")};

constexpr char Suffix[] = ".run";
constexpr qsizetype BufferLimit = 64 * 1024;

// The writer's side of Id(): device 5 with inode 77 becomes "5:77", and an unset id becomes "-",
// so the field is not empty.
QByteArray IdText(FileId id)
{
    if (!id)
        return QByteArrayLiteral("-");
    return QByteArray::number(id.device) + ':' + QByteArray::number(id.inode);
}

// A renamed file is sure to keep its new name after a power cut only once its directory is synced
// too. A failure here is not reported: the journal's content is on the disk by then.
void SyncDirectory(const QByteArray& directory)
{
    const UniqueFd fd(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen())
        ::fsync(fd.get());
}

// Makes the directory and those above it that are missing, private to the user.
void MakeDirectory(const QByteArray& directory)
{
    QByteArray path;
    for (const QByteArray& part : directory.split('/')) {
        if (part.isEmpty())
            continue;
        // The path is built from the root, so directory has to be absolute: "/a/b" makes "/a" and
        // then "/a/b".
        path += '/' + part;
        // EEXIST is usual for the upper levels. It does not prove that a directory is there, so
        // CheckRunsDirectory() looks again afterwards.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            ThrowSystemError(FsDecode(path), errno);
    }
}

// Journal names begin with "s" and the run's sequence number; the names of the first
// version began with the date and sort before them.
quint64 SequenceOf(QByteArray name)
{
    // A hidden journal counts like a visible one: ".s0000000012-x.run" and "s0000000012-x.run"
    // both give 12. A name without the "s", or with no number after it, gives 0.
    if (name.startsWith('.'))
        name.remove(0, 1);
    if (!name.startsWith('s'))
        return 0;
    const qsizetype dash = name.indexOf('-');
    bool ok = false;
    const quint64 sequence = name.mid(1, dash - 1).toULongLong(&ok);
    return ok ? sequence : 0;
}

// One above the highest sequence in directory, hidden journals included.
quint64 NextSequence(const QByteArray& directory)
{
    // A directory that cannot be opened, or that holds no journal, gives 1. Two runs starting
    // together may get the same number; the time and the process id in the token then tell them
    // apart.
    quint64 highest = 0;
    if (DIR* dir = ::opendir(directory.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name.endsWith(Suffix))
                highest = std::max(highest, SequenceOf(name));
        }
        ::closedir(dir);
    }
    return highest + 1;
}

QByteArray AbsolutePath(const QByteArray& bytes, const QByteArray& cwd)
{
    if (bytes.isEmpty() || bytes.startsWith('/') || cwd.isEmpty())
        return bytes;
    // A working directory of "/" already ends with the separator: "a" becomes "/a", not "//a". An
    // empty cwd, as CurrentDirectory() gives on failure, leaves the path relative.
    return cwd + (cwd.endsWith('/') ? "" : "/") + bytes;
}

// Printable ASCII but the backslash: what a journal writes of a name as it is.
bool WrittenAsItIs(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != u'\\';
}

// A path's bytes as the journal writes them: printable ASCII as it is, the rest escaped
// as its text is.
QByteArray EscapeJournalBytes(const QByteArray& bytes)
{
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) { return WrittenAsItIs(char16_t(uchar(c))); });
    // Plain bytes need no trip through QString; the field is the same as EscapeJournalText() would
    // make.
    return plain ? bytes : EscapeJournalText(FsDecode(bytes));
}

QByteArray CurrentDirectory()
{
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? QByteArray(cwd) : QByteArray();
}

} // namespace

QByteArray EscapeJournalText(const QString& text)
{
    // Most names are printable ASCII and are written as they are.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return WrittenAsItIs(c.unicode()); });
    // Loses nothing, since the check above let only ASCII through.
    if (plain)
        return text.toLatin1();
    return EscapeUnits(text, [](char16_t c, QString& out) {
               // At least 0 for a unit that stands for a byte which is no text, negative for
               // ordinary text.
               const int raw = RawByteOf(c);
               if (EscapeBackslashed(c, out, false))
                   return true;
               // Two digits in each case, because UnescapeJournalText() takes exactly two: the
               // control character 7 is written as \x07. Returning false leaves the unit to be
               // written as it is.
               if (c < 0x20 || c == 0x7F || raw >= 0)
                   out += u"\\x"_s + QString::number(raw >= 0 ? raw : c, 16).rightJustified(2, u'0');
               else
                   return false;
               return true;
           })
        .toUtf8();
}

QString UnescapeJournalText(const QByteArray& field)
{
    // Most names hold no escape; they are their bytes.
    if (!field.contains('\\'))
        return FsDecode(field);
    // Bytes are gathered first and decoded once at the end, so that escaped raw bytes and ordinary
    // UTF-8 can stand side by side in one name.
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // A backslash that ends the field has nothing to escape and is kept.
        if (c != '\\' || i + 1 == field.size()) {
            bytes += c;
            continue;
        }
        const char next = field.at(++i);
        if (next == 't') {
            bytes += '\t';
        } else if (next == 'n') {
            bytes += '\n';
        } else if (next == 'x' && i + 2 < field.size()) {
            // Here i stands on the "x". In the four characters \x1b it is 1, the digits are at 2
            // and 3, and moving i to 3 lets the loop go on after them.
            bytes += char(field.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            // This gives the backslash back from a doubled one; an escape of another kind yields
            // the character after its backslash.
            bytes += next;
        }
    }
    return FsDecode(bytes);
}

QString JournalDirectory()
{
    const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
    // A relative or unset XDG_STATE_HOME is passed over, as the XDG rules ask, in favour of the
    // default below HOME.
    const QByteArray base = stateHome.startsWith('/') ? stateHome : qgetenv("HOME") + "/.local/state";
    return FsDecode(base + "/tessellon/runs");
}

// Returns false only for a directory that is missing while make is false. A directory that exists
// but fails the ownership or mode check is an IoError, not a false.
bool CheckRunsDirectory(const QString& directory, bool make)
{
    const QByteArray bytes = FsEncode(directory);
    struct stat st;
    // lstat, so that a symbolic link in place of the directory is seen as a link and refused
    // below, wherever it leads.
    if (::lstat(bytes.constData(), &st) != 0) {
        if (errno != ENOENT)
            ThrowSystemError(directory, errno);
        if (!make)
            return false;
        MakeDirectory(bytes);
        // Looked at anew, since what stands there now may have been made by another process and
        // has to pass the same check.
        if (::lstat(bytes.constData(), &st) != 0)
            ThrowSystemError(directory, errno);
    }
    // Writing by the group or by others is refused, reading is not: mode 0755 passes, 0775 does
    // not.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        throw IoError(ProblemText(directory, UntrustedDirectory().arg(QString::number(st.st_uid),
                                                                      QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'))));
    }
    return true;
}

// Gives the visible journals oldest first, which starting() relies on when it deletes the surplus.
// A directory that cannot be opened gives an empty list.
QStringList ListJournals(const QString& directory)
{
    std::vector<std::pair<quint64, QByteArray>> found;
    DIR* dir = ::opendir(FsEncode(directory).constData());
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.endsWith(Suffix) && !name.startsWith('.'))
            found.emplace_back(SequenceOf(name), name);
    }
    ::closedir(dir);
    // Compared as numbers first and as names second, so a sequence that outgrows its ten padded
    // digits still sorts last. Names without a sequence share 0 and come first, ordered by name.
    std::sort(found.begin(), found.end());
    QStringList paths;
    paths.reserve(qsizetype(found.size()));
    for (const auto& [sequence, name] : found)
        paths.append(directory + u'/' + FsDecode(name));
    return paths;
}

// Built from nothing but its arguments, so that recovery can work out the same hidden name from
// the journal's token and index. The directory must end with its separator, as the prefix is
// joined straight on. Index 3 with token T ends in "T-3.tmp".
QByteArray AsideName(const QByteArray& directory, const QByteArray& token, size_t index)
{
    return directory + HopNamePrefix + token + '-' + QByteArray::number(quint64(index)) + ".tmp";
}

RunJournal::RunJournal(const QString& directory, const QString& taskFile, LogSink warning)
    : m_directory(directory)
    , m_taskFile(taskFile)
    , m_warning(std::move(warning))
{
}

// Sets up the journal and throws when that fails, so that the caller learns of it before files
// move. Once it has returned, a failed write only gives a warning.
void RunJournal::starting(const RunPlan& plan)
{
    const bool acts = std::any_of(plan.files.begin(), plan.files.end(), [](const PlannedFile& file) {
        return file.verdict == PlanVerdict::Ready || file.verdict == PlanVerdict::Replaces;
    });
    // With nothing to do no journal is made; m_fd stays closed, and the methods that add records
    // then do nothing.
    if (!acts)
        return;

    const QByteArray directory = FsEncode(m_directory);
    CheckRunsDirectory(m_directory, true);
    // Ordered by a sequence, not by the clock; the time only helps a reader.
    const quint64 sequence = NextSequence(directory);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A name already taken, visible or hidden, is tried again with "-1", "-2" and so on after the
    // process id.
    for (int attempt = 0; !m_fd.isOpen(); ++attempt) {
        m_token = 's' + QByteArray::number(sequence).rightJustified(10, '0') + '-'
                  + now.toString(u"yyyyMMdd-HHmmss.zzz"_s).toLatin1() + '-' + QByteArray::number(::getpid());
        if (attempt > 0)
            m_token += '-' + QByteArray::number(attempt);
        const QByteArray path = directory + '/' + m_token + Suffix;
        // Written under a hidden name and named only once its plan is on the disk, so
        // that a journal that undo sees always holds the whole plan.
        const QByteArray hidden = directory + "/." + m_token + Suffix;
        // O_EXCL guards the hidden name alone. The visible one has to be free too, or the final
        // rename, which replaces nothing, would fail. Setting errno lets the check below treat
        // both cases alike.
        if (::access(path.constData(), F_OK) == 0) {
            errno = EEXIST;
        } else {
            m_fd.reset(::open(hidden.constData(), O_CREAT | O_EXCL | O_WRONLY | O_APPEND | O_CLOEXEC, 0600));
            if (m_fd.isOpen()) {
                m_path = FsDecode(path);
                m_hidden = hidden;
            }
        }
        // Only a taken name is worth another try; other errors end the loop at once, and so does
        // an attempt past 1000.
        if (!m_fd.isOpen() && (errno != EEXIST || attempt > 1000))
            ThrowSystemError(FsDecode(path), errno);
    }

    const TemporaryOwner self = ThisProcess();
    add("# Tessellon run journal: records of tab-separated fields; in names \\\\, \\t, \\n and \\xHH "
        "stand for a backslash, a tab, a newline and a byte that is no text\n");
    add("journal\t2\n");
    // Who writes it, at once: a later run removes a partial journal of a process that is gone.
    add("process\t" + QByteArray::number(self.pid) + '\t' + QByteArray::number(self.startTime) + '\t'
        + QByteArray::number(self.host, 16) + '\n');
    // Handed to the system without a sync: other processes can read the line from now on, while
    // the disk is waited for once, after the whole plan.
    flush(false);
    add("started\t" + now.toString(Qt::ISODateWithMs).toLatin1() + '\n');
    // Absolute paths, so that undo works from any directory.
    const QByteArray cwd = CurrentDirectory();
    add("task\t" + EscapeJournalBytes(AbsolutePath(FsEncode(m_taskFile), cwd)) + '\n');
    add(plan.mode.copy ? "mode\tcopy\t" + EscapeJournalBytes(AbsolutePath(FsEncode(plan.mode.outputDirectory), cwd)) + '\n'
                       : QByteArray("mode\trename\n"));
    add("token\t" + m_token + '\n');
    // Counts the whole plan, skipped files too, because the records use the plan's own indexes.
    // With three files of which the second is skipped, this says 3 and the file records carry 0
    // and 2.
    add("files\t" + QByteArray::number(quint64(plan.files.size())) + '\n');
    for (size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        if (file.verdict != PlanVerdict::Ready && file.verdict != PlanVerdict::Replaces)
            continue;
        struct stat st;
        // Filled in for copies only. Recovery compares them with a parked file to tell a complete
        // copy, which it may delete, from something else. A source that cannot be looked at keeps
        // "-".
        QByteArray size = "-";
        QByteArray modified = "-";
        if (plan.mode.copy && ::stat(file.source.bytes().constData(), &st) == 0) {
            size = QByteArray::number(qint64(st.st_size));
            // Padded to nine digits so that it reads as a decimal fraction: 7 seconds and 5
            // nanoseconds give 7.000000005.
            modified = QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                       + QByteArray::number(qint64(st.st_mtim.tv_nsec)).rightJustified(9, '0');
        }
        FileId replaced;
        // lstat, because a link at the destination is itself what gets replaced. If nothing is
        // there any more, the id stays unset and is written as "-".
        if (file.verdict == PlanVerdict::Replaces && ::lstat(file.destination.bytes().constData(), &st) == 0)
            replaced = FileId{quint64(st.st_dev), quint64(st.st_ino)};
        add("file\t" + QByteArray::number(quint64(i)) + '\t' + IdText(file.sourceId) + '\t' + size + '\t'
            + modified + '\t' + IdText(replaced) + '\t' + EscapeJournalBytes(AbsolutePath(file.source.bytes(), cwd))
            + '\t' + EscapeJournalBytes(AbsolutePath(file.destination.bytes(), cwd)) + '\n');
    }
    // Closes the plan for a person reading the journal; ReadRecord() passes over it.
    add("begin\n");
    // The plan is on the disk before the first file moves.
    if (!flush(true) || !RenameNoReplace(m_hidden, FsEncode(m_path))) {
        // Kept before closing and unlinking, which may change errno. With m_fd closed, later calls
        // add nothing.
        const int err = errno;
        m_fd.reset();
        ::unlink(m_hidden.constData());
        ThrowSystemError(m_path, err);
    }
    SyncDirectory(directory);
    // From here on flush() reports a failure as a warning, as there is no longer an exception from
    // starting() to carry it.
    m_begun = true;

    // Never this run's own journal, whatever the order says.
    const QStringList journals = ListJournals(m_directory);
    // With three journals over the limit, the three oldest go. At or below the limit surplus is
    // zero or negative and the loop ends at once. A journal that cannot be unlinked still counts
    // as one.
    qsizetype surplus = journals.size() - KeptJournals;
    for (qsizetype i = 0; surplus > 0 && i < journals.size(); ++i) {
        if (journals[i] == m_path)
            continue;
        ::unlink(FsEncode(journals[i]).constData());
        --surplus;
    }
}

QByteArray RunJournal::asideName(const QByteArray& directory, size_t index)
{
    // Uses the token that starting() chose, so it has to be called after it.
    return AsideName(directory, m_token, index);
}

// The index must be that of a file the plan recorded as ready or replacing. ReadRecord() takes a
// trash record for another index as damage and then refuses the whole journal; the same holds for
// notKept().
void RunJournal::trashing(size_t index, const TrashSlot& slot)
{
    if (!m_fd.isOpen())
        return;
    add("trash\t" + QByteArray::number(quint64(index)) + '\t' + EscapeJournalText(FsDecode(slot.file)) + '\t'
        + EscapeJournalText(FsDecode(slot.info)) + '\n');
    // Where the old file goes is known from this record alone.
    flush(true);
}

void RunJournal::notKept(size_t index, const QString& reason)
{
    if (!m_fd.isOpen())
        return;
    add("lost\t" + QByteArray::number(quint64(index)) + '\t' + EscapeJournalText(reason) + '\n');
    // Undo must know that the old file is gone even if the run is cut short now.
    flush(true);
}

// Only buffered, without a sync for each file. A crash can therefore lose the latest of these
// records, and recovery looks at the files themselves to see where they are.
void RunJournal::acted(size_t index, bool done, FileId made)
{
    if (!m_fd.isOpen())
        return;
    // Written into the buffer as it is: a run adds one of these for every file.
    char number[24];
    m_buffer.append(done ? "done\t" : "failed\t");
    // 24 characters hold the longest 64-bit number, which has 20 digits, so to_chars cannot run
    // out of room.
    m_buffer.append(number, std::to_chars(number, number + sizeof number, quint64(index)).ptr - number);
    if (made)
        m_buffer.append('\t').append(IdText(made));
    // Only this last piece goes through add(), whose size check can flush, so the buffer is
    // written out with the record whole.
    add(QByteArrayLiteral("\n"));
}

void RunJournal::finished(const RunSummary& summary)
{
    if (!m_fd.isOpen())
        return;
    // Without this record JournalCutShort() takes the run for one that a crash ended. A run that
    // was stopped still gets it and so is not recovered.
    add(QByteArray("end\t") + (summary.outcome == RunOutcome::Stopped ? "stopped" : "completed") + '\n');
    flush(true);
}

void RunJournal::add(const QByteArray& record)
{
    m_buffer += record;
    // A plan of a million files is written as it is made, not held.
    if (m_buffer.size() >= BufferLimit)
        flush(false);
}

// Writes out the buffer, and with sync waits for the disk as well. On failure it returns false
// with errno set to the cause, which starting() uses for its exception.
bool RunJournal::flush(bool sync)
{
    // After one failure nothing more is written, so no records follow a gap and the warning comes
    // once. The first error is given back each time: a write that failed inside add() is thus
    // still reported by the last flush in starting().
    if (m_broken) {
        m_buffer.clear();
        errno = m_error;
        return false;
    }
    const bool ok = WriteAll(m_fd.get(), m_buffer.constData(), m_buffer.size()) && (!sync || ::fdatasync(m_fd.get()) == 0);
    // Emptied, its room kept for the next records.
    m_buffer.resize(0);
    if (!ok) {
        // Saved first, because the warning's receiver may change errno before it is handed back.
        const int err = errno;
        m_broken = true;
        m_error = err;
        // Before the run acts, starting() reports the failure itself.
        if (m_begun && m_warning)
            m_warning(ProblemText(m_path, JournalUnwritable().arg(SystemMessage(err))));
        errno = err;
    }
    return ok;
}

qsizetype RunRecord::done() const
{
    return std::count_if(files.begin(), files.end(), [](const JournalFile& f) { return f.done; });
}

qsizetype RunRecord::failed() const
{
    return std::count_if(files.begin(), files.end(), [](const JournalFile& f) { return f.failed; });
}

namespace {

JournalStamp JournalStampOfStat(const struct stat& st)
{
    // The change time is used because programs cannot set it at will, unlike the modification
    // time. It is joined into one number of nanoseconds: 2 seconds and 5 nanoseconds are
    // 2000000005.
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace

JournalStamp JournalStampOf(const QString& path)
{
    struct stat st;
    // A journal that cannot be looked at gives a default stamp instead of an error.
    if (::lstat(FsEncode(path).constData(), &st) != 0)
        return {};
    return JournalStampOfStat(st);
}

namespace {

// Bounded, so that no file passed off as a journal can fill the memory.
constexpr qint64 MaxJournalBytes = qint64(2) << 30;
// "file\t0\t-\t-\t-\t-\ta\tb\n"
constexpr qsizetype ShortestFileRecord = 17;

// A journal is opened without following a link and without waiting on a pipe, and
// only a regular file of the user's is read.
UniqueFd OpenJournal(const QString& path, int flags, struct stat& st)
{
    QString directory = DirectoryPart(path);
    // The separator at the end has to go, or lstat would follow a link that stands in for the
    // directory. The root "/" is kept whole.
    if (directory.size() > 1)
        directory.chop(1);
    // A bare file name is judged by the current directory. A missing directory is not caught here;
    // the open below then fails.
    CheckRunsDirectory(directory.isEmpty() ? u"."_s : directory, false);
    UniqueFd fd(::open(FsEncode(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        // With these flags a link gives ELOOP, a directory opened for writing EISDIR, and a pipe
        // without a reader opened for writing ENXIO.
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO)
            throw IoError(ProblemText(path, NotRegularFile()));
        ThrowSystemError(path, errno);
    }
    // Type and owner are taken from the open file, not from the path, so what is checked is what
    // is read. Directories and pipes can be opened for reading and are turned away here.
    if (::fstat(fd.get(), &st) != 0)
        ThrowSystemError(path, errno);
    if (!S_ISREG(st.st_mode))
        throw IoError(ProblemText(path, NotRegularFile()));
    if (st.st_uid != ::geteuid())
        throw IoError(ProblemText(path, OtherUsersJournal()));
    return fd;
}

[[noreturn]] void Damaged(const QString& path, qsizetype line)
{
    throw IoError(ProblemText(path, DamagedJournal().arg(line)));
}

// Fields are views into the journal's bytes: parsing a big run's journal makes no copy
// of a number.
std::optional<quint64> Number(QByteArrayView text)
{
    // 19 digits at most: the largest such number, just under 10 to the 19th, still fits into 64
    // bits, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    quint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + quint64(c - '0');
    }
    return value;
}

std::optional<qint64> SignedNumber(QByteArrayView text)
{
    // Times before 1970 have negative seconds.
    const bool negative = text.startsWith('-');
    const std::optional<quint64> value = Number(negative ? text.sliced(1) : text);
    if (!value)
        return std::nullopt;
    return negative ? -qint64(*value) : qint64(*value);
}

// Reads what IdText() wrote. "-" is a valid field and gives an unset id, while no value at all
// means that the field is malformed.
std::optional<FileId> Id(QByteArrayView text)
{
    if (text == "-")
        return FileId{};
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<quint64> device = Number(text.first(colon));
    const std::optional<quint64> inode = Number(text.sliced(colon + 1));
    if (!device || !inode)
        return std::nullopt;
    return FileId{*device, *inode};
}

// A path of the form the writer gives: absolute or relative, no empty text, no NUL.
bool PlainPath(const QByteArray& path)
{
    return !path.isEmpty() && !path.contains('\0');
}

// A trash record names TRASH/files/NAME and TRASH/info/NAME.trashinfo, with NAME one
// name and TRASH an absolute path that does not climb.
bool WellFormedSlot(const TrashSlot& slot)
{
    // For "/t/files/a" the name is "a" and the trash is "/t", so the info has to be
    // "/t/info/a.trashinfo".
    const QByteArray name = NameOf(slot.file);
    const QByteArray trash = DirectoryOf(DirectoryOf(slot.file));
    if (!slot.file.startsWith('/') || name.isEmpty() || name == "." || name == ".."
        || DirectoryOf(slot.file) != trash + (trash.endsWith('/') ? "" : "/") + "files"
        || slot.info != trash + (trash.endsWith('/') ? "" : "/") + "info/" + name + ".trashinfo")
        return false;
    // Looking at the parts of the file's path is enough for both, since the info was just found to
    // share its trash and its name.
    const QList<QByteArray> parts = slot.file.split('/');
    return std::none_of(parts.begin(), parts.end(), [](const QByteArray& part) { return part == ".." || part == "."; })
           && !slot.file.contains('\0') && !slot.info.contains('\0');
}

// Null when the field is no number or the plan has no such file. The pointer holds only until
// another file record is added, which may move the vector.
JournalFile* FileOf(RunRecord& record, const QByteArray& field)
{
    const std::optional<quint64> index = Number(field);
    if (!index)
        return nullptr;
    // The plan lists files by rising index.
    const auto it = std::lower_bound(record.files.begin(), record.files.end(), *index,
                                     [](const JournalFile& f, quint64 i) { return quint64(f.index) < i; });
    return it != record.files.end() && quint64(it->index) == *index ? &*it : nullptr;
}

// The tab-separated fields of data[start, end), pointing into data without a copy: a
// journal of a big run has a line for each file, twice. Valid while data lives.
void SplitFields(const QByteArray& data, qsizetype start, qsizetype end, QList<QByteArray>& fields)
{
    fields.clear();
    const char* const base = data.constData();
    // Empty fields are kept: two tabs in a row enclose one, and an empty line gives a single empty
    // field, so fields.at(0) exists for each line.
    for (qsizetype from = start;;) {
        const void* tab = std::memchr(base + from, '\t', size_t(end - from));
        const qsizetype to = tab ? static_cast<const char*>(tab) - base : end;
        // Such an array is not ended by a NUL and does not own its bytes, so a field that outlives
        // the data has to be copied.
        fields.append(QByteArray::fromRawData(base + from, to - from));
        if (to == end)
            return;
        from = to + 1;
    }
}

// Applies one line to the record. A malformed line throws invalid_argument, which ReadJournal()
// turns into an error with the line's number. Kinds not named here, such as the marks of an undo,
// are passed over.
void ReadRecord(RunRecord& record, const QList<QByteArray>& fields, qsizetype& fileCount, bool& isJournal)
{
    const QByteArray& kind = fields.at(0);
    const qsizetype n = fields.size();
    auto need = [&](bool ok) {
        if (!ok)
            throw std::invalid_argument("damaged");
    };
    if (kind == "journal") {
        need(n == 2);
        const std::optional<quint64> version = Number(fields[1]);
        need(version && (*version == 1 || *version == 2));
        isJournal = true;
    } else if (kind == "process") {
        need(n == 4);
        const std::optional<quint64> pid = Number(fields[1]);
        const std::optional<quint64> start = Number(fields[2]);
        bool ok = false;
        const quint64 host = fields[3].toULongLong(&ok, 16);
        // The bounds make the narrowing casts below exact: the pid fits an int and the host 32
        // bits.
        need(pid && start && ok && *pid <= quint64(INT_MAX) && host <= 0xFFFFFFFFu);
        record.pid = qint64(*pid);
        record.processStart = *start;
        record.host = quint32(host);
        record.hasProcess = true;
    } else if (kind == "started" && n > 1) {
        record.started = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODateWithMs);
    } else if (kind == "task" && n > 1) {
        record.taskFile = UnescapeJournalText(fields[1]);
    } else if (kind == "mode") {
        need((n == 2 && fields[1] == "rename") || (n == 3 && fields[1] == "copy" && PlainPath(fields[2])));
        record.copy = fields[1] == "copy";
        if (record.copy)
            record.outputDirectory = UnescapeJournalText(fields[2]);
    } else if (kind == "token") {
        // The token becomes part of file names in AsideName(). A slash in it would lead those
        // names into another directory.
        need(n == 2 && !fields[1].isEmpty() && !fields[1].contains('/') && !fields[1].contains('\\'));
        // Fields point into the journal's bytes; what the record keeps is its own.
        record.token = QByteArray(fields[1].constData(), fields[1].size());
    } else if (kind == "files") {
        const std::optional<quint64> count = n == 2 ? Number(fields[1]) : std::nullopt;
        // The limit keeps the cast to a signed size positive.
        need(count && *count < quint64(1) << 48);
        fileCount = qsizetype(*count);
    } else if (kind == "file") {
        need(n == 8);
        const std::optional<quint64> index = Number(fields[1]);
        // fileCount is -1 until a "files" record is read; up to then an index is bounded by the
        // fixed limit alone.
        need(index && (fileCount < 0 || *index < quint64(fileCount)) && *index < quint64(1) << 48);
        // Strictly rising, so no index occurs twice and the binary search in FileOf() finds the
        // right file.
        need(record.files.empty() || quint64(record.files.back().index) < *index);
        JournalFile file;
        file.index = qsizetype(*index);
        const std::optional<FileId> source = Id(fields[2]);
        const std::optional<FileId> replaced = Id(fields[5]);
        need(source && replaced);
        file.sourceId = *source;
        file.replacedId = *replaced;
        // A "-" for the size leaves the size and both times at their defaults, and the time field
        // is not looked at.
        if (fields[3] != "-") {
            const std::optional<quint64> size = Number(fields[3]);
            const QByteArrayView modified = fields[4];
            const qsizetype dot = modified.indexOf('.');
            // "7.000000005" gives 7 seconds and 5 nanoseconds; without a dot the whole field is
            // seconds.
            const std::optional<qint64> seconds = SignedNumber(dot < 0 ? modified : modified.first(dot));
            const std::optional<quint64> nanoseconds = dot < 0 ? std::optional<quint64>(0) : Number(modified.sliced(dot + 1));
            need(size && seconds && nanoseconds && *size <= quint64(LLONG_MAX) && *nanoseconds < 1000000000);
            file.size = qint64(*size);
            file.modifiedSeconds = *seconds;
            file.modifiedNanoseconds = qint64(*nanoseconds);
        }
        need(PlainPath(fields[6]) && PlainPath(fields[7]));
        file.source = UnescapeJournalText(fields[6]);
        file.destination = UnescapeJournalText(fields[7]);
        record.files.push_back(std::move(file));
    } else if (kind == "trash") {
        need(n == 4);
        JournalFile* file = FileOf(record, fields[1]);
        // Back to bytes at once, as the system calls that use the slot take them.
        const TrashSlot slot{FsEncode(UnescapeJournalText(fields[2])), FsEncode(UnescapeJournalText(fields[3]))};
        need(file && WellFormedSlot(slot));
        file->trash = slot;
    } else if (kind == "lost") {
        need(n == 3);
        JournalFile* file = FileOf(record, fields[1]);
        need(file != nullptr);
        file->notKept = UnescapeJournalText(fields[2]);
    } else if (kind == "done" || kind == "failed") {
        need(n == 2 || n == 3);
        // A file that failed in the check has no record of its own.
        const std::optional<quint64> index = Number(fields[1]);
        const std::optional<FileId> made = n == 3 ? Id(fields[2]) : std::optional<FileId>(FileId{});
        // An index outside the plan is damage, while one inside it without a file record is passed
        // over below.
        need(index && made && (fileCount < 0 || *index < quint64(fileCount)));
        JournalFile* file = FileOf(record, fields[1]);
        if (!file)
            return;
        (kind == "done" ? file->done : file->failed) = true;
        // A later success overrides an earlier failure: "failed" and then "done" for index 4
        // leaves only done set. In the other order both stay set.
        if (kind == "done")
            file->failed = false;
        if (n == 3)
            file->made = *made;
    } else if (kind == "end") {
        record.ended = true;
        record.stopped = n > 1 && fields[1] == "stopped";
    } else if (kind == "undone") {
        record.undone = true;
    } else if (kind == "recovered") {
        record.recovered = true;
    }
}

} // namespace

RunRecord ReadJournal(const QString& path)
{
    struct stat st;
    const UniqueFd fd = OpenJournal(path, O_RDONLY, st);
    // Checked before memory is reserved for the size, and again after the read, since the file may
    // have grown in between.
    if (st.st_size > MaxJournalBytes)
        throw IoError(ProblemText(path, TooLarge()));
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    PrepareToFill(data.data(), size_t(st.st_size));
    if (!ReadAll(fd.get(), data))
        ThrowSystemError(path, errno);
    if (data.size() > MaxJournalBytes)
        throw IoError(ProblemText(path, TooLarge()));

    RunRecord record;
    record.path = path;
    // Bytes written between the look and the read leave a stamp that matches nothing.
    if (data.size() == st.st_size)
        record.stamp = JournalStampOfStat(st);
    bool isJournal = false;
    qsizetype fileCount = -1;
    qsizetype start = 0;
    qsizetype line = 0;
    QList<QByteArray> fields;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        // A line without its end was cut short by a crash.
        if (end < 0)
            break;
        ++line;
        SplitFields(data, start, end, fields);
        start = end + 1;
        // Empty lines are normal: a record added later starts with a newline of its own, which
        // leaves a blank line when the one before it was whole.
        if (fields.at(0).startsWith('#') || fields.at(0).isEmpty())
            continue;
        // Records before the first line that says what the file is are no journal's.
        if (!isJournal && fields.at(0) != "journal")
            break;
        try {
            ReadRecord(record, fields, fileCount, isJournal);
            // Room for every file at once, as the journal says how many; a damaged count
            // gets no more room than the journal has bytes for file records.
            if (fileCount > 0 && record.files.capacity() == 0) {
                // A journal of 1700 bytes that claims a million files gets room for 100, because
                // 1700 / 17 is 100.
                const size_t room = size_t(std::min(fileCount, data.size() / ShortestFileRecord));
                record.files.reserve(room);
                PrepareToFill(record.files.data(), room * sizeof(JournalFile));
            }
        } catch (const std::invalid_argument&) {
            // A bad first record means that the file is something else, so it ends as "not a
            // journal" instead of a damaged one.
            if (!isJournal)
                break;
            Damaged(path, line);
        }
    }
    // The token is required because the hidden names of parked files cannot be worked out without
    // it.
    if (!isJournal || record.token.isEmpty())
        throw IoError(ProblemText(path, NotAJournal()));
    return record;
}

namespace {

// The last records of a journal, from the start of a line; empty for anything that is
// no journal. The records that close a run or an undo are its last few.
QByteArray JournalTail(const QString& path)
{
    try {
        struct stat st;
        const UniqueFd fd = OpenJournal(path, O_RDONLY, st);
        char tail[4096];
        // Starts 4096 bytes before the end, or at 0 in a shorter file: a size of 5000 gives 904.
        const qint64 from = std::max<qint64>(0, qint64(st.st_size) - qint64(sizeof tail));
        const qint64 n = ReadAt(fd.get(), quint64(from), tail, sizeof tail);
        if (n < 0)
            return {};
        // The newline put in front lets a search such as "\nend\t" find a record on the file's
        // first line too.
        return (from == 0 ? QByteArray("\n") : QByteArray()) + QByteArray(tail, n);
    } catch (const IoError&) {
        // Empty makes JournalCutShort() say false and JournalUndone() say true, so a journal that
        // cannot be read is neither recovered nor taken for one still to be undone.
        return {};
    }
}

QByteArray TimeField()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
}

} // namespace

bool JournalCutShort(const QString& path)
{
    const QByteArray text = JournalTail(path);
    // The newline and the tab belong to the search: both are escaped inside names, so a file
    // called "end" cannot pass for the record.
    return !text.isEmpty() && !text.contains("\nend\t") && !text.contains("\nrecovered\t")
           && !text.contains("\nundone\t");
}

bool JournalUndone(const QString& path)
{
    const QByteArray text = JournalTail(path);
    return text.isEmpty() || text.contains("\nundone\t");
}

// Opens an undo and says which process runs it. Until an "undone", "undo-ended" or
// "undo-recovered" record follows, UndoCutShort() returns that process.
void MarkUndoing(const QString& path)
{
    const TemporaryOwner self = ThisProcess();
    AppendToJournal(path, "\nundoing\t" + QByteArray::number(self.pid) + '\t' + QByteArray::number(self.startTime)
                              + '\t' + QByteArray::number(self.host, 16) + '\n');
}

void MarkUndoEnded(const QString& path)
{
    AppendToJournal(path, "\nundo-ended\t" + TimeField() + '\n');
}

QByteArray UndoRecoveredRecord()
{
    return "\nundo-recovered\t" + TimeField() + '\n';
}

std::optional<TemporaryOwner> UndoCutShort(const QString& path)
{
    const QByteArray text = JournalTail(path);
    // The last one counts, since earlier undos of the same run may have ended in their own way.
    const qsizetype at = text.lastIndexOf("\nundoing\t");
    if (at < 0)
        return std::nullopt;
    // Skips the newline in front, so that the next one found is the end of this record. Without an
    // end the record was cut short and names no owner.
    const QByteArray after = text.mid(at + 1);
    if (after.contains("\nundone\t") || after.contains("\nundo-ended\t") || after.contains("\nundo-recovered\t"))
        return std::nullopt;
    const qsizetype end = after.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = after.left(end).split('\t');
    bool pidOk = false, startOk = false, hostOk = false;
    const qint64 pid = fields.size() == 4 ? fields[1].toLongLong(&pidOk) : 0;
    const quint64 start = fields.size() == 4 ? fields[2].toULongLong(&startOk) : 0;
    const quint64 host = fields.size() == 4 ? fields[3].toULongLong(&hostOk, 16) : 0;
    // A record without four fields leaves the three flags false and is refused here. A pid below 1
    // stands for no single process.
    if (!pidOk || !startOk || !hostOk || pid <= 0 || pid > INT_MAX || host > 0xFFFFFFFFu)
        return std::nullopt;
    return TemporaryOwner{pid, start, quint32(host)};
}

// Throws when the record is not written and synced, unlike RunJournal::flush(), which only warns
// once a run has begun. Appending keeps the existing records untouched.
void AppendToJournal(const QString& path, const QByteArray& record)
{
    struct stat st;
    const UniqueFd fd = OpenJournal(path, O_WRONLY | O_APPEND, st);
    if (!WriteAll(fd.get(), record.constData(), record.size()) || ::fdatasync(fd.get()) != 0)
        ThrowSystemError(path, errno);
}

QByteArray DoneRecord(qsizetype index)
{
    return "\ndone\t" + QByteArray::number(index) + '\n';
}

// Recovery uses this for a file put back at its source, so that the record shows it as not moved.
QByteArray FailedRecord(qsizetype index)
{
    return "\nfailed\t" + QByteArray::number(index) + '\n';
}

// Makes JournalCutShort() false, so the run is not recovered again. Recovery adds it behind the
// records of its own steps, in the same append.
QByteArray RecoveredRecord()
{
    return "\nrecovered\t" + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + '\n';
}

// Closes the run and its undo together: JournalCutShort() and UndoCutShort() both take this record
// as an end.
void MarkUndone(const QString& path)
{
    // After a line that a crash cut short, the record starts a line of its own.
    AppendToJournal(path, "\nundone\t" + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + '\n');
}
