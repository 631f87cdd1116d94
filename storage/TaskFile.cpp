// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskFile.h"

#include "FsName.h"
#include "IoError.h"
#include "LocalText.h"
#include "uBigIni.h"

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Moves a Job between memory and a task file in INI form. Loading empties the job, then reads
// single settings from the Job section and two counted lists, the entries and the replace rules,
// cutting each list item into cells with ForEachPiece. Saving first refuses texts that the line
// format would break, then lays the job over what the file already holds and flushes. The rules'
// defaults come from a freshly made Job on both ways, so a key left out on saving loads again as
// the same value.
const LocalText LineBreak{"Storage", QT_TRANSLATE_NOOP("Storage", "a line break")};
const LocalText EndOfFile{"Storage", QT_TRANSLATE_NOOP("Storage", "the end-of-file character (0x1A)")};
const LocalText CannotBeSaved{"Storage", QT_TRANSLATE_NOOP("Storage", "cannot be saved: %1 contains %2")};
const LocalText TheMask{"Storage", QT_TRANSLATE_NOOP("Storage", "the mask")};
const LocalText TheOutputDirectory{"Storage", QT_TRANSLATE_NOOP("Storage", "the output directory")};
const LocalText TheConflictSuffix{"Storage", QT_TRANSLATE_NOOP("Storage", "the conflict suffix")};
const LocalText EntryType{"Storage", QT_TRANSLATE_NOOP("Storage", "the type of entry %1")};
const LocalText EntryPath{"Storage", QT_TRANSLATE_NOOP("Storage", "the path of entry %1")};
const LocalText EntryParameters{"Storage", QT_TRANSLATE_NOOP("Storage", "the parameters of entry %1")};
const LocalText EntryOptions{"Storage", QT_TRANSLATE_NOOP("Storage", "the options of entry %1")};
const LocalText NotAValue{"Storage", QT_TRANSLATE_NOOP("Storage", "[%1] %2=%3 is not a value it can take; the default is used")};
const LocalText UnknownOption{"Storage", QT_TRANSLATE_NOOP("Storage", "[%1] %2: unknown option %3 is ignored")};

const QString JobSection = u"Job"_s;
const QString FilesSection = u"Files"_s;
// The replace rules, a counted list like the entries; written only when there are some.
const QString ReplaceSection = u"Replace"_s;

const QString NameCaseKey = u"NameCase"_s;
const QString ExtensionCaseKey = u"ExtensionCase"_s;
const QString CounterWidthKey = u"CounterWidth"_s;
const QString CounterStepKey = u"CounterStep"_s;
const QString CounterOrderKey = u"CounterOrder"_s;
const QString CounterReverseKey = u"CounterReverse"_s;
const QString CounterPerDirectoryKey = u"CounterPerDirectory"_s;
const QString OnConflictKey = u"OnConflict"_s;
const QString ConflictSuffixKey = u"ConflictSuffix"_s;

// A rule's texts may hold anything a pattern holds, "|" included; "%", "|" and what
// ends a line are written as %XX so that an item always has its three cells.
QString EscapeCell(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // All these characters are below 0x80, so two hex digits hold each: "|" becomes "%7C" and
        // a line feed is padded to "%0A". "%" must be among them, or a literal "%7C" in a pattern
        // would come back as "|".
        if (c == u'%' || c == u'|' || c == u'\r' || c == u'\n' || c == u'\x1A')
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

// Reverses EscapeCell in a single pass, so that "%257C" gives "%7C" and is not decoded a second
// time. A "%" that no readable number follows is kept as plain text.
QString UnescapeCell(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        // Two more characters must exist after the "%": in "a%4" the index i + 2 equals the size
        // and the "%" stays. The flag decides, not the code, since "%00" is a valid escape whose
        // code is 0.
        const int code = text[i] == u'%' && i + 2 < text.size() ? text.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            out += QChar(code);
            // Together with the loop's own step this passes all three characters of the escape.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// FIND|REPLACE|OPTIONS, the options words among regex, case and first.
QString RuleText(const ReplaceRule& rule)
{
    QStringList options;
    if (rule.Regex)
        options.append(u"regex"_s);
    if (rule.MatchCase)
        options.append(u"case"_s);
    if (rule.FirstOnly)
        options.append(u"first"_s);
    // Find "a|b", Replace "c" with Regex and FirstOnly set gives "a%7Cb|c|regex,first". Without
    // options the text ends in "|"; the loader then gets two pieces and its options cell stays
    // empty.
    return EscapeCell(rule.Find) + u'|' + EscapeCell(rule.Replace) + u'|' + options.join(u',');
}

// What the format cannot carry: a line break ends the value, the end-of-file mark ends
// the whole file, and in an entry a "|" moves every later cell.
QString UnstorableCharacter(const QString& text, bool inEntry)
{
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            return LineBreak();
        if (c == u'\x1A')
            return EndOfFile();
        if (inEntry && c == u'|')
            return u"\"|\""_s;
    }
    // An empty result means that the text can be stored; CheckStorable tests for just that.
    return {};
}

// Throws IoError at the first text that cannot be stored. SaveTaskFile calls it before it touches
// the job or the file, so a refusal leaves both as they were. The replace rules need no check here
// because EscapeCell encodes what would harm them.
void CheckStorable(const Job& job, const QString& path)
{
    auto refuse = [&](const QString& what, const QString& character) {
        throw IoError(ProblemText(path, CannotBeSaved().arg(what, character)));
    };
    QString character;
    if (!(character = UnstorableCharacter(job.Mask, false)).isEmpty())
        refuse(TheMask(), character);
    if (!(character = UnstorableCharacter(job.OutputDirectory, false)).isEmpty())
        refuse(TheOutputDirectory(), character);
    if (!(character = UnstorableCharacter(job.ConflictSuffix, false)).isEmpty())
        refuse(TheConflictSuffix(), character);
    for (qsizetype i = 0; i < job.Entries.size(); ++i) {
        const JobEntry& entry = job.Entries.at(i);
        // Pointers avoid copying four strings for each entry, and the field's label is only
        // fetched when a text is refused.
        const std::pair<const LocalText*, const QString*> fields[] = {
            {&EntryType, &entry.Kind}, {&EntryPath, &entry.Path}, {&EntryParameters, &entry.Filters},
            {&EntryOptions, &entry.Options}};
        for (const auto& [field, text] : fields) {
            // Entries are numbered from 1 in the message, as their keys are in the file: index 0
            // is entry 1.
            if (!(character = UnstorableCharacter(*text, true)).isEmpty())
                refuse((*field)().arg(i + 1), character);
        }
    }
}

// The pieces of text cut at every separator, in order: empty ones too, except after a
// final separator. SplitText and the loader share it.
template <typename Piece>
void ForEachPiece(QStringView text, QChar separator, Piece&& piece)
{
    // The pieces are views into text, so a receiver must copy whatever has to outlive it.
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(separator, from)) >= 0; from = at + 1)
        piece(text.mid(from, at - from));
    // After a final separator from equals the size, so "a||b|" gives "a", "" and "b". An empty
    // text gives no piece at all.
    if (from < text.size())
        piece(text.mid(from));
}

// Entries share the two usual kind texts instead of a copy each.
QString KindText(QStringView piece)
{
    // QString is implicitly shared, so each returned copy refers to the one static buffer. The
    // comparison is exact: "file" keeps its own spelling and its own text.
    static const QString File = u"File"_s;
    static const QString Directory = u"Directory"_s;
    if (piece == File)
        return File;
    if (piece == Directory)
        return Directory;
    return piece.toString();
}

// The trailing separators keep an entry loadable when its last cells are empty. "File|/a||" alone
// would be cut into three pieces, one short of the four that the loader asks for; with the tail it
// gives nine, of which the first four are used.
QString EntryText(const JobEntry& entry)
{
    return entry.Kind + u'|' + entry.Path + u'|' + entry.Filters + u'|' + entry.Options + u"||||||"_s;
}

void ResetRules(Job& job)
{
    // A setting added to the rules needs a line here, in WriteRules and in ReadRules; without this
    // one, a file that lacks the key would leave the previous job's value in place.
    const Job plain;
    job.ReplaceRules.clear();
    job.NameCase = plain.NameCase;
    job.ExtensionCase = plain.ExtensionCase;
    job.CounterWidth = plain.CounterWidth;
    job.CounterStep = plain.CounterStep;
    job.NumberingOrder = plain.NumberingOrder;
    job.NumberingReverse = plain.NumberingReverse;
    job.CounterPerDirectory = plain.CounterPerDirectory;
    job.OnConflict = plain.OnConflict;
    job.ConflictSuffix = plain.ConflictSuffix;
}

// Keys of the rules are written only when they differ from the default, so that a job
// without rules keeps the file of a job before there were any.
void WriteRules(TBigIniFile& ini, const Job& job)
{
    const Job plain;
    // A default value deletes its key instead of just skipping it, because the file may still hold
    // the value of an earlier save, which would return at the next load.
    auto put = [&](const QString& key, bool differs, const QString& value) {
        if (differs)
            ini.WriteString(JobSection, key, value);
        else
            ini.DeleteKey(JobSection, key);
    };
    put(NameCaseKey, job.NameCase != plain.NameCase, LetterCaseName(job.NameCase));
    put(ExtensionCaseKey, job.ExtensionCase != plain.ExtensionCase, LetterCaseName(job.ExtensionCase));
    put(CounterWidthKey, job.CounterWidth != plain.CounterWidth, QString::number(job.CounterWidth));
    put(CounterStepKey, job.CounterStep != plain.CounterStep, QString::number(job.CounterStep));
    put(CounterOrderKey, job.NumberingOrder != plain.NumberingOrder, CounterOrderName(job.NumberingOrder));
    // Both flags write "1" whenever they differ from the default, and ReadRules falls back to
    // false; the two agree only while the default is false.
    put(CounterReverseKey, job.NumberingReverse != plain.NumberingReverse, u"1"_s);
    put(CounterPerDirectoryKey, job.CounterPerDirectory != plain.CounterPerDirectory, u"1"_s);
    put(OnConflictKey, job.OnConflict != plain.OnConflict, ConflictPolicyName(job.OnConflict));
    put(ConflictSuffixKey, job.ConflictSuffix != plain.ConflictSuffix, job.ConflictSuffix);
    // Removing the whole section keeps rules that were deleted in the job from coming back out of
    // the file.
    if (job.ReplaceRules.isEmpty()) {
        ini.EraseSection(ReplaceSection);
        return;
    }
    QStringList texts;
    for (const ReplaceRule& rule : job.ReplaceRules)
        texts.append(RuleText(rule));
    ini.WriteCountedList(ReplaceSection, texts);
}

// A value that is not one of a setting's values leaves its default, with a warning.
void ReadRules(TBigIniFile& ini, Job& job, const std::function<void(const QString&)>& warning)
{
    // The callback is optional, and calling an empty std::function would throw.
    auto warn = [&](const QString& key, const QString& value) {
        if (warning)
            warning(ProblemText(ini.FileName(), NotAValue().arg(JobSection, key, value)));
    };
    // A missing key and a key with nothing after "=" both read as empty, which the callers take as
    // "keep the default" without a warning.
    auto read = [&](const QString& key) { return ini.ReadString(JobSection, key, QString()); };
    auto readCase = [&](const QString& key, LetterCase& field, bool extension) {
        const QString value = read(key);
        if (value.isEmpty())
            return;
        const std::optional<LetterCase> c = LetterCaseFromName(value);
        // An extension cannot take Title or Sentence, although both are valid names for NameCase.
        if (!c || (extension && (*c == LetterCase::Title || *c == LetterCase::Sentence)))
            warn(key, value);
        else
            field = *c;
    };
    readCase(NameCaseKey, job.NameCase, false);
    readCase(ExtensionCaseKey, job.ExtensionCase, true);
    auto readNumber = [&](const QString& key, int low, int high, auto& field) {
        const QString value = read(key);
        if (value.isEmpty())
            return;
        bool ok = false;
        // toInt wants the whole text to be a number within int, so "3x" clears ok just as a number
        // too large does. Both bounds below are inclusive.
        const int number = value.toInt(&ok);
        if (!ok || number < low || number > high)
            warn(key, value);
        else
            field = number;
    };
    readNumber(CounterWidthKey, 0, MaxCounterWidth, job.CounterWidth);
    // A width may be 0, but a step must be at least 1, so "CounterStep=0" only warns.
    readNumber(CounterStepKey, 1, INT_MAX, job.CounterStep);
    if (const QString value = read(CounterOrderKey); !value.isEmpty()) {
        if (const std::optional<CounterOrder> order = CounterOrderFromName(value))
            job.NumberingOrder = *order;
        else
            warn(CounterOrderKey, value);
    }
    // For these two flags a value that ReadInteger cannot parse becomes false without a warning.
    job.NumberingReverse = ini.ReadBool(JobSection, CounterReverseKey, false);
    job.CounterPerDirectory = ini.ReadBool(JobSection, CounterPerDirectoryKey, false);
    if (const QString value = read(OnConflictKey); !value.isEmpty()) {
        if (const std::optional<ConflictPolicy> policy = ConflictPolicyFromName(value))
            job.OnConflict = *policy;
        else
            warn(OnConflictKey, value);
    }
    // The default itself is the fallback, so a missing key compares equal and is never validated.
    // An empty suffix in the file differs from a default that is not empty and does go through
    // ConflictSuffixProblem.
    if (const QString value = ini.ReadString(JobSection, ConflictSuffixKey, job.ConflictSuffix);
        value != job.ConflictSuffix) {
        if (ConflictSuffixProblem(value).isEmpty())
            job.ConflictSuffix = value;
        else
            warn(ConflictSuffixKey, value);
    }

    ini.ForEachCountedItem(ReplaceSection, [&](qint32 number, QStringView item) {
        QStringView cells[3];
        int found = 0;
        ForEachPiece(item, u'|', [&](QStringView piece) {
            if (found < 3)
                cells[found] = piece;
            ++found;
        });
        // A rule without a text to find is dropped silently. Missing later cells stay empty views,
        // so the item "abc" replaces "abc" with nothing.
        if (found == 0 || cells[0].isEmpty())
            return;
        // Unescaping comes after the cut: done before it, a "|" inside a pattern would be taken
        // for a cell border.
        ReplaceRule rule{UnescapeCell(cells[0]), UnescapeCell(cells[1]), false, false, false};
        // An unknown word costs only itself; "regex,foo" still gives a regex rule.
        for (QStringView option : cells[2].split(u',', Qt::SkipEmptyParts)) {
            if (option.compare(u"regex"_s, Qt::CaseInsensitive) == 0)
                rule.Regex = true;
            else if (option.compare(u"case"_s, Qt::CaseInsensitive) == 0)
                rule.MatchCase = true;
            else if (option.compare(u"first"_s, Qt::CaseInsensitive) == 0)
                rule.FirstOnly = true;
            else if (warning)
                warning(ProblemText(ini.FileName(), UnknownOption().arg(ReplaceSection, QString::number(number),
                                                                    option.toString())));
        }
        job.ReplaceRules.append(rule);
    });
}

} // namespace

bool LoadTaskFile(Job& job, const QString& path, const std::function<void()>& clearLog,
                  const std::function<void(const QString&)>& warning)
{
    struct stat st;
    // stat follows links, so a dangling link counts as no file. After any other failure the load
    // goes on, and opening the file in TBigIniFile reports the error.
    if (::stat(FsEncode(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;

    // From here the old entries and rules are gone; if reading throws, they are not restored and
    // TaskFileName already names the new path.
    job.Entries.clear();
    ResetRules(job);
    job.Mask.clear();
    job.OutputDirectory.clear();
    job.OutputEnabled = false;
    job.Overwrite = true;
    if (clearLog)
        clearLog();
    job.TaskFileName = path;

    // Reading leaves nothing pending in ini, so its destructor does not write the file.
    TBigIniFile ini(path);
    job.Mask = ini.ReadString(JobSection, u"Mask"_s, QString());
    job.OutputDirectory = ini.ReadString(JobSection, u"Output"_s, QString());
    // The keys are easy to mix up: "Output" holds the directory's path, "OutputDir" the flag that
    // turns it on.
    job.OutputEnabled = ini.ReadBool(JobSection, u"OutputDir"_s, false);
    job.Overwrite = ini.ReadBool(JobSection, u"Overwrite"_s, true);
    job.StartCount = ini.ReadInteger(JobSection, u"StartCount"_s, 1);

    // An item becomes an entry when it has at least four pieces; a missing item would
    // be empty and give none, so only the present ones are read.
    auto addEntry = [&](QStringView item) {
        QStringView pieces[4];
        int found = 0;
        ForEachPiece(item, u'|', [&](QStringView piece) {
            // Pieces past the fourth are counted but not kept.
            if (found < 4)
                pieces[found] = piece;
            ++found;
        });
        if (found >= 4)
            job.Entries.append(JobEntry{KindText(pieces[0]), pieces[1].toString(), pieces[2].toString(),
                                        pieces[3].toString()});
    };

    ini.ForEachCountedItem(FilesSection, [&](qint32, QStringView item) { addEntry(item); });
    ReadRules(ini, job, warning);

    // Cleared last, so a load that throws does not mark the job as unmodified.
    job.Modified = false;
    return true;
}

void SaveTaskFile(Job& job, const QString& path)
{
    CheckStorable(job, path);
    job.TaskFileName = path;

    // The constructor reads the file already at path; the calls below replace single lines in that
    // content, and other keys and sections survive the save.
    TBigIniFile ini(path);
    ini.WriteString(JobSection, u"Mask"_s, job.Mask);
    ini.WriteString(JobSection, u"Output"_s, job.OutputDirectory);
    ini.WriteBool(JobSection, u"OutputDir"_s, job.OutputEnabled);
    ini.WriteBool(JobSection, u"Overwrite"_s, job.Overwrite);
    ini.WriteInteger(JobSection, u"StartCount"_s, job.StartCount);

    WriteRules(ini, job);

    QStringList texts;
    texts.reserve(job.Entries.size());
    for (const JobEntry& entry : std::as_const(job.Entries))
        texts.append(EntryText(entry));
    ini.WriteCountedList(FilesSection, texts);
    // Flushed explicitly, so that a failed write throws before Modified is cleared. Left to ini's
    // destructor, the write would come after that.
    ini.Flush();

    job.Modified = false;
}

void SplitText(QStringList& list, const QString& text, QChar separator)
{
    if (text.isEmpty())
        return;
    // text must not be an element of list, since the elements are destroyed here before the first
    // piece is cut.
    list.clear();
    ForEachPiece(text, separator, [&](QStringView piece) { list.append(piece.toString()); });
}

bool IsTaskFile(const QString& path)
{
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    TBigIniFile ini(path);
    // Section names match in any letter case, and a bare header without lines under it is enough.
    return ini.Sections().IndexOf(JobSection) >= 0 || ini.Sections().IndexOf(FilesSection) >= 0;
}
