// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskFile.h"

#include "FsName.h"
#include "IoError.h"
#include "uBigIni.h"

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString JobSection = u"Job"_s;
const QString FilesSection = u"Files"_s;

// What the format cannot carry: a line break ends the value, the end-of-file mark ends
// the whole file, and in an entry a "|" moves every later cell.
QString UnstorableCharacter(const QString& text, bool inEntry)
{
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            return u"a line break"_s;
        if (c == u'\x1A')
            return u"the end-of-file character (0x1A)"_s;
        if (inEntry && c == u'|')
            return u"\"|\""_s;
    }
    return {};
}

void CheckStorable(const Job& job, const QString& path)
{
    auto refuse = [&](const QString& what, const QString& character) {
        throw IoError(path + u": cannot be saved: "_s + what + u" contains "_s + character);
    };
    QString character;
    if (!(character = UnstorableCharacter(job.Mask, false)).isEmpty())
        refuse(u"the mask"_s, character);
    if (!(character = UnstorableCharacter(job.OutputDirectory, false)).isEmpty())
        refuse(u"the output directory"_s, character);
    for (qsizetype i = 0; i < job.Entries.size(); ++i) {
        const JobEntry& entry = job.Entries.at(i);
        const std::pair<QLatin1StringView, const QString*> fields[] = {
            {"type"_L1, &entry.Kind}, {"path"_L1, &entry.Path}, {"parameters"_L1, &entry.Filters},
            {"options"_L1, &entry.Options}};
        for (const auto& [field, text] : fields) {
            if (!(character = UnstorableCharacter(*text, true)).isEmpty())
                refuse(u"the "_s + field + u" of entry "_s + QString::number(i + 1), character);
        }
    }
}

// The pieces of text cut at every separator, in order: empty ones too, except after a
// final separator. SplitText and the loader share it.
template <typename Piece>
void ForEachPiece(QStringView text, QChar separator, Piece&& piece)
{
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(separator, from)) >= 0; from = at + 1)
        piece(text.mid(from, at - from));
    if (from < text.size())
        piece(text.mid(from));
}

// Entries share the two usual kind texts instead of a copy each.
QString KindText(QStringView piece)
{
    static const QString File = u"File"_s;
    static const QString Directory = u"Directory"_s;
    if (piece == File)
        return File;
    if (piece == Directory)
        return Directory;
    return piece.toString();
}

QString EntryText(const JobEntry& entry)
{
    return entry.Kind + u'|' + entry.Path + u'|' + entry.Filters + u'|' + entry.Options + u"||||||"_s;
}

} // namespace

bool LoadTaskFile(Job& job, const QString& path, const std::function<void()>& clearLog)
{
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;

    job.Entries.clear();
    job.Mask.clear();
    job.OutputDirectory.clear();
    job.OutputEnabled = false;
    job.Overwrite = true;
    if (clearLog)
        clearLog();
    job.TaskFileName = path;

    TBigIniFile ini(path);
    job.Mask = ini.ReadString(JobSection, u"Mask"_s, QString());
    job.OutputDirectory = ini.ReadString(JobSection, u"Output"_s, QString());
    job.OutputEnabled = ini.ReadBool(JobSection, u"OutputDir"_s, false);
    job.Overwrite = ini.ReadBool(JobSection, u"Overwrite"_s, true);
    job.StartCount = ini.ReadInteger(JobSection, u"StartCount"_s, 1);

    // An item becomes an entry when it has at least four pieces; a missing item would
    // be empty and give none, so only the present ones are read.
    auto addEntry = [&](QStringView item) {
        QStringView pieces[4];
        int found = 0;
        ForEachPiece(item, u'|', [&](QStringView piece) {
            if (found < 4)
                pieces[found] = piece;
            ++found;
        });
        if (found >= 4)
            job.Entries.append(JobEntry{KindText(pieces[0]), pieces[1].toString(), pieces[2].toString(),
                                        pieces[3].toString()});
    };

    ini.ForEachCountedItem(FilesSection, [&](qint32, QStringView item) { addEntry(item); });

    job.Modified = false;
    return true;
}

void SaveTaskFile(Job& job, const QString& path)
{
    CheckStorable(job, path);
    job.TaskFileName = path;

    TBigIniFile ini(path);
    ini.WriteString(JobSection, u"Mask"_s, job.Mask);
    ini.WriteString(JobSection, u"Output"_s, job.OutputDirectory);
    ini.WriteBool(JobSection, u"OutputDir"_s, job.OutputEnabled);
    ini.WriteBool(JobSection, u"Overwrite"_s, job.Overwrite);
    ini.WriteInteger(JobSection, u"StartCount"_s, job.StartCount);

    QStringList texts;
    texts.reserve(job.Entries.size());
    for (const JobEntry& entry : std::as_const(job.Entries))
        texts.append(EntryText(entry));
    ini.WriteCountedList(FilesSection, texts);
    ini.Flush();

    job.Modified = false;
}

void SplitText(QStringList& list, const QString& text, QChar separator)
{
    if (text.isEmpty())
        return;
    list.clear();
    ForEachPiece(text, separator, [&](QStringView piece) { list.append(piece.toString()); });
}

bool IsTaskFile(const QString& path)
{
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    TBigIniFile ini(path);
    return ini.Sections().IndexOf(JobSection) >= 0 || ini.Sections().IndexOf(FilesSection) >= 0;
}
