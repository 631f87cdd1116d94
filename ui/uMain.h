// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QMainWindow>
#include <QMargins>
#include <QStringList>
#include <QTimer>

#include <memory>

class JobDocument;
class QMimeData;
class RulesPanel;
class WindowPrompts;

namespace Ui {
class TfrmMain;
}

// The main window: the home of the one job. Its controls edit the job's settings,
// the Files list shows its entries, and every command is one of its handlers, bound
// to the document that holds the job and decides. A run goes on a worker thread;
// meanwhile the commands that change the job are disabled.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // commandLine: the program's arguments without the program name; the first
    // showing loads a task file named first and starts the job when a second follows.
    explicit TfrmMain(const QStringList& commandLine = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    const Job& job() const;
    JobDocument* document() const { return m_document; }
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

    // The size and place the window had when it was last closed; false when none is
    // remembered.
    bool restoreRememberedGeometry();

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

    // The constructor's steps, in the order it takes them.
    void setUpToolBar();
    void setUpOutputRows();
    void setUpFilesList();
    void setUpLog();
    void setUpRunDisplay();
    void setUpDocumentSignals();
    void setUpCommands();
    void setUpChangeMarks();
    void setUpKeyboard();
    void setUpRecentFiles();
    void setUpFailureLook();
    void setUpDivider();
    void rememberLayout();
    void showJobInControls();
    void setRunning(bool running);
    void setProgressMaximum(int maximum);
    void setProgressPosition(int position);
    void showNewestLogLines();
    void showRunProgress();
    void setUpPreview();
    // The rules after the mask, in a group of their own below the mask's.
    void setUpRules();
    void showPreviewState();
    void showFailureLook();
    void showTitle();
    void fitToScreen();

    std::unique_ptr<Ui::TfrmMain> ui;
    std::unique_ptr<WindowPrompts> m_prompts;
    JobDocument* m_document = nullptr;
    QStringList m_commandLine;
    bool m_firstShow = false;
    int m_progressMaximum = 0;
    int m_progressPosition = 0;
    // Set while the log follows its newest line, so that only the user's own choice
    // of a line shows its failure in the status bar.
    bool m_followingLog = false;
    QTimer* m_previewProgress = nullptr;
    QMargins m_outputMargins;
    RulesPanel* m_rules = nullptr;
};
