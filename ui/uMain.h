#pragma once

#include "Job.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class EntryListModel;
class JobRunner;
class LogModel;
class QMimeData;

namespace Ui {
class TfrmMain;
}

// The main window: the home of the one job. Its controls edit the job's settings,
// the Files list shows its entries, and every command is one of its handlers. A run
// goes on a worker thread; meanwhile the commands that change the job are disabled.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // commandLine: the program's arguments without the program name; the first
    // showing loads a task file named first and starts the job when a second follows.
    explicit TfrmMain(const QStringList& commandLine = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    const Job& job() const { return m_job; }
    bool isRunning() const;
    // Undo Last Run is possible: no run is in progress and the newest run is not undone.
    void updateUndo();
    // The log lines shown so far and those still queued for the view.
    QStringList logLines() const;

    // Adds what a file manager dropped: files as Add Files does, folders as Add
    // Directory would with the filter "*.*" and subdirectories.
    bool lvFilesDrop(const QMimeData* data);

    // Inserts text into the mask where its caret last stood, over its selection.
    void insertVariable(const QString& variable);

public Q_SLOTS:
    void btnExitClick();
    void btnNewClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnSaveAsClick();
    void btnAddFilesClick();
    void btnAddDirectoryClick();
    void btnDeleteClick();
    void btnClearClick();
    void btnGoClick();
    void btnStopClick();
    void btnUndoClick();
    void btnAboutOrvaneClick();
    void btnAboutTessellonClick();
    void btnVariablesClick();
    void lbVarsDblClick();
    void btnClearOutput1Click();

Q_SIGNALS:
    // A run has ended and its last lines are in the log.
    void runFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void FormCreate();
    void FormShow();
    bool FormClose();
    void memMaskChange();
    void chkOutputDirClick(bool checked);
    void chkOverwriteClick(bool checked);
    void deOutputChange(const QString& text);

    void AskSaveFirst();
    void loadTaskFile(const QString& path);
    // Save and Save As; an error leaves them for the caller.
    void save();
    void saveAs();
    void showJobInControls();
    void setRunning(bool running);
    void runFinishedWith(const QString& error);
    void setProgressMaximum(int maximum);
    void setProgressPosition(int position);
    void showNewestLogLines();
    // Runs a command; an error that ends it is shown in a message box.
    template <typename Command>
    void runCommand(Command command);

    std::unique_ptr<Ui::TfrmMain> ui;
    Job m_job;
    EntryListModel* m_entries = nullptr;
    LogModel* m_log = nullptr;
    JobRunner* m_runner = nullptr;
    QStringList m_commandLine;
    bool m_firstShow = false;
    int m_progressMaximum = 0;
};
