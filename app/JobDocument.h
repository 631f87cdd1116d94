// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QObject>
#include <QStringList>

class EntryListModel;
class JobRunner;
class LogModel;
class PreviewModel;
class Prompts;

// The window's one job with its task file name and changed mark, and the commands
// that act on it: New, Open, Save, Save As, the entry commands, Start and Stop Job,
// closing and the command line. It asks the user only through Prompts, so its rules
// hold the same with or without a window. An input/output error ends the command
// with Prompts::showError; the program goes on.
class JobDocument : public QObject
{
    Q_OBJECT

public:
    explicit JobDocument(Prompts& prompts, QObject* parent = nullptr);
    // Stops a run still in progress and waits for it.
    ~JobDocument() override;

    const Job& job() const { return m_job; }
    EntryListModel* entries() const { return m_entries; }
    LogModel* log() const { return m_log; }
    JobRunner* runner() const { return m_runner; }
    // Follows the job: what Start Job would do, updated after each change.
    PreviewModel* preview() const { return m_preview; }
    bool isRunning() const;

    // The controls' edits. Only a real change counts; the start count never marks
    // the job as changed.
    void setMask(const QString& mask);
    void setStartCount(qint32 count);
    void setOutputEnabled(bool enabled);
    void setOutputDirectory(const QString& directory);
    void setOverwrite(bool overwrite);
    // The rules after the mask (replace rules, case, numbering, conflicts) as the
    // rules' controls hold them; the other fields of rules are not read.
    void setRulesAfterMask(const Job& rules);

    // Entries as Add Files, Add Directory or a drop make them.
    void addEntries(const QList<JobEntry>& entries);
    // Delete and Clear: ask first and go on unless the answer is No.
    void deleteEntries(const QList<int>& rows);
    void clearEntries();

    void newJob();
    void open();
    // Open with the name already chosen (a recently used task file).
    void openFile(const QString& path);
    // A recently used task file: when it is gone, says so (taskFileNotFound) and asks
    // whether to take it off the list (forgetRecentFile); else as openFile.
    void openRecent(const QString& path);
    void save();
    void saveAs();
    // What cancelling the Save As dialog that a Yes opened means to the command.
    enum class CancelledSave { GoesOn, KeepsTheJob };
    // Asks "File has changed, save first?" when the job is modified; only Yes saves.
    // False when that save failed (the error has been shown), and, for a command that
    // would throw the job away (KeepsTheJob), when the user cancelled its Save As.
    bool askSaveFirst(CancelledSave cancelled = CancelledSave::GoesOn);

    // Start Job: refused, with the reason shown, while a rule after the mask cannot be
    // used (the preview says the same); the save-first question; when the preview of the job as it stands
    // shows conflicts, whether to run the others; then the run on a worker thread.
    void start();
    void stop();

    // Undo Last Run: asks "Undo the last run: 3 renames in /photos?", then takes the
    // newest run back on the worker thread, with the log and progress of a run.
    void undoLastRun();
    // There is a newest run and it is not undone yet.
    bool canUndo() const;

    // The first showing's command line: loads the task file named first and, with a
    // second argument, starts the job, unless the task file could not be read. A first
    // argument that names nothing is said (taskFileNotFound). "--add PATH..." instead
    // adds the paths as entries, as a file manager's drop does.
    void handleCommandLine(const QStringList& arguments);

    // The status bar's words for the run or undo that finished last.
    QString lastRunSummary() const;
    // The window's title: "Tessellon", or the task file's name with a mark for unsaved
    // changes, "holiday.tsl[*] — Tessellon".
    QString windowTitle() const;

    // Closing the window: the save-first question, then a run in progress is stopped
    // after the file in hand and waited for. False keeps the window open: a save the
    // user asked for has failed.
    bool close();

Q_SIGNALS:
    // The job's settings were replaced (New, a load); controls show them again.
    void settingsReplaced();
    // A task file was loaded or saved under this name.
    void taskFileUsed(const QString& path);
    // The task file's name or the changed mark may have changed.
    void titleChanged();
    // A task file named to be opened is not there; nothing was loaded.
    void taskFileNotFound(const QString& path);
    // The user chose to take a recent task file that is gone off the list.
    void forgetRecentFile(const QString& path);
    void runStarted();
    // A run has ended and its last lines are in the log; error is empty unless an
    // error ended it (it is shown right after this signal).
    void runFinished(const QString& error);

private:
    // Loads path into the job; false when it could not be read (error shown).
    bool load(const QString& path);
    bool saveTo(const QString& path);
    template <typename Command>
    bool runCommand(Command command);
    void runnerFinished(const QString& error);
    // The job changed in a way a run would see: the preview plans it again.
    void changed(int delayMs);
    void changed();
    // The user edited the job: it is marked as changed, and planned again.
    void edited();

    Prompts& m_prompts;
    Job m_job;
    EntryListModel* m_entries = nullptr;
    LogModel* m_log = nullptr;
    JobRunner* m_runner = nullptr;
    PreviewModel* m_preview = nullptr;
    // What the runner ran last, for its summary.
    bool m_lastWasUndo = false;
    bool m_lastCopied = false;
};

// Entries for paths a file manager hands over: files as Add Files makes them, folders
// as Directory entries with the filter "*.*" and their subdirectories. Relative paths
// are taken from the current directory.
QList<JobEntry> EntriesOfPaths(const QStringList& paths);
