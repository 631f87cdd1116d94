// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// Takes one message; AddLogLine-style sinks put the date and time in front.
using LogSink = std::function<void(const QString& message)>;

// "%n" stands for the number in a conflict suffix.
inline QString DefaultConflictSuffix()
{
    return QStringLiteral("-%n");
}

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

// One replace rule of the rules after the mask: edits the file-name part of the new
// name. Plain text unless Regex (PCRE2 syntax, groups \0..\9 and ${name} in
// Replace); case ignored unless MatchCase; every match unless FirstOnly.
struct ReplaceRule
{
    QString Find;
    QString Replace;
    bool Regex = false;
    bool MatchCase = false;
    bool FirstOnly = false;

    bool operator==(const ReplaceRule&) const = default;
};

// The case of the name before its last dot (all five) or of the extension after it
// (Unchanged, Lower and Upper only).
enum class LetterCase : quint8 { Unchanged, Lower, Upper, Title, Sentence };

// The order in which files get their counter.
enum class CounterOrder : quint8 { List, Name, Taken, Modified, Size };

// What happens when two files would get the same name, or an outside file holds it
// while overwriting is off.
enum class ConflictPolicy : quint8 { Fail, Number };

inline constexpr int MaxCounterWidth = 12;

struct Job
{
    // Settings, kept in the task file.
    QString Mask;
    qint32 StartCount = 1;
    bool OutputEnabled = false;
    QString OutputDirectory;
    bool Overwrite = true;

    // The rules after the mask; the defaults leave every name as the mask made it.
    QList<ReplaceRule> ReplaceRules;
    LetterCase NameCase = LetterCase::Unchanged;
    LetterCase ExtensionCase = LetterCase::Unchanged;
    int CounterWidth = 0; // of %Counter%: 0 pads nothing, at most MaxCounterWidth
    qint32 CounterStep = 1;
    CounterOrder NumberingOrder = CounterOrder::List;
    bool NumberingReverse = false;
    bool CounterPerDirectory = false;
    ConflictPolicy OnConflict = ConflictPolicy::Fail;
    QString ConflictSuffix = DefaultConflictSuffix();

    // In the order added or loaded; duplicates allowed.
    QList<JobEntry> Entries;

    // Document and run state, never stored.
    QString TaskFileName;
    bool Modified = false;
    StopFlag StopRequested;
};

// Whether the two jobs have the same rules after the mask (replace rules, case,
// numbering, conflicts).
bool SameRulesAfterMask(const Job& a, const Job& b);

// The names of the rules' settings in task files and on the command line, lower case;
// reading ignores case and gives nothing for an unknown name.
QString LetterCaseName(LetterCase value);
std::optional<LetterCase> LetterCaseFromName(const QString& name);
QString CounterOrderName(CounterOrder value);
std::optional<CounterOrder> CounterOrderFromName(const QString& name);
QString ConflictPolicyName(ConflictPolicy value);
std::optional<ConflictPolicy> ConflictPolicyFromName(const QString& name);

// Why a conflict suffix form cannot number names ("%n" missing, a "/" or a NUL in it);
// empty when it can.
QString ConflictSuffixProblem(const QString& suffix);
