// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunJournal.h"

#include "EscapedText.h"
#include "FileOps.h"
#include "FsName.h"
#include "IoError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char Suffix[] = ".run";
constexpr qsizetype BufferLimit = 64 * 1024;

QByteArray IdText(FileId id)
{
    if (!id)
        return QByteArrayLiteral("-");
    return QByteArray::number(id.device) + ':' + QByteArray::number(id.inode);
}

FileId ParseId(const QByteArray& text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return {};
    return FileId{text.left(colon).toULongLong(), text.mid(colon + 1).toULongLong()};
}

QByteArray ByteName(const QString& path)
{
    return FsEncode(path);
}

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
        path += '/' + part;
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            ThrowSystemError(FsDecode(path), errno);
    }
}

} // namespace

QByteArray EscapeJournalText(const QString& text)
{
    // Most names are printable ASCII and are written as they are.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\';
    });
    if (plain)
        return text.toLatin1();
    return EscapeUnits(text, [](char16_t c, QString& out) {
               const int raw = RawByteOf(c);
               if (EscapeBackslashed(c, out, false))
                   return true;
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
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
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
            bytes += char(field.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            bytes += next;
        }
    }
    return FsDecode(bytes);
}

QString JournalDirectory()
{
    const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
    const QByteArray base = stateHome.startsWith('/') ? stateHome : qgetenv("HOME") + "/.local/state";
    return FsDecode(base + "/tessellon/runs");
}

QStringList ListJournals(const QString& directory)
{
    QStringList names;
    DIR* dir = ::opendir(FsEncode(directory).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.endsWith(Suffix) && !name.startsWith('.'))
            names.append(FsDecode(name));
    }
    ::closedir(dir);
    names.sort();
    for (QString& name : names)
        name = directory + u'/' + name;
    return names;
}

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

void RunJournal::starting(const RunPlan& plan)
{
    const bool acts = std::any_of(plan.files.begin(), plan.files.end(), [](const PlannedFile& file) {
        return file.verdict == PlanVerdict::Ready || file.verdict == PlanVerdict::Replaces;
    });
    if (!acts)
        return;

    const QByteArray directory = FsEncode(m_directory);
    MakeDirectory(directory);
    // Named by the time in UTC, so that the newest sorts last.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int attempt = 0; !m_fd.isOpen(); ++attempt) {
        m_token = now.toString(u"yyyyMMdd-HHmmss.zzz"_s).toLatin1() + '-' + QByteArray::number(::getpid());
        if (attempt > 0)
            m_token += '-' + QByteArray::number(attempt);
        const QByteArray path = directory + '/' + m_token + Suffix;
        // Written under a hidden name and named only once its plan is on the disk, so
        // that a journal that undo sees always holds the whole plan.
        const QByteArray hidden = directory + "/." + m_token + Suffix;
        if (::access(path.constData(), F_OK) == 0) {
            errno = EEXIST;
        } else {
            m_fd.reset(::open(hidden.constData(), O_CREAT | O_EXCL | O_WRONLY | O_APPEND | O_CLOEXEC, 0600));
            if (m_fd.isOpen()) {
                m_path = FsDecode(path);
                m_hidden = hidden;
            }
        }
        if (!m_fd.isOpen() && (errno != EEXIST || attempt > 1000))
            ThrowSystemError(FsDecode(path), errno);
    }

    add("# Tessellon run journal: records of tab-separated fields; in names \\\\, \\t, \\n and \\xHH "
        "stand for a backslash, a tab, a newline and a byte that is no text\n");
    add("journal\t1\n");
    add("started\t" + now.toString(Qt::ISODateWithMs).toLatin1() + '\n');
    QString task = m_taskFile;
    char cwd[4096];
    if (!task.isEmpty() && !task.startsWith(u'/') && ::getcwd(cwd, sizeof cwd))
        task = FsDecode(QByteArray(cwd)) + u'/' + task;
    add("task\t" + EscapeJournalText(task) + '\n');
    add(plan.mode.copy ? "mode\tcopy\t" + EscapeJournalText(plan.mode.outputDirectory) + '\n'
                       : QByteArray("mode\trename\n"));
    add("token\t" + m_token + '\n');
    for (size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        if (file.verdict != PlanVerdict::Ready && file.verdict != PlanVerdict::Replaces)
            continue;
        struct stat st;
        QByteArray size = "-";
        QByteArray modified = "-";
        if (plan.mode.copy && ::stat(ByteName(file.source).constData(), &st) == 0) {
            size = QByteArray::number(qint64(st.st_size));
            modified = QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                       + QByteArray::number(qint64(st.st_mtim.tv_nsec)).rightJustified(9, '0');
        }
        FileId replaced;
        if (file.verdict == PlanVerdict::Replaces && ::lstat(ByteName(file.destination).constData(), &st) == 0)
            replaced = FileId{quint64(st.st_dev), quint64(st.st_ino)};
        add("file\t" + QByteArray::number(quint64(i)) + '\t' + IdText(file.sourceId) + '\t' + size + '\t'
            + modified + '\t' + IdText(replaced) + '\t' + EscapeJournalText(file.source) + '\t'
            + EscapeJournalText(file.destination) + '\n');
    }
    add("begin\n");
    // The plan is on the disk before the first file moves.
    if (!flush(true) || !RenameNoReplace(m_hidden, FsEncode(m_path))) {
        const int err = errno;
        m_fd.reset();
        ::unlink(m_hidden.constData());
        ThrowSystemError(m_path, err);
    }
    SyncDirectory(directory);
    m_begun = true;

    const QStringList journals = ListJournals(m_directory);
    for (qsizetype i = 0; i + KeptJournals < journals.size(); ++i)
        ::unlink(FsEncode(journals[i]).constData());
}

QByteArray RunJournal::asideName(const QByteArray& directory, size_t index)
{
    return AsideName(directory, m_token, index);
}

void RunJournal::trashing(size_t index, const TrashSlot& slot)
{
    if (!m_fd.isOpen())
        return;
    add("trash\t" + QByteArray::number(quint64(index)) + '\t' + EscapeJournalText(FsDecode(slot.file)) + '\t'
        + EscapeJournalText(FsDecode(slot.info)) + '\n');
    // Where the old file goes is known from this record alone.
    flush(true);
}

void RunJournal::acted(size_t index, bool done, FileId made)
{
    if (!m_fd.isOpen())
        return;
    add((done ? "done\t" : "failed\t") + QByteArray::number(quint64(index))
        + (made ? '\t' + IdText(made) : QByteArray()) + '\n');
}

void RunJournal::finished(const RunSummary& summary)
{
    if (!m_fd.isOpen())
        return;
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

bool RunJournal::flush(bool sync)
{
    if (m_broken) {
        m_buffer.clear();
        errno = m_error;
        return false;
    }
    const bool ok = WriteAll(m_fd.get(), m_buffer.constData(), m_buffer.size()) && (!sync || ::fdatasync(m_fd.get()) == 0);
    m_buffer.clear();
    if (!ok) {
        const int err = errno;
        m_broken = true;
        m_error = err;
        // Before the run acts, starting() reports the failure itself.
        if (m_begun && m_warning)
            m_warning(m_path + u": the run's journal cannot be written ("_s + QString::fromLocal8Bit(std::strerror(err))
                  + u"); undo will judge from the files alone"_s);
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

RunRecord ReadJournal(const QString& path)
{
    const QByteArray bytes = FsEncode(path);
    const UniqueFd fd(::open(bytes.constData(), O_RDONLY | O_CLOEXEC));
    QByteArray data;
    if (!fd.isOpen() || !ReadAll(fd.get(), data))
        ThrowSystemError(path, errno);

    RunRecord record;
    record.path = path;
    // Records by the index of their file; the plan lists files in order.
    std::vector<qsizetype> position;
    auto fileAt = [&](const QByteArray& field) -> JournalFile* {
        const qsizetype index = field.toLongLong();
        if (index < 0 || size_t(index) >= position.size() || position[size_t(index)] < 0)
            return nullptr;
        return &record.files[size_t(position[size_t(index)])];
    };
    bool isJournal = false;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        // A line without its end was cut short by a crash.
        if (end < 0)
            break;
        const QList<QByteArray> fields = data.mid(start, end - start).split('\t');
        start = end + 1;
        const QByteArray& kind = fields.at(0);
        if (kind == "journal") {
            isJournal = true;
        } else if (kind == "started" && fields.size() > 1) {
            record.started = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODateWithMs);
        } else if (kind == "task" && fields.size() > 1) {
            record.taskFile = UnescapeJournalText(fields[1]);
        } else if (kind == "mode" && fields.size() > 1) {
            record.copy = fields[1] == "copy";
            if (fields.size() > 2)
                record.outputDirectory = UnescapeJournalText(fields[2]);
        } else if (kind == "token" && fields.size() > 1) {
            record.token = fields[1];
        } else if (kind == "file" && fields.size() == 8) {
            JournalFile file;
            file.index = fields[1].toLongLong();
            file.sourceId = ParseId(fields[2]);
            if (fields[3] != "-") {
                file.size = fields[3].toLongLong();
                const qsizetype dot = fields[4].indexOf('.');
                file.modifiedSeconds = fields[4].left(dot).toLongLong();
                file.modifiedNanoseconds = dot < 0 ? 0 : fields[4].mid(dot + 1).toLongLong();
            }
            file.replacedId = ParseId(fields[5]);
            file.source = UnescapeJournalText(fields[6]);
            file.destination = UnescapeJournalText(fields[7]);
            if (file.index < 0)
                continue;
            if (position.size() <= size_t(file.index))
                position.resize(size_t(file.index) + 1, -1);
            position[size_t(file.index)] = qsizetype(record.files.size());
            record.files.push_back(std::move(file));
        } else if (kind == "trash" && fields.size() == 4) {
            if (JournalFile* file = fileAt(fields[1]))
                file->trash = TrashSlot{FsEncode(UnescapeJournalText(fields[2])), FsEncode(UnescapeJournalText(fields[3]))};
        } else if ((kind == "done" || kind == "failed") && fields.size() >= 2) {
            if (JournalFile* file = fileAt(fields[1])) {
                (kind == "done" ? file->done : file->failed) = true;
                if (fields.size() > 2)
                    file->made = ParseId(fields[2]);
            }
        } else if (kind == "end") {
            record.ended = true;
            record.stopped = fields.size() > 1 && fields[1] == "stopped";
        } else if (kind == "undone") {
            record.undone = true;
        }
    }
    if (!isJournal || record.token.isEmpty())
        throw IoError(path + u": not a journal of a Tessellon run"_s);
    return record;
}

void MarkUndone(const QString& path)
{
    const QByteArray bytes = FsEncode(path);
    const UniqueFd fd(::open(bytes.constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!fd.isOpen())
        ThrowSystemError(path, errno);
    // After a line that a crash cut short, the record starts a line of its own.
    const QByteArray record = "\nundone\t" + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    if (!WriteAll(fd.get(), record.constData(), record.size()) || ::fdatasync(fd.get()) != 0)
        ThrowSystemError(path, errno);
}
