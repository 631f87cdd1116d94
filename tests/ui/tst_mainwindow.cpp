// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorMessages.h"
#include "ExtractVariable.h"
#include "FailureColour.h"
#include "FileDialogs.h"
#include "JobRunner.h"
#include "DirectoryEdit.h"
#include "MaskEdit.h"
#include "JobDocument.h"
#include "PreviewModel.h"
#include "RecentFiles.h"
#include "uDLGDirectory.h"
#include "ModalDriver.h"
#include "RawFs.h"
#include "TaskFile.h"
#include "uMain.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QShortcut>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QDialogButtonBox>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

using WindowAction = std::function<void(TfrmMain&)>;
// Lets a column of a test's data table hold a function, so that modifiedMarks can take its action
// from the row and call it on the window. The macro specialises a template of Qt's, which is why
// it stands at global scope and not inside the unnamed namespace below.
Q_DECLARE_METATYPE(WindowAction)

namespace {

// The entries expected in both variable lists, in their order. Tests refer to them by index from
// zero: row 9 is %CRC32% and row 12 is %SHA1%. An entry put in the middle therefore shifts the row
// numbers in the insertVariable tables and the parallel list of tokens in extractVariable_data.
const QStringList VariableItems = {
    u"%ofname% - Original Filename Body"_s,
    u"%oext% - Original File Extension"_s,
    u"%width% - Image Width"_s,
    u"%height% - Image Height"_s,
    u"%LeadZero% - File count + Leading zero <10"_s,
    u"%Lead100% - File count - Leading Zero's <100"_s,
    u"%Size% - File size in bytes"_s,
    u"%SizeKB% - File size in KBytes"_s,
    u"%SizeMB% - File size in MBytes"_s,
    u"%CRC32% - CRC 32 of File"_s,
    u"%Stamp% - A Time Stamp, set on run"_s,
    u"%MD5% - MD5 of File"_s,
    u"%SHA1% - SHA1 of File"_s,
    u"%Taken% - Date and Time Photo Taken"_s,
    u"%TakenDate% - Date Photo Taken"_s,
    u"%Modified% - File Modified Date and Time"_s,
    u"%ModifiedDate% - File Modified Date"_s,
    u"%Artist% - Artist of the Song"_s,
    u"%AlbumArtist% - Album Artist"_s,
    u"%Album% - Album Title"_s,
    u"%Title% - Song Title"_s,
    u"%Genre% - Genre of the Song"_s,
    u"%Year% - Year of the Song"_s,
    u"%Track% - Track Number, Two Digits"_s,
    u"%Disc% - Disc Number"_s,
    u"%Camera% - Camera Make and Model"_s,
    u"%Lens% - Lens Model"_s,
    u"%DateTime% - Date and Time Taken, else Modified"_s,
    u"%Date% - Date Taken, else Modified"_s,
    u"%Counter% - File count, zero padded to the counter width"_s,
};

// Finds a child by type and object name together. A miss, which includes the right name on a
// widget of another class, ends the whole test program instead of failing one test. In return the
// callers may use the pointer without a null check. The child stays owned by the window.
template <typename T>
T* Find(const TfrmMain& window, const QString& name)
{
    T* child = window.findChild<T*>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// These shorthands look the child up anew on each call and keep nothing, so they stay right in
// tests that build a second window. The pointers they return die with the window they were asked
// for.
MaskEdit* Mask(const TfrmMain& w) { return Find<MaskEdit>(w, u"memMask"_s); }
QAction* Action(const TfrmMain& w, const QString& name) { return Find<QAction>(w, name); }
QTreeView* Files(const TfrmMain& w) { return Find<QTreeView>(w, u"lvFiles"_s); }
QListWidget* Vars(const TfrmMain& w) { return Find<QListWidget>(w, u"lbVars"_s); }

// The messages of the log, without the date and time in front of each.
QStringList Messages(const TfrmMain& w)
{
    QStringList messages;
    for (const QString& line : w.logLines()) {
        // The first colon followed by a blank ends the time stamp; later ones belong to the
        // message. A stamp followed by ": Renaming: /d/a to: /d/b" gives "Renaming: /d/a to:
        // /d/b". The 2 added below skips the colon and the blank, and a line without such a pair
        // is taken whole.
        const qsizetype colon = line.indexOf(u": "_s, 0);
        // The time holds colons but no colon followed by a blank.
        messages.append(colon < 0 ? line : line.mid(colon + 2));
    }
    return messages;
}

// The rows as the user sees them: the four cells of each.
QStringList RowTexts(const TfrmMain& w)
{
    QStringList rows;
    // Reads the model behind the view and not what is painted, so the result does not depend on
    // column widths, scrolling or a pending repaint.
    QAbstractItemModel* model = Files(w)->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(r, c).data().toString());
        // Empty cells keep their bars: a file row whose last two cells are empty reads
        // "File|/p/a.jpg||". The expected strings in the tests count on this.
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Enters text as key presses at the caret of the mask, so it passes through the widget's own key
// handling. A second call goes on where the first ended, and text that is selected gets replaced;
// previewFollowsTyping uses that after selectAll.
void TypeMask(TfrmMain& w, const QString& text)
{
    Mask(w)->setFocus();
    QTest::keyClicks(Mask(w), text);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAsTheUserSeesIt();
    void translatedWindow_data();
    void translatedWindow();
    void extractVariable_data();
    void extractVariable();
    void maskTakesNoEnterButKeepsPastedBreaks();
    void insertVariableFromList_data();
    void insertVariableFromList();
    void insertVariableWindow_data();
    void insertVariableWindow();
    void modifiedMarks_data();
    void modifiedMarks();

    void newCommand_data();
    void newCommand();
    void openCommand_data();
    void openCommand();
    void openNonRegularFileShowsMessage();
    void saveAndReload();
    void saveWritesToTheTaskFileWithoutDialog();
    void saveErrorIsShownAndKeepsModified();
    void closeAsksSaveFirst_data();
    void closeAsksSaveFirst();
    void commandLine_data();
    void commandLine();

    void addFiles_data();
    void addFiles();
    void addDirectory_data();
    void addDirectory();
    void deleteAndClear_data();
    void deleteAndClear();
    void dropFilesAndFolders();
    void dropThroughTheView();

    void shortcuts_data();
    void shortcuts();
    void deleteKeyInTheFilesList();
    void focusIsVisible();
    void addDirectoryTabOrder();
    void filesAndLogDivider();
    void recentTaskFiles();
    void titleShowsTheTaskFile();

    void previewFollowsTyping();
    void failureColourReads_data();
    void failureColourReads();
    void conflictRowsReadOnADarkTheme();
    void conflictQuestionAndFailedLines_data();
    void conflictQuestionAndFailedLines();

    void runFromStartJob();
    void runAsksSaveFirstAndGoesOn();
    void stopDuringRun();
    void closeDuringRunStopsAndWaits();
    void runErrorShowsMessage();
    void unsearchableDirectoryIsAMarkedLogLine();
    void undoLastRun();

private:
    std::unique_ptr<TfrmMain> makeWindow(const QStringList& commandLine = {});
    void waitForRun(TfrmMain& w);

    // Made new by init for each row and removed by cleanup, so file names such as job.tsl can be
    // used again in test after test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One folder for the whole program run. What one test's window stores is still there for the
    // next test, which is why recentTaskFiles removes its key before it starts.
    QTemporaryDir m_settings;
};

void TestMainWindow::initTestCase()
{
    // Tests that provoke an error read it with takeShownForTesting once the action has returned,
    // and queue no ModalDriver answer for it.
    ErrorMessages::setAnswerForTesting(true);
    // What the window remembers goes to a folder of the test's own.
    QVERIFY(m_settings.isValid());
    // The path applies to QSettings objects made after this call, so it has to be set before the
    // first window exists. Otherwise the tests would read and overwrite the settings of the person
    // who runs them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

// A check that fails in here keeps the test itself from running, so a test can take m_dir as
// usable.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Runs after a failed row too. Besides tidying up it is a check of its own: a file dialog answer
// nobody asked for, a window still alive or an error message the test did not collect fails the
// row here, even if the test's own comparisons passed.
void TestMainWindow::cleanup()
{
    // Comes before the checks, as a failing check leaves the function at once. The hooks set by
    // the tests refer to local variables of the test, which no longer exist at this point, so a
    // later run must not find them.
    JobRunner::setBetweenFilesHookForTesting({});
    // An answer left over means that the window did not open a dialog the test had counted on. A
    // test that expects exactly that, such as saveWritesToTheTaskFileWithoutDialog, clears the
    // answer itself.
    QVERIFY2(!FileDialogs::hasNextAnswer(), "a file dialog answer was not used");
    FileDialogs::clearNextAnswers();
    // Objects given to deleteLater are destroyed when the event loop gets to them, and no loop
    // runs between the tests. Sending these events by hand keeps the next line from counting
    // widgets that are already on their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The windows of a test are held by local variables, so they are gone by the time cleanup
    // runs. A top level widget found here was left open or leaked.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    // Taking the messages also empties the store, so a test that expects an error reads it first
    // and nothing of it is left for this check.
    const QStringList errors = ErrorMessages::takeShownForTesting();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    RawFs::RemoveTree(m_dir->path());
    m_dir.reset();
}

// Builds the window and shows it at once. The showing matters: the command line is handled then
// and not in the constructor, so a task file named in commandLine is loaded by the time this
// returns. The caller owns the window.
std::unique_ptr<TfrmMain> TestMainWindow::makeWindow(const QStringList& commandLine)
{
    auto window = std::make_unique<TfrmMain>(commandLine);
    window->show();
    return window;
}

void TestMainWindow::waitForRun(TfrmMain& w)
{
    // The macro keeps the event loop turning while it waits, so the window can take in what the
    // run reports. It returns at once if nothing is running. A timeout fails the test but leaves
    // this helper only, so the caller goes on with its next line.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isRunning(), 30000);
}

// Pins what a new window shows before anyone has touched it: captions, order, defaults and the
// behaviour of the views. A caption changed on purpose has to be changed here as well.
void TestMainWindow::layoutAsTheUserSeesIt()
{
    auto w = makeWindow();
    QCOMPARE(w->objectName(), u"frmMain"_s);
    QCOMPARE(w->windowTitle(), u"Tessellon"_s);

    // The tool bar from left to right: " " a gap, "|" a divider, else the hint.
    QStringList bar;
    auto* tb = Find<QToolBar>(*w, u"tbMain"_s);
    QCOMPARE(tb->iconSize(), QSize(32, 32));
    for (QAction* action : tb->actions()) {
        // Separators are sorted out first. Among the rest, a gap is an action whose widget carries
        // the object name "gap"; the widget of an ordinary command does not, and so it lands in
        // the last branch, where it must have an icon and be visible.
        if (action->isSeparator())
            bar.append(u"|"_s);
        else if (QWidget* widget = tb->widgetForAction(action);
                 widget && widget->objectName() == u"gap"_s)
            bar.append(u" "_s);
        else {
            QVERIFY(!action->icon().isNull());
            QVERIFY(action->isVisible());
            // A command with a key shows it after the hint.
            QVERIFY2(action->toolTip() == action->text()
                         || action->toolTip().startsWith(action->text() + u" ("_s),
                     qPrintable(action->toolTip()));
            bar.append(action->text());
        }
    }
    // The gaps and dividers are part of the comparison, so a command moved across a divider fails
    // even when the order of the commands is unchanged.
    const QStringList expected = {
        u"Exits Tessellon"_s, u" "_s, u"Create a new Tessellon task"_s, u"|"_s,
        u"Opens a Tessellon task from file"_s, u"|"_s,
        u"Saves Tessellon task to current filename"_s, u"Save Tessellon task as..."_s, u" "_s,
        u"Add files to job"_s, u"Add a directory to job"_s, u"|"_s,
        u"Deletes selected items from file list"_s, u"Clear the files list"_s, u" "_s,
        u"Start Job"_s, u"Stop Job"_s, u"Undo Last Run"_s, u" "_s, u"About Orvane"_s, u"About Tessellon"_s};
    QCOMPARE(bar, expected);

    QCOMPARE(Find<QGroupBox>(*w, u"GroupBox3"_s)->title(), u"Output Filename : "_s);
    QCOMPARE(Find<QGroupBox>(*w, u"GroupBox1"_s)->title(), u"Files : "_s);
    QCOMPARE(Find<QGroupBox>(*w, u"GroupBox2"_s)->title(), u"Log : "_s);
    QStringList captions;
    for (const char* name : {"lblMask", "lblVariables", "lblOutputTo", "lblOverwrite",
                             "lblStartCount"})
        captions.append(Find<QLabel>(*w, QString::fromLatin1(name))->text());
    QCOMPARE(captions, (QStringList{u"Mask : "_s, u"Variables : "_s, u"Output To : "_s,
                                    u"Overwrite : "_s, u"Start Count At : "_s}));

    QStringList items;
    for (int i = 0; i < Vars(*w)->count(); ++i)
        items.append(Vars(*w)->item(i)->text());
    QCOMPARE(items, VariableItems);

    auto* enable = Find<QCheckBox>(*w, u"chkOutputDir"_s);
    QCOMPARE(enable->text(), u"Enable ? "_s);
    QVERIFY(!enable->isChecked());
    auto* overwrite = Find<QCheckBox>(*w, u"chkOverwrite"_s);
    QCOMPARE(overwrite->text(), u"Overwrite Existing Files ? "_s);
    QVERIFY(overwrite->isChecked());
    // The spin box has to take the whole range of int. With Qt's default range of 0 to 99 it would
    // silently turn the -5 that other tests set into 0.
    auto* start = Find<QSpinBox>(*w, u"seStartCount"_s);
    QCOMPARE(start->minimum(), std::numeric_limits<int>::min());
    QCOMPARE(start->maximum(), std::numeric_limits<int>::max());
    QCOMPARE(start->value(), 1);
    QVERIFY(Find<QWidget>(*w, u"deOutput"_s)->isVisible());
    QVERIFY(!Find<QToolButton>(*w, u"btnVariables"_s)->icon().isNull());
    QVERIFY(!Find<QToolButton>(*w, u"btnClearOutput1"_s)->icon().isNull());

    QStringList columns;
    // The headings are asked of the model, so they are found even where a column is too narrow to
    // show its text.
    QAbstractItemModel* model = Files(*w)->model();
    for (int c = 0; c < model->columnCount(); ++c)
        columns.append(model->headerData(c, Qt::Horizontal).toString());
    QCOMPARE(columns, (QStringList{u"Type"_s, u"Filename / Pathname"_s, u"Parameters"_s,
                                   u"Options"_s}));
    // The list is a tree view used as a flat table: no branch marks at the left, whole rows
    // selected, several at a time, and no editing in place. Equal row heights let the view skip
    // measuring each row.
    QVERIFY(!Files(*w)->rootIsDecorated());
    QVERIFY(Files(*w)->uniformRowHeights());
    QCOMPARE(Files(*w)->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(Files(*w)->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(Files(*w)->editTriggers(), QAbstractItemView::NoEditTriggers);

    QVERIFY(Find<QListView>(*w, u"lbLog"_s)->uniformItemSizes());
    QVERIFY(Find<QProgressBar>(*w, u"pbar"_s)->isTextVisible());
    QVERIFY(Find<QStatusBar>(*w, u"sbar"_s)->currentMessage().isEmpty());
    // Filling the controls with their defaults sends change signals too. None of them may mark the
    // job changed, or closing an untouched window would ask whether to save.
    QVERIFY(!w->job().Modified);
}

// Each row takes texts of different origin: a label and a tab, a heading of the files model, a
// button and a heading of the rules table. The ampersand in the button text marks its access key
// and is part of what text() returns.
void TestMainWindow::translatedWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("pathColumn");
    QTest::addColumn<QString>("addRule");
    QTest::addColumn<QString>("findColumn");
    QTest::newRow("de") << u"de"_s << u"Maske : "_s << u"Vorschau"_s << u"Datei- / Pfadname"_s
                        << u"Regel &hinzufügen"_s << u"Suchen"_s;
    QTest::newRow("fr") << u"fr"_s << u"Masque : "_s << u"Aperçu"_s << u"Nom de fichier / chemin"_s
                        << u"&Ajouter une règle"_s << u"Rechercher"_s;
}

void TestMainWindow::translatedWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, mask);
    QFETCH(QString, preview);
    QFETCH(QString, pathColumn);
    QFETCH(QString, addRule);
    QFETCH(QString, findColumn);
    QTranslator translator;
    // The name is put together from a fixed stem and the language of the row, "de" or "fr"; load
    // tries the usual file endings itself. The folder is fixed when the test is compiled.
    QVERIFY(translator.load(u"tessellon_"_s + language, QStringLiteral(TESSELLON_TRANSLATIONS)));
    // Has to come before the window is built, as the texts are looked up while its controls are
    // made.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Runs also when a check below leaves the function early. Without it the tests that follow
    // would meet German or French texts. The window is declared later and so is destroyed before
    // the translator is taken out.
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    auto w = makeWindow();
    QCOMPARE(Find<QLabel>(*w, u"lblMask"_s)->text(), mask);
    auto* tabs = Find<QTabWidget>(*w, u"tabLog"_s);
    QCOMPARE(tabs->tabText(1), preview);
    // Texts made in code, not only the forms'.
    QCOMPARE(Files(*w)->model()->headerData(1, Qt::Horizontal).toString(), pathColumn);
    QCOMPARE(Find<QPushButton>(*w, u"btnAddRule"_s)->text(), addRule);
    QCOMPARE(Find<QTableView>(*w, u"tvRules"_s)->model()->headerData(0, Qt::Horizontal).toString(), findColumn);
    // A caption in the column of fixed width shows whole.
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        // Equal minimum and maximum width mark a label that cannot grow with its text, so a
        // translation longer than the English caption would be cut off. Labels without text are
        // left out.
        if (label->minimumWidth() == label->maximumWidth() && !label->text().isEmpty())
            QVERIFY2(label->sizeHint().width() <= label->maximumWidth(), qPrintable(label->text()));
    }
    // Every item still names its variable first, so that a double click inserts it.
    QCOMPARE(Vars(*w)->count(), VariableItems.size());
    for (int i = 0; i < Vars(*w)->count(); ++i) {
        const QString item = Vars(*w)->item(i)->text();
        // The item must differ from the English one, which shows that it was translated at all,
        // while the next line demands that the same variable comes out of it. A translator may
        // change what follows the hyphen but not what stands in front of it.
        QVERIFY2(item != VariableItems.at(i), qPrintable(item));
        QCOMPARE(ExtractVariable(item), ExtractVariable(VariableItems.at(i)));
    }
}

void TestMainWindow::extractVariable_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("variable");
    // Written out by hand and matched to VariableItems by position, so the expected values do not
    // come from the function under test. Both lists must keep the same length and order.
    const QStringList tokens = {u"%ofname%"_s, u"%oext%"_s,   u"%width%"_s,  u"%height%"_s,
                                u"%LeadZero%"_s, u"%Lead100%"_s, u"%Size%"_s, u"%SizeKB%"_s,
                                u"%SizeMB%"_s, u"%CRC32%"_s,  u"%Stamp%"_s,  u"%MD5%"_s,
                                u"%SHA1%"_s,   u"%Taken%"_s, u"%TakenDate%"_s, u"%Modified%"_s,
                                u"%ModifiedDate%"_s, u"%Artist%"_s, u"%AlbumArtist%"_s, u"%Album%"_s,
                                u"%Title%"_s, u"%Genre%"_s, u"%Year%"_s, u"%Track%"_s, u"%Disc%"_s,
                                u"%Camera%"_s, u"%Lens%"_s, u"%DateTime%"_s, u"%Date%"_s, u"%Counter%"_s};
    // The row names count from one: "item 10" is index 9, %CRC32%.
    for (qsizetype i = 0; i < VariableItems.size(); ++i)
        QTest::addRow("item %d", int(i + 1)) << VariableItems.at(i) << tokens.at(i);
    // The rows from here on pin the rule of ExtractVariable: the text before the first hyphen,
    // less its last character, less blanks and control characters at both ends. Without a hyphen
    // the result is empty.
    QTest::newRow("no hyphen") << u"%ofname%"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("hyphen first") << u"-abc"_s << QString();
    // The hyphen has one character in front of it, and that one is dropped, so nothing remains. In
    // the next row "ab" stands before the hyphen and "a" remains.
    QTest::newRow("hyphen second") << u"a-bc"_s << QString();
    QTest::newRow("hyphen third") << u"ab-c"_s << u"a"_s;
    // The character before the hyphen goes whatever it is. It is meant for the blank in "%x% - y";
    // where there is none, the closing percent sign is lost and "%x" comes out.
    QTest::newRow("no blank before hyphen") << u"%x%-y"_s << u"%x"_s;
    // Before the hyphen stand a tab, a blank, the variable, the character 1 and a blank. Dropping
    // the last one leaves the character 1 at the end, so the trimming has to remove control
    // characters as well as blanks.
    QTest::newRow("controls trimmed") << u"\t %x%\x01 - y"_s << u"%x%"_s;
    QTest::newRow("first hyphen only") << u"%a% - b - c"_s << u"%a%"_s;
}

void TestMainWindow::extractVariable()
{
    QFETCH(QString, item);
    QFETCH(QString, variable);
    QCOMPARE(ExtractVariable(item), variable);
}

// A mask can be given line breaks by pasting but not by typing: Return and Enter leave it as it
// was.
void TestMainWindow::maskTakesNoEnterButKeepsPastedBreaks()
{
    auto w = makeWindow();
    TypeMask(*w, u"ab"_s);
    QTest::keyClick(Mask(*w), Qt::Key_Return);
    QTest::keyClick(Mask(*w), Qt::Key_Enter);
    QCOMPARE(w->job().Mask, u"ab"_s);

    // The clipboard holds a Windows line end and a no-break space. The pair of CR and LF has to
    // arrive as one line feed, and the no-break space has to stay what it is, although Qt's plain
    // text of a document turns it into an ordinary blank.
    QApplication::clipboard()->setText(u"c\r\nd\u00A0e"_s);
    Mask(*w)->paste();
    QCOMPARE(w->job().Mask, u"abc\nd\u00A0e"_s);
}

// The start is where the selection is anchored and the end is where the caret stands, so a start
// above the end is a selection made backwards. An item of -1 stands for no item. The last column
// is the caret after the insertion.
void TestMainWindow::insertVariableFromList_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    QTest::newRow("no item selected") << u"ab"_s << 1 << 1 << -1 << u"ab"_s << 1;
    QTest::newRow("into empty mask") << QString() << 0 << 0 << 0 << u"%ofname%"_s << 8;
    // "%oext%" has six characters and goes in at position 2, so the caret ends at 2 + 6 = 8,
    // behind the new text and in front of "cd".
    QTest::newRow("at the caret") << u"abcd"_s << 2 << 2 << 1 << u"ab%oext%cd"_s << 8;
    // The entry reads "%Lead100% - File count - Leading Zero's <100". Cutting at its last hyphen
    // would insert part of the description too.
    QTest::newRow("second hyphen plays no part")
        << QString() << 0 << 0 << 5 << u"%Lead100%"_s << 9;
    // Positions 1 to 4 hold "abc", which the variable replaces. The caret ends at 1 + 6 = 7. The
    // next row selects the same text from right to left and has to give the same kind of result.
    QTest::newRow("over the selection") << u"xabcx"_s << 1 << 4 << 1 << u"x%oext%x"_s << 7;
    QTest::newRow("selection made backwards") << u"xabcx"_s << 4 << 1 << 12 << u"x%SHA1%x"_s << 7;
}

void TestMainWindow::insertVariableFromList()
{
    QFETCH(QString, mask);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(int, item);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    auto w = makeWindow();
    Mask(*w)->setPlainText(mask);
    // textCursor hands out a copy. Moving it changes nothing in the mask until setTextCursor gives
    // it back.
    QTextCursor cursor = Mask(*w)->textCursor();
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    Mask(*w)->setTextCursor(cursor);
    // Setting the mask above may have marked the job changed already. The row without an item
    // therefore compares with this value and not with false.
    const bool modifiedBefore = w->job().Modified;

    // The caret and selection of the mask outlive the focus moving to the list.
    QListWidget* vars = Vars(*w);
    vars->setFocus();
    if (item >= 0) {
        // The list lays its items out after it is shown; the items are wider than it.
        vars->scrollToItem(vars->item(item));
        // Measured afresh at each try, as the item moves while the list is being laid out. The
        // point lies ten pixels from the left edge because the middle of an item wider than the
        // list could fall outside the visible part, where a click would miss it.
        const auto itemPoint = [&] {
            const QRect rect = vars->visualItemRect(vars->item(item));
            return QPoint(rect.left() + 10, rect.center().y());
        };
        QTRY_VERIFY(vars->viewport()->rect().contains(itemPoint()));
        // As a user's double click: the first click selects, the second inserts.
        QTest::mouseClick(vars->viewport(), Qt::LeftButton, {}, itemPoint());
        QTest::mouseDClick(vars->viewport(), Qt::LeftButton, {}, itemPoint());
    } else {
        // With no item there is nothing to click, so the slot for the double click is called
        // directly. It has to leave the mask, the caret and the changed mark alone.
        w->lbVarsDblClick();
    }

    QCOMPARE(w->job().Mask, expected);
    QCOMPARE(Mask(*w)->textCursor().position(), caret);
    QVERIFY(!Mask(*w)->textCursor().hasSelection());
    QCOMPARE(w->job().Modified, item >= 0 ? true : modifiedBefore);
    if (item >= 0) {
        // One undo step gives back the mask as it was.
        Mask(*w)->undo();
        // Replacing a selection is a removal and an insertion. Both must form one undo step, or a
        // single undo would bring back "xx" instead of "xabcx".
        QCOMPARE(Mask(*w)->text(), mask);
    }
}

// The number is the row to choose in the window, with -1 for none. OK without a chosen row and
// Cancel with one must both leave "ab" untouched.
void TestMainWindow::insertVariableWindow_data()
{
    QTest::addColumn<int>("choose");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    // Row 9 is %CRC32%. It lands behind "ab" because that is where typing left the caret.
    QTest::newRow("OK with an item") << 9 << true << u"ab%CRC32%"_s;
    QTest::newRow("OK without an item") << -1 << true << u"ab"_s;
    QTest::newRow("Cancel with an item") << 2 << false << u"ab"_s;
}

void TestMainWindow::insertVariableWindow()
{
    QFETCH(int, choose);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    auto w = makeWindow();
    TypeMask(*w, u"ab"_s);
    // The main list's selection plays no part in the window.
    Vars(*w)->setCurrentRow(0);

    ModalDriver driver;
    QStringList shown;
    // Runs while the click further down is still waiting for the modal window to close. The
    // references to local variables hold good for that reason, and the function has to end with
    // accept or reject so that the click can return.
    driver.then([&](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>(u"lbVars"_s);
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text());
        // Nothing may be chosen in advance, although row 0 is current in the main window's list.
        // Otherwise OK would insert a variable the user did not pick.
        QVERIFY(list->selectedItems().isEmpty());
        if (choose >= 0)
            list->setCurrentRow(choose);
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
    Find<QToolButton>(*w, u"btnVariables"_s)->click();
    // Shows that the window did open. Without this check a button that does nothing would skip the
    // comparisons made inside the driver's function.
    QVERIFY(driver.done());
    QCOMPARE(shown, VariableItems);
    QCOMPARE(w->job().Mask, expected);
}

// Each row is one action on a new window and whether it marks the job changed. What counts is a
// change of value, not the call: setting an empty mask to empty, or clearing an output directory
// that is clear, leaves the job unmarked.
void TestMainWindow::modifiedMarks_data()
{
    QTest::addColumn<WindowAction>("action");
    QTest::addColumn<bool>("modified");

    QTest::newRow("mask typed") << WindowAction([](TfrmMain& w) { TypeMask(w, u"x"_s); }) << true;
    QTest::newRow("mask set by the program")
        << WindowAction([](TfrmMain& w) { Mask(w)->setPlainText(u"x"_s); }) << true;
    QTest::newRow("mask set to what it holds")
        << WindowAction([](TfrmMain& w) { Mask(w)->setPlainText(QString()); }) << false;
    // The start count is the exception: a new value is taken over but does not mark the job, so no
    // question to save comes from it alone.
    QTest::newRow("start count")
        << WindowAction([](TfrmMain& w) { Find<QSpinBox>(w, u"seStartCount"_s)->setValue(-5); })
        << false;
    QTest::newRow("output switched on")
        << WindowAction([](TfrmMain& w) { Find<QCheckBox>(w, u"chkOutputDir"_s)->click(); })
        << true;
    QTest::newRow("overwrite switched off")
        << WindowAction([](TfrmMain& w) { Find<QCheckBox>(w, u"chkOverwrite"_s)->click(); })
        << true;
    QTest::newRow("output directory typed")
        << WindowAction([](TfrmMain& w) {
               // The directory control is made of several widgets. The keys have to go to the line
               // edit inside it, as they would for a user.
               auto* edit = Find<QWidget>(w, u"deOutput"_s)->findChild<QLineEdit*>();
               edit->setFocus();
               QTest::keyClicks(edit, u"/tmp"_s);
           })
        << true;
    QTest::newRow("clearing a clear output")
        << WindowAction([](TfrmMain& w) { Find<QToolButton>(w, u"btnClearOutput1"_s)->click(); })
        << false;
    QTest::newRow("variables list double-clicked on nothing")
        << WindowAction([](TfrmMain& w) { w.lbVarsDblClick(); }) << false;
}

void TestMainWindow::modifiedMarks()
{
    QFETCH(WindowAction, action);
    QFETCH(bool, modified);
    auto w = makeWindow();
    action(*w);
    QCOMPARE(w->job().Modified, modified);
    // The title stays the bare program name even after a change, because a job without a task file
    // has no name to show or to mark.
    QCOMPARE(w->windowTitle(), u"Tessellon"_s);
}

// The answers are given in the order of the questions: whether to save first, asked only of a
// changed job, and then whether the user is sure. Closing the second question, mrCancel, counts as
// yes, as the first row shows.
void TestMainWindow::newCommand_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("reset");

    // Every answer is a row of the document's guiless tests; here the real boxes and controls.
    QTest::newRow("unmodified, question closed") << false << QList<int>{mrCancel} << false << true;
    // Yes and then no: the job is written to its file but stays in the window, so saving does not
    // depend on the later answer.
    QTest::newRow("save, not sure") << true << QList<int>{mrYes, mrNo} << true << false;
    QTest::newRow("no save, sure") << true << QList<int>{mrNo, mrYes} << false << true;
}

void TestMainWindow::newCommand()
{
    QFETCH(bool, modified);
    QFETCH(QList<int>, answers);
    QFETCH(bool, saved);
    QFETCH(bool, reset);

    // Sets the fields that New resets to values other than their defaults. A field that New forgot
    // would otherwise pass unnoticed. The job is then saved, which gives it a name and clears the
    // changed mark.
    const QString task = m_dir->filePath(u"job.tsl"_s);
    auto w = makeWindow();
    TypeMask(*w, u"%ofname%"_s);
    Find<QCheckBox>(*w, u"chkOutputDir"_s)->setChecked(true);
    Find<QCheckBox>(*w, u"chkOverwrite"_s)->setChecked(false);
    Find<QSpinBox>(*w, u"seStartCount"_s)->setValue(7);
    FileDialogs::setNextFileNames({m_dir->filePath(u"a.txt"_s)});
    Action(*w, u"btnAddFiles"_s)->trigger();
    FileDialogs::setNextFileName(task);
    Action(*w, u"btnSaveAs"_s)->trigger();
    QVERIFY(!w->job().Modified);
    // Kept as bytes, so that comparing the file again later tells whether the save-first answer
    // wrote to it.
    const QByteArray savedFirst = RawFs::ReadAll(task);
    // The text goes in behind "%ofname%", so the mask still begins with it. The check in the
    // branch without a reset relies on that.
    if (modified)
        TypeMask(*w, u"_x"_s);

    ModalDriver driver;
    // All answers are queued before the command starts, because the boxes open one after another
    // inside the trigger call.
    for (int answer : answers)
        driver.answer(answer);
    Action(*w, u"btnNew"_s)->trigger();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QStringList expectedQuestions;
    if (modified)
        expectedQuestions.append(u"File has changed, save first?"_s);
    expectedQuestions.append(u"Are you sure?"_s);
    QCOMPARE(driver.questions(), expectedQuestions);

    QCOMPARE(RawFs::ReadAll(task) != savedFirst, saved);
    if (reset) {
        QCOMPARE(w->job().TaskFileName, QString());
        QCOMPARE(w->job().Entries.size(), 0);
        QCOMPARE(Files(*w)->model()->rowCount(), 0);
        QCOMPARE(w->job().Mask, QString());
        QCOMPARE(Mask(*w)->text(), QString());
        QVERIFY(!w->job().OutputEnabled);
        QVERIFY(w->job().Overwrite);
        // New leaves the start count alone: the 7 set above stays, while the mask, the entries,
        // the output switch and the overwrite switch go back to their defaults.
        QCOMPARE(w->job().StartCount, 7);
        // Emptying a mask that was set is a change like any other.
        QVERIFY(w->job().Modified);
    } else {
        QCOMPARE(w->job().TaskFileName, task);
        QCOMPARE(w->job().Entries.size(), 1);
        QVERIFY(w->job().Mask.startsWith(u"%ofname%"_s));
        // In the one row that gets here the job was changed and then saved, so it must be
        // unmarked: true and not true gives false.
        QCOMPARE(w->job().Modified, modified && !saved);
    }
}

void TestMainWindow::openCommand_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("choice"); // "task", "missing" or empty for Cancel
    QTest::addColumn<bool>("loaded");

    QTest::newRow("open") << false << QList<int>{} << u"task"_s << true;
    QTest::newRow("modified, no save, open") << true << QList<int>{mrNo} << u"task"_s << true;
    // Saving happens before the file to open is chosen, so cancelling the second dialog does not
    // take the save back.
    QTest::newRow("modified, save, cancel") << true << QList<int>{mrYes} << QString() << false;
}

void TestMainWindow::openCommand()
{
    QFETCH(bool, modified);
    QFETCH(QList<int>, answers);
    QFETCH(QString, choice);
    QFETCH(bool, loaded);

    const QString task = m_dir->filePath(u"job.tsl"_s);
    {
        // The file to open is written by the program itself and not by hand, so the test does not
        // depend on its format. The window lives in a block of its own and is gone before the one
        // under test is made.
        auto source = makeWindow();
        TypeMask(*source, u"%oext%"_s);
        Find<QSpinBox>(*source, u"seStartCount"_s)->setValue(-5);
        // These paths need not exist, since adding files only lists them. The blank in the first
        // name has to survive the way through the task file.
        FileDialogs::setNextFileNames({u"/data/a b.jpg"_s, u"/data/c.png"_s});
        Action(*source, u"btnAddFiles"_s)->trigger();
        FileDialogs::setNextFileName(task);
        Action(*source, u"btnSaveAs"_s)->trigger();
        QVERIFY(!source->job().Modified);
    }

    auto w = makeWindow();
    const QString mine = m_dir->filePath(u"mine.tsl"_s);
    if (modified)
        TypeMask(*w, u"mine"_s);
    ModalDriver driver;
    for (int answer : answers)
        driver.answer(answer);
    // An untitled job saved by the save-first question goes through Save As first.
    if (answers.value(0) == mrYes)
        FileDialogs::setNextFileName(mine);
    // File dialog answers are used in the order they were queued. In the row that saves and then
    // cancels, the name for the save comes first and the cancel is left for the open dialog.
    if (choice == u"task"_s)
        FileDialogs::setNextFileName(task);
    else if (choice == u"missing"_s)
        FileDialogs::setNextFileName(m_dir->filePath(u"none.tsl"_s));
    else
        FileDialogs::setNextCancel();
    Action(*w, u"btnOpen"_s)->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.questions().size(), modified ? 1 : 0);

    if (loaded) {
        QCOMPARE(w->job().Mask, u"%oext%"_s);
        QCOMPARE(Mask(*w)->text(), u"%oext%"_s);
        QCOMPARE(w->job().StartCount, -5);
        QCOMPARE(Find<QSpinBox>(*w, u"seStartCount"_s)->value(), -5);
        QCOMPARE(RowTexts(*w), (QStringList{u"File|/data/a b.jpg||"_s, u"File|/data/c.png||"_s}));
        QCOMPARE(w->job().TaskFileName, task);
        // Loading sets the controls and so sets off their change signals. The job must come out
        // unmarked all the same.
        QVERIFY(!w->job().Modified);
    } else {
        QCOMPARE(w->job().Entries.size(), 0);
        // A cancelled open keeps the job on screen, including text typed into the mask.
        QCOMPARE(w->job().Mask, modified ? u"mine"_s : QString());
        if (modified && answers.value(0) == mrYes) {
            QVERIFY(RawFs::Exists(mine));
            QCOMPARE(w->job().TaskFileName, mine);
            QVERIFY(!w->job().Modified);
        }
    }
    // The caption names the task file once the job has one.
    const QString name = loaded ? u"job.tsl"_s : modified && answers.value(0) == mrYes ? u"mine.tsl"_s : QString();
    // "[*]" is Qt's place for the changed mark. The window system shows a sign there or nothing,
    // but windowTitle returns the placeholder itself whether or not the job is changed.
    QCOMPARE(w->windowTitle(), name.isEmpty() ? u"Tessellon"_s : name + u"[*] \u2014 Tessellon"_s);
}

void TestMainWindow::openNonRegularFileShowsMessage()
{
    // A named pipe would hold the window forever if it were read.
    const QString fifo = m_dir->filePath(u"pipe.tsl"_s);
    // FsEncode gives the bytes of the name that the system call needs. The open has to fail on the
    // kind of file, before any attempt to read from it.
    QCOMPARE(::mkfifo(FsEncode(fifo).constData(), 0600), 0);
    auto w = makeWindow();
    FileDialogs::setNextFileName(fifo);
    Action(*w, u"btnOpen"_s)->trigger();
    QCOMPARE(ErrorMessages::takeShownForTesting(), QStringList{fifo + u": not a regular file"_s});
    QVERIFY(w->isVisible());
    QVERIFY(!w->job().Modified);
}

// Sends a job with no field at its default through the file and back. Both the job and the
// controls are compared, since loading has to fill both.
void TestMainWindow::saveAndReload()
{
    const QString dir = m_dir->path();
    // Carried over from the first window to the second, so that the directory entry is compared
    // with what the drop really produced.
    JobEntry directory;
    {
        auto w = makeWindow();
        TypeMask(*w, u"%ofname%_%LeadZero%%oext%"_s);
        // The control is looked up as a plain QWidget, so its text is reached as a property by
        // name.
        Find<QWidget>(*w, u"deOutput"_s)->setProperty("text", QString(dir + u"/out"_s));
        Find<QCheckBox>(*w, u"chkOutputDir"_s)->setChecked(true);
        Find<QCheckBox>(*w, u"chkOverwrite"_s)->setChecked(false);
        Find<QSpinBox>(*w, u"seStartCount"_s)->setValue(-5);
        // The same file twice is intended: the list keeps duplicates, and both must come back from
        // the file, in order.
        FileDialogs::setNextFileNames({dir + u"/a.jpg"_s, dir + u"/a.jpg"_s});
        Action(*w, u"btnAddFiles"_s)->trigger();
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(dir)});
        w->lvFilesDrop(&dropped);
        // The third entry, behind the two files. value() gives a default entry if the drop added
        // nothing, so the test fails in a comparison below and does not crash here.
        directory = w->job().Entries.value(2);
        // Typed without the suffix: the dialog adds ".tsl".
        FileDialogs::setNextFileName(dir + u"/saved"_s);
        // A job without a file name has nowhere to save to, so Save asks for a name just as Save
        // As does.
        Action(*w, u"btnSave"_s)->trigger();
        QCOMPARE(w->job().TaskFileName, dir + u"/saved.tsl"_s);
        QVERIFY(!w->job().Modified);
    }
    QVERIFY(RawFs::Exists(dir + u"/saved.tsl"_s));

    auto w = makeWindow();
    FileDialogs::setNextFileName(dir + u"/saved.tsl"_s);
    Action(*w, u"btnOpen"_s)->trigger();
    const Job& job = w->job();
    QCOMPARE(job.Mask, u"%ofname%_%LeadZero%%oext%"_s);
    QCOMPARE(job.OutputDirectory, dir + u"/out"_s);
    QCOMPARE(Find<QWidget>(*w, u"deOutput"_s)->property("text").toString(), dir + u"/out"_s);
    QVERIFY(job.OutputEnabled);
    QVERIFY(Find<QCheckBox>(*w, u"chkOutputDir"_s)->isChecked());
    QVERIFY(!job.Overwrite);
    QVERIFY(!Find<QCheckBox>(*w, u"chkOverwrite"_s)->isChecked());
    QCOMPARE(job.StartCount, -5);
    QCOMPARE(job.Entries, (QList<JobEntry>{MakeFileEntry(dir + u"/a.jpg"_s),
                                           MakeFileEntry(dir + u"/a.jpg"_s), directory}));
    QCOMPARE(Files(*w)->model()->rowCount(), 3);
    QVERIFY(!job.Modified);
}

// Once a job has a task file, Save writes to it without asking.
void TestMainWindow::saveWritesToTheTaskFileWithoutDialog()
{
    const QString task = m_dir->filePath(u"job.tsl"_s);
    auto w = makeWindow();
    FileDialogs::setNextFileName(task);
    Action(*w, u"btnSaveAs"_s)->trigger();
    const QByteArray before = RawFs::ReadAll(task);
    TypeMask(*w, u"changed"_s);
    QVERIFY(w->job().Modified);
    // A dialog would take this answer and save nothing.
    FileDialogs::setNextCancel();
    Action(*w, u"btnSave"_s)->trigger();
    // The queued cancel is still there, which proves that no dialog was opened. It has to be
    // cleared on the next line, or cleanup would fail the test for an unused answer.
    QVERIFY(FileDialogs::hasNextAnswer());
    FileDialogs::clearNextAnswers();
    QVERIFY(RawFs::ReadAll(task) != before);
    // Looks for the text of the new mask, as different bytes alone would not show that the change
    // itself was written.
    QVERIFY(RawFs::ReadAll(task).contains("Mask=changed"));
    QVERIFY(!w->job().Modified);
}

void TestMainWindow::saveErrorIsShownAndKeepsModified()
{
    // A directory where the task file should be: the save fails with the system's message.
    const QString task = m_dir->filePath(u"taken.tsl"_s);
    QVERIFY(QDir().mkdir(task));
    auto w = makeWindow();
    TypeMask(*w, u"x"_s);
    FileDialogs::setNextFileName(task);
    Action(*w, u"btnSaveAs"_s)->trigger();
    const QStringList errors = ErrorMessages::takeShownForTesting();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(u"taken.tsl"_s), qPrintable(errors.first()));
    // The mark must outlast a failed save. If it were cleared, the window would close later
    // without asking and the mask would be lost.
    QVERIFY(w->job().Modified);
    QVERIFY(w->isVisible());

    // Closing saves first when asked to; a failed save keeps the window and the job.
    ModalDriver driver;
    driver.answer(mrYes);
    Action(*w, u"btnExit"_s)->trigger();
    QVERIFY(driver.done());
    // The save tried on closing fails like the first and shows its own message. One message means
    // that one attempt was made.
    QCOMPARE(ErrorMessages::takeShownForTesting().size(), 1);
    QVERIFY(w->isVisible());
    QCOMPARE(w->job().Mask, u"x"_s);
}

// In this question closing the box means going on without saving. The window closes in each of
// these rows; only the write to the file differs.
void TestMainWindow::closeAsksSaveFirst_data()
{
    QTest::addColumn<bool>("afterNew");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("saved");

    QTest::newRow("unmodified") << false << QList<int>{} << false;
    QTest::newRow("yes saves") << false << QList<int>{mrYes} << true;
    QTest::newRow("closed question") << false << QList<int>{mrCancel} << false;
    // New empties a mask that was set, which marks the job changed, so leaving the program asks
    // although nothing was typed after it.
    QTest::newRow("after New on a mask") << true << QList<int>{mrYes} << true;
}

void TestMainWindow::closeAsksSaveFirst()
{
    QFETCH(bool, afterNew);
    QFETCH(QList<int>, answers);
    QFETCH(bool, saved);

    const QString task = m_dir->filePath(u"job.tsl"_s);
    auto w = makeWindow();
    TypeMask(*w, u"%oext%"_s);
    FileDialogs::setNextFileName(task);
    Action(*w, u"btnSave"_s)->trigger();
    const QByteArray before = RawFs::ReadAll(task);
    ModalDriver driver;
    if (afterNew) {
        driver.answer(mrYes);
        Action(*w, u"btnNew"_s)->trigger();
        // The New dropped the task file's name: the save-first answer asks for one.
        FileDialogs::setNextFileName(task);
    } else if (!answers.isEmpty()) {
        // Changes the job after it was saved. Without this there would be nothing to ask about,
        // which is the "unmodified" row.
        TypeMask(*w, u"_more"_s);
    }
    for (int answer : answers)
        driver.answer(answer);
    Action(*w, u"btnExit"_s)->trigger();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QVERIFY(!w->isVisible());
    // The row after New has two questions, New's own and the save-first one: 1 + 1. The others
    // have as many as they have answers.
    QCOMPARE(driver.questions().size(), (afterNew ? 1 : 0) + qsizetype(answers.size()));
    if (!answers.isEmpty())
        QCOMPARE(driver.questions().last(), u"File has changed, save first?"_s);
    // After New the emptied job is saved under the old name, so the bytes differ there too.
    QCOMPARE(RawFs::ReadAll(task) != before, saved);
}

// A task file named on the command line can be there, be absent or be unreadable, with or without
// "go" behind it, which starts the run at once.
void TestMainWindow::commandLine_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("go");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("load") << true << false << false;
    QTest::newRow("load and go") << true << true << false;
    QTest::newRow("missing file") << false << false << false;
    QTest::newRow("missing file and go") << false << true << false;
    QTest::newRow("unreadable file and go") << false << true << true;
}

void TestMainWindow::commandLine()
{
    QFETCH(bool, existing);
    QFETCH(bool, go);
    QFETCH(bool, unreadable);

    const QString dir = m_dir->path();
    QVERIFY(RawFs::WriteFile(dir + u"/a.txt"_s, "a"));
    const QString task = dir + (existing ? u"/job.tsl"_s : u"/none.tsl"_s);
    // A directory under the task file's name: the path exists, so it is not treated as a missing
    // file, but it cannot be read as one.
    if (unreadable)
        QVERIFY(QDir().mkdir(task));
    if (existing) {
        auto source = makeWindow();
        // Turns a.txt into a_1.txt, so a look at the disk tells whether the run took place.
        TypeMask(*source, u"%ofname%_1%oext%"_s);
        FileDialogs::setNextFileNames({dir + u"/a.txt"_s});
        Action(*source, u"btnAddFiles"_s)->trigger();
        FileDialogs::setNextFileName(task);
        Action(*source, u"btnSave"_s)->trigger();
    }

    QStringList commandLine{task};
    if (go)
        commandLine.append(u"go"_s);
    // makeWindow would show the window at once. Here the moment between building and showing has
    // to be seen, to prove that the constructor does not load the job.
    auto w = std::make_unique<TfrmMain>(commandLine);
    QCOMPARE(w->job().Entries.size(), 0);  // nothing before the first showing
    w->show();
    QCOMPARE(w->job().Entries.size(), existing ? 1 : 0);
    // An unreadable task file still gives the job its name, while a missing one leaves it without.
    QCOMPARE(w->job().TaskFileName, existing || unreadable ? task : QString());
    QVERIFY(!w->job().Modified);
    // A task file that cannot be read shows its error and starts nothing.
    QCOMPARE(w->isRunning(), go && !unreadable);
    QCOMPARE(ErrorMessages::takeShownForTesting().size(), unreadable ? 1 : 0);
    // A task file that is not there opens the start-up job, and the status bar says why.
    if (!existing && !unreadable && !go)
        QCOMPARE(Find<QStatusBar>(*w, u"sbar"_s)->currentMessage(), u"Task file not found: "_s + task);
    waitForRun(*w);

    if (unreadable) {
        QVERIFY(w->logLines().isEmpty());
        QVERIFY(RawFs::Exists(dir + u"/a.txt"_s));
    } else if (go && existing) {
        QCOMPARE(Messages(*w), (QStringList{u"Started Task"_s, u"Building file list..."_s,
                                            u"Built file list!"_s,
                                            u"Renaming: "_s + dir + u"/a.txt to: "_s + dir
                                                + u"/a_1.txt"_s,
                                            u"Task complete!"_s}));
        QVERIFY(RawFs::Exists(dir + u"/a_1.txt"_s));
    } else if (go) {
        // With the file missing, "go" runs the start-up job. That has no entries, so the log goes
        // straight from the file list to the end.
        QCOMPARE(Messages(*w), (QStringList{u"Started Task"_s, u"Building file list..."_s,
                                            u"Built file list!"_s, u"Task complete!"_s}));
    } else {
        QVERIFY(w->logLines().isEmpty());
        QVERIFY(RawFs::Exists(dir + u"/a.txt"_s));
    }

    // Only the first showing handles the command line.
    w->hide();
    w->show();
    QVERIFY(!w->isRunning());
}

// The chosen files are neither sorted nor freed of duplicates: b, a and b again stay in that
// order. One name has a character outside the 16-bit range, which takes two QChars, and one has no
// extension.
void TestMainWindow::addFiles_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("several") << QStringList{u"/p/b.jpg"_s, u"/p/a.jpg"_s, u"/p/b.jpg"_s,
                                            u"/q/\U0001F600 x.png"_s, u"/p/c"_s};
    QTest::newRow("cancel") << QStringList();
}

void TestMainWindow::addFiles()
{
    QFETCH(QStringList, chosen);
    auto w = makeWindow();
    // Puts a row into the list first and saves, so the test sees that new files are added behind
    // the old ones and that the changed mark comes from the second call alone.
    FileDialogs::setNextFileNames({u"/p/first"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    FileDialogs::setNextFileName(m_dir->filePath(u"t.tsl"_s));
    Action(*w, u"btnSave"_s)->trigger();
    QVERIFY(!w->job().Modified);

    FileDialogs::setNextFileNames(chosen);
    Action(*w, u"btnAddFiles"_s)->trigger();
    QStringList expected{u"File|/p/first||"_s};
    for (const QString& file : chosen)
        expected.append(u"File|"_s + file + u"||"_s);
    QCOMPARE(RowTexts(*w), expected);
    // Choosing nothing must not mark the job changed.
    QCOMPARE(w->job().Modified, !chosen.isEmpty());
    const QModelIndex last = Files(*w)->model()->index(int(expected.size()) - 1, 0);
    QVERIFY(!last.data(Qt::DecorationRole).value<QIcon>().isNull());
}

// The last column is the row as the list shows it. A directory gets a separator at its end unless
// it has one or is empty, and each filter is closed by a semicolon: "*.jpg" and "*.png" give
// "*.jpg;*.png;".
void TestMainWindow::addDirectory_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("row");

    QTest::newRow("two filters, recursive")
        << u"/photos"_s << QStringList{u"*.jpg"_s, u"*.png"_s} << true << true
        << u"Directory|/photos/|*.jpg;*.png;|[RECURSIVE]"_s;
    QTest::newRow("trailing separator kept, not recursive")
        << u"/photos/"_s << QStringList{u"*.*"_s} << false << true
        << u"Directory|/photos/|*.*;|"_s;
    QTest::newRow("empty directory and no filters")
        << QString() << QStringList() << true << true << u"Directory|||[RECURSIVE]"_s;
    QTest::newRow("cancel") << u"/photos"_s << QStringList{u"*.jpg"_s} << true << false
                            << QString();
}

void TestMainWindow::addDirectory()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, filters);
    QFETCH(bool, recursive);
    QFETCH(bool, ok);
    QFETCH(QString, row);

    auto w = makeWindow();
    ModalDriver driver;
    driver.then([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), u"Add Directory"_s);
        // The function runs inside the trigger call below, while the window is open. The controls
        // are found by name because the window is created by the command and the test holds no
        // pointer to it.
        modal->findChild<QWidget*>(u"deDirectory"_s)->setProperty("text", directory);
        auto* edit = modal->findChild<QLineEdit*>(u"txtFilter"_s);
        for (const QString& filter : filters) {
            edit->setText(filter);
            modal->findChild<QAbstractButton*>(u"btnAdd"_s)->click();
        }
        // Text left in the edit without being added does not count.
        edit->setText(u"*.left"_s);
        auto* check = modal->findChild<QCheckBox*>(u"chkRecursive"_s);
        // Searching subfolders is on when the window opens; the test checks that before it sets
        // the row's own value.
        QVERIFY(check->isChecked());
        check->setChecked(recursive);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
    Action(*w, u"btnAddDirectory"_s)->trigger();
    QVERIFY(driver.done());
    QCOMPARE(RowTexts(*w), ok ? QStringList{row} : QStringList());
    QCOMPARE(w->job().Modified, ok);
    if (ok) {
        const QIcon icon = Files(*w)->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        // The file is added here, after the directory's icon has been read, and so becomes row 1.
        // Adding it earlier would have upset the comparison of the rows above.
        const QIcon fileIcon = [&] {
            FileDialogs::setNextFileNames({u"/f"_s});
            Action(*w, u"btnAddFiles"_s)->trigger();
            return Files(*w)->model()->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
        }();
        // Copies of one icon share a cache key, so different keys mean that directories and files
        // do not show the same icon.
        QVERIFY(icon.cacheKey() != fileIcon.cacheKey());
    }
}

// Closing the question counts as yes here: both rows with mrCancel remove entries. Clear takes the
// whole list whatever is selected.
void TestMainWindow::deleteAndClear_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<bool>("modified");

    const QStringList all{u"/0"_s, u"/1"_s, u"/2"_s, u"/3"_s};
    // The rows are given as 3 and 1 on purpose. Removing row 1 first would move "/3" up to row 2,
    // so the deletion must not use row numbers that have gone stale.
    QTest::newRow("delete yes") << u"btnDelete"_s << QList<int>{3, 1} << int(mrYes)
                                << QStringList{u"/0"_s, u"/2"_s} << true;
    QTest::newRow("delete closed question") << u"btnDelete"_s << QList<int>{0, 1, 2}
                                            << int(mrCancel) << QStringList{u"/3"_s} << true;
    QTest::newRow("delete no") << u"btnDelete"_s << QList<int>{1} << int(mrNo) << all << false;
    // Nothing is removed, but the confirmed command marks the job changed all the same.
    QTest::newRow("delete nothing selected")
        << u"btnDelete"_s << QList<int>{} << int(mrYes) << all << true;
    QTest::newRow("clear yes") << u"btnClear"_s << QList<int>{1} << int(mrYes) << QStringList()
                               << true;
    QTest::newRow("clear closed question")
        << u"btnClear"_s << QList<int>{} << int(mrCancel) << QStringList() << true;
    QTest::newRow("clear no") << u"btnClear"_s << QList<int>{} << int(mrNo) << all << false;
}

void TestMainWindow::deleteAndClear()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, remaining);
    QFETCH(bool, modified);

    auto w = makeWindow();
    FileDialogs::setNextFileNames({u"/0"_s, u"/1"_s, u"/2"_s, u"/3"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    FileDialogs::setNextFileName(m_dir->filePath(u"t.tsl"_s));
    Action(*w, u"btnSave"_s)->trigger();
    QVERIFY(!w->job().Modified);
    QItemSelectionModel* selection = Files(*w)->selectionModel();
    // Select adds to what is selected already, so the rows build up one by one. The Rows flag
    // extends each to all four columns, as a click in the list would.
    for (int row : selected)
        selection->select(Files(*w)->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);

    ModalDriver driver;
    driver.answer(answer);
    Action(*w, command)->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.questions(),
             QStringList{command == u"btnClear"_s
                             ? u"Are you sure, this will clear the files list?"_s
                             : u"Are you sure?"_s});
    QStringList paths;
    for (const JobEntry& entry : w->job().Entries)
        paths.append(entry.Path);
    QCOMPARE(paths, remaining);
    QCOMPARE(Files(*w)->model()->rowCount(), remaining.size());
    QCOMPARE(w->job().Modified, modified);
}

void TestMainWindow::dropFilesAndFolders()
{
    const QString dir = m_dir->path();
    // The byte E9 alone is not valid UTF-8. FsDecode makes a string of it that leads back to the
    // same byte, so the file can be created here and recognised in the entries later.
    const QString oddName = FsDecode(QByteArray("caf\xE9.txt"));
    QVERIFY(RawFs::WriteFile(dir + u"/a.txt"_s, "a"));
    QVERIFY(RawFs::WriteFile(dir + u'/' + oddName, "b"));
    QVERIFY(QDir().mkdir(dir + u"/sub"_s));

    auto w = makeWindow();
    QMimeData data;
    // A file manager percent-encodes the bytes of a name that is not UTF-8.
    data.setData(u"text/uri-list"_s,
                 QUrl::fromLocalFile(dir + u"/a.txt"_s).toEncoded() + "\r\n"
                     + QUrl::fromLocalFile(dir).toEncoded() + "/caf%E9.txt\r\n"
                     + QUrl::fromLocalFile(dir + u"/sub"_s).toEncoded() + "\r\n");
    QVERIFY(w->lvFilesDrop(&data));
    // Files become file entries and a folder becomes a directory entry with the filter "*.*" and
    // subfolders included, all in the order of the list that was dropped.
    QCOMPARE(w->job().Entries,
             (QList<JobEntry>{MakeFileEntry(dir + u"/a.txt"_s), MakeFileEntry(dir + u'/' + oddName),
                              MakeDirectoryEntry(dir + u"/sub"_s, {u"*.*"_s}, true)}));
    QVERIFY(w->job().Modified);

    QMimeData text;
    text.setText(u"not a file"_s);
    // Data without file addresses is turned down, and the three entries from before must still be
    // there.
    QVERIFY(!w->lvFilesDrop(&text));
    QCOMPARE(w->job().Entries.size(), 3);
}

void TestMainWindow::dropThroughTheView()
{
    const QString dir = m_dir->path();
    auto w = makeWindow();
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(dir)});
    // A scrolling view receives drag events through its viewport, so they are sent there. The
    // enter event comes first and must be accepted, as a real drag would not lead to a drop
    // otherwise.
    QWidget* viewport = Files(*w)->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(RowTexts(*w), QStringList{u"Directory|"_s + dir + u"/|*.*;|[RECURSIVE]"_s});
    // The events only point to the data and do not own it, so it must live until both have been
    // handled.
    delete data;
}

void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("hint");

    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+N") << u"btnNew"_s << int(Qt::Key_N) << ctrl << u"Ctrl+N"_s;
    QTest::newRow("Ctrl+O") << u"btnOpen"_s << int(Qt::Key_O) << ctrl << u"Ctrl+O"_s;
    QTest::newRow("Ctrl+S") << u"btnSave"_s << int(Qt::Key_S) << ctrl << u"Ctrl+S"_s;
    QTest::newRow("Ctrl+Shift+S") << u"btnSaveAs"_s << int(Qt::Key_S) << ctrlShift
                                  << u"Ctrl+Shift+S"_s;
    QTest::newRow("Ctrl+Q") << u"btnExit"_s << int(Qt::Key_Q) << ctrl << u"Ctrl+Q"_s;
    QTest::newRow("F5") << u"btnGo"_s << int(Qt::Key_F5) << 0 << u"F5"_s;
    // Start Job has two keys, but its hint names the first alone, which is why this row too
    // expects "F5".
    QTest::newRow("Ctrl+Return") << u"btnGo"_s << int(Qt::Key_Return) << ctrl << u"F5"_s;
    QTest::newRow("Ctrl+Shift+A") << u"btnAddDirectory"_s << int(Qt::Key_A) << ctrlShift
                                  << u"Ctrl+Shift+A"_s;
    QTest::newRow("Ctrl+Shift+F") << u"btnAddFiles"_s << int(Qt::Key_F) << ctrlShift
                                  << u"Ctrl+Shift+F"_s;
}

void TestMainWindow::shortcuts()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, hint);

    auto w = makeWindow();
    // Qt delivers shortcuts to the active window, so the key press would go nowhere if the window
    // were merely visible.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Only the key's way to the command counts here: the command itself stays idle.
    QAction* command = Action(*w, action);
    // Takes away what the window does on the command, so that Ctrl+Q closes nothing and Ctrl+O
    // opens no dialog. The spy is connected afterwards and to another receiver, and so still
    // counts.
    QObject::disconnect(command, &QAction::triggered, w.get(), nullptr);
    QSignalSpy triggered(command, &QAction::triggered);
    // From the mask, where typing goes, as from anywhere else in the window.
    Mask(*w)->setFocus();
    QTest::keyClick(Mask(*w), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.size(), 1);
    QVERIFY2(command->toolTip().endsWith(u" ("_s + hint + u')'), qPrintable(command->toolTip()));
    // The key must be used up by the shortcut and leave no character in the mask, which had the
    // focus.
    QCOMPARE(w->job().Mask, QString());
}

void TestMainWindow::deleteKeyInTheFilesList()
{
    auto w = makeWindow();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    FileDialogs::setNextFileNames({u"/0"_s, u"/1"_s, u"/2"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    // Delete belongs to the list and not to the whole window, so the list needs the focus before
    // the key is pressed.
    Files(*w)->setFocus();
    Files(*w)->selectionModel()->select(Files(*w)->model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ModalDriver driver;
    driver.answer(mrYes);
    QTest::keyClick(Files(*w), Qt::Key_Delete);
    QVERIFY(driver.done());
    QCOMPARE(driver.questions(), QStringList{u"Are you sure?"_s});
    QCOMPARE(RowTexts(*w), (QStringList{u"File|/0||"_s, u"File|/2||"_s}));

    // Elsewhere Delete edits text and asks nothing.
    TypeMask(*w, u"ab"_s);
    // Home puts the caret in front of "ab", so Delete has a character to remove. No driver answer
    // is left at this point: a question would mean that the key had reached the list's command.
    QTest::keyClick(Mask(*w), Qt::Key_Home);
    QTest::keyClick(Mask(*w), Qt::Key_Delete);
    QCOMPARE(w->job().Mask, u"b"_s);
    QCOMPARE(Files(*w)->model()->rowCount(), 2);
    QVERIFY(Action(*w, u"btnDelete"_s)->toolTip().endsWith(u"(Del)"_s));
}

namespace {

// Every control of window that the Tab key reaches shows that it has the focus: the
// window looks different with the focus on it than with the focus elsewhere.
QStringList ControlsWithHiddenFocus(QWidget* window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return {u"window never active"_s};
    // As after a Tab key: styles draw keyboard focus only then.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    QStringList hidden;
    // The focus chain is a ring, so the walk ends when it is back at its first widget. The loop
    // tests at its end because the first widget has to be looked at too.
    QWidget* first = window->nextInFocusChain();
    QWidget* control = first;
    do {
        // A widget with a focus proxy passes the focus on and cannot show it itself. The widget it
        // passes it to is tested in its own turn.
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible()
            && control->isEnabled() && !control->focusProxy()) {
            // The focus is taken off the control before the first picture. If it still had it from
            // an earlier step, both pictures would be equal and a control that does show its focus
            // would be reported.
            window->setFocus();
            control->clearFocus();
            const QImage without = window->grab().toImage();
            control->setFocus(Qt::TabFocusReason);
            const QImage with = window->grab().toImage();
            // A control that does not take the focus at all is reported as well, since its two
            // pictures could differ for other reasons. Object name and class together tell which
            // one it is.
            if (!control->hasFocus() || with == without)
                hidden.append(control->objectName() + u'/'
                              + QString::fromLatin1(control->metaObject()->className()));
        }
        control = control->nextInFocusChain();
    } while (control && control != first);
    return hidden;
}

} // namespace

// Checks the main window and the window for adding a directory, and names all controls that fail
// at once instead of stopping at the first.
void TestMainWindow::focusIsVisible()
{
    auto w = makeWindow();
    QStringList hidden = ControlsWithHiddenFocus(w.get());
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u", "_s)));

    TfrmDLGDirectory dialog(w.get());
    dialog.show();
    hidden = ControlsWithHiddenFocus(&dialog);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u", "_s)));
}

void TestMainWindow::addDirectoryTabOrder()
{
    TfrmDLGDirectory dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* directory = dialog.findChild<DirectoryEdit*>(u"deDirectory"_s);
    directory->setFocus();
    // Setting the focus on the compound control has to lead to the line edit inside it. The walk
    // starts there, so the test waits until it has arrived.
    QTRY_VERIFY(directory->lineEdit()->hasFocus());
    QStringList order;
    // Nine stops, one for each name in the expected list. The name is noted before Tab moves on.
    for (int i = 0; i < 9; ++i) {
        QWidget* focus = QApplication::focusWidget();
        auto* button = qobject_cast<QPushButton*>(focus);
        // Push buttons are noted by their text, less the access key mark, and other widgets by
        // their object name. The expected list asks the button box for the texts of OK and Cancel,
        // because these vary with language and style.
        order.append(button ? button->text().remove(u'&') : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    const auto* buttons = dialog.findChild<QDialogButtonBox*>(u"ButtonPanel1"_s);
    QCOMPARE(order, (QStringList{u"edit"_s, u"browse"_s, u"chkRecursive"_s, u"txtFilter"_s,
                                 u"btnAdd"_s, u"btnDelete"_s, u"lbFilters"_s,
                                 buttons->button(QDialogButtonBox::Ok)->text().remove(u'&'),
                                 buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&')}));
    dialog.reject();
}

// The divider between the files and the log has to keep the log's height when the window grows,
// and has to be found again by the next window.
void TestMainWindow::filesAndLogDivider()
{
    QList<int> moved;
    {
        auto w = makeWindow();
        w->resize(1097, 729);
        auto* divider = Find<QSplitter>(*w, u"splFilesLog"_s);
        auto* log = Find<QGroupBox>(*w, u"GroupBox2"_s);
        QTRY_COMPARE(log->height(), 279);
        QCOMPARE(divider->widget(0), Find<QGroupBox>(*w, u"GroupBox1"_s));
        // A taller window gives its height to the Files list.
        w->resize(1097, 900);
        QTRY_COMPARE(log->height(), 279);
        divider->setSizes({200, 400});
        // Read back because setSizes is a request: the splitter fits the numbers to the height it
        // has. The log must get its 400 exactly, and the files list takes what is left.
        moved = divider->sizes();
        QCOMPARE(moved.at(1), 400);
        // Closing the window stores the position. The block ends right after, so the first window
        // is gone before the second one reads it.
        w->close();
    }
    // The next window starts where the last one was left.
    auto w = makeWindow();
    // The same size as before, since the heights of the two parts can only be equal if their sum
    // is.
    w->resize(1097, 900);
    QTRY_COMPARE(Find<QSplitter>(*w, u"splFilesLog"_s)->sizes(), moved);
}

void TestMainWindow::recentTaskFiles()
{
    QSettings settings;
    // Windows of earlier tests saved task files too and share the settings folder. Their names
    // would otherwise stand in the list.
    settings.remove(u"recentTaskFiles"_s);
    const QString first = m_dir->filePath(u"first.tsl"_s);
    const QString second = m_dir->filePath(u"second.tsl"_s);
    auto w = makeWindow();
    FileDialogs::setNextFileName(first);
    Action(*w, u"btnSaveAs"_s)->trigger();
    FileDialogs::setNextFileName(second);
    Action(*w, u"btnSaveAs"_s)->trigger();
    QCOMPARE(RecentTaskFiles(QSettings()), (QStringList{second, first}));

    // Opened from the Open button's menu, newest first.
    auto* menu = Find<QMenu>(*w, u"mnuRecent"_s);
    // The menu is filled when it is about to open. Calling that signal by name fills it without
    // opening the menu, which would wait for a user.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QStringList listed;
    for (QAction* entry : menu->actions())
        listed.append(entry->text());
    QCOMPARE(listed, (QStringList{second, first}));
    // Entry 1 is the older of the two files. Opening it moves it to the front, so the file removed
    // below stands at index 1 from then on.
    menu->actions().at(1)->trigger();
    QCOMPARE(w->job().TaskFileName, first);
    QCOMPARE(RecentTaskFiles(QSettings()), (QStringList{first, second}));

    // One that is gone is said so and, if the user wishes, taken off the list.
    QVERIFY(QFile::remove(second));
    // "No" comes first because it leaves the list as it is, so the second round finds the same
    // entry in the same place. "Yes" would have removed it.
    for (int answer : {mrNo, mrYes}) {
        QMetaObject::invokeMethod(menu, "aboutToShow");
        ModalDriver driver;
        driver.answer(answer);
        menu->actions().at(1)->trigger();
        QVERIFY(driver.done());
        QCOMPARE(driver.questions(),
                 QStringList{u"The task file "_s + second + u" is gone. Remove it from the recent task files?"_s});
        QCOMPARE(Find<QStatusBar>(*w, u"sbar"_s)->currentMessage(), u"Task file not found: "_s + second);
        // Failing to open a file that is gone keeps the job that was open.
        QCOMPARE(w->job().TaskFileName, first);
        QCOMPARE(RecentTaskFiles(QSettings()),
                 answer == mrYes ? QStringList{first} : (QStringList{first, second}));
    }
}

// Follows the title through the life of a job: no name, a name, changed, saved and new again.
void TestMainWindow::titleShowsTheTaskFile()
{
    const QString task = m_dir->filePath(u"holiday.tsl"_s);
    auto w = makeWindow();
    TypeMask(*w, u"%oext%"_s);
    // No task file: the program's name, and no mark that would show nowhere.
    QCOMPARE(w->windowTitle(), u"Tessellon"_s);
    QVERIFY(!w->isWindowModified());
    FileDialogs::setNextFileName(task);
    Action(*w, u"btnSaveAs"_s)->trigger();
    QCOMPARE(w->windowTitle(), u"holiday.tsl[*] \u2014 Tessellon"_s);
    // The file path is set along with the title and has to be emptied along with it too, as the
    // end of the test checks.
    QCOMPARE(w->windowFilePath(), task);
    QVERIFY(!w->isWindowModified());
    TypeMask(*w, u"x"_s);
    QVERIFY(w->isWindowModified());
    Action(*w, u"btnSave"_s)->trigger();
    QVERIFY(!w->isWindowModified());
    // New drops the name.
    ModalDriver driver;
    // One answer is enough, because the job was saved just before and New asks only whether the
    // user is sure.
    driver.answer(mrYes);
    Action(*w, u"btnNew"_s)->trigger();
    QVERIFY(driver.done());
    QCOMPARE(w->windowTitle(), u"Tessellon"_s);
    QCOMPARE(w->windowFilePath(), QString());
}

void TestMainWindow::previewFollowsTyping()
{
    const QString dir = m_dir->path();
    for (const char* name : {"a.txt", "b.txt"})
        QVERIFY(RawFs::WriteFile(dir + u'/' + QString::fromLatin1(name), name));
    auto w = makeWindow();
    FileDialogs::setNextFileNames({dir + u"/a.txt"_s, dir + u"/b.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    auto* tabs = Find<QTabWidget>(*w, u"tabLog"_s);
    QCOMPARE(tabs->tabText(0), u"Log"_s);
    QCOMPARE(tabs->tabText(1), u"Preview"_s);
    tabs->setCurrentIndex(1);
    auto* preview = Find<QTreeView>(*w, u"lvPreview"_s);
    auto* counts = Find<QLabel>(*w, u"lblPreviewCounts"_s);
    TypeMask(*w, u"%ofname%%oext%"_s);
    // The preview is worked out after the typing and not during it, so the text is awaited. This
    // mask gives the files back their own names, which counts as unchanged and not as a conflict.
    QTRY_COMPARE(counts->text(), u"2 files: 0 to rename, 2 unchanged"_s);

    // With all of the mask selected, the typing that follows replaces the old text and does not
    // add to it.
    Mask(*w)->selectAll();
    TypeMask(*w, u"%ofname%_%LeadZero%%oext%"_s);
    QTRY_COMPARE(counts->text(), u"2 files: 2 to rename"_s);
    QAbstractItemModel* model = preview->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(1, PreviewModel::SourceColumn).data().toString(), dir + u"/b.txt"_s);
    // Counting starts at 1, so the second file gets 2, padded to "02". With the start at 9 further
    // down it gets 10, which needs no zero: "b_10.txt".
    QCOMPARE(model->index(1, PreviewModel::NewNameColumn).data().toString(), u"b_02.txt"_s);
    QCOMPARE(model->index(1, PreviewModel::VerdictColumn).data().toString(), u"ready"_s);

    // The start count changes the names too, without marking the job changed.
    Find<QSpinBox>(*w, u"seStartCount"_s)->setValue(9);
    QTRY_COMPARE(model->index(1, PreviewModel::NewNameColumn).data().toString(), u"b_10.txt"_s);
    // Showing a preview must not rename anything: the source file is still in place.
    QVERIFY(RawFs::Exists(dir + u"/a.txt"_s));
}

// Backgrounds from white to black. The middle grey is the hard case, as neither very light nor
// very dark text stands out strongly against it.
void TestMainWindow::failureColourReads_data()
{
    QTest::addColumn<QColor>("base");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("light grey") << QColor(0xef, 0xef, 0xef);
    QTest::newRow("Breeze dark") << QColor(0x23, 0x26, 0x29);
    QTest::newRow("Adwaita dark") << QColor(0x2d, 0x2d, 0x2d);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("middle grey") << QColor(0x77, 0x77, 0x77);
    QTest::newRow("dark blue") << QColor(0x10, 0x18, 0x40);
}

void TestMainWindow::failureColourReads()
{
    QFETCH(QColor, base);
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    // The colour is chosen from the palette it is given, so the test needs no window and can try
    // each background by itself.
    const QColor red = FailureColour(palette);
    QVERIFY2(ContrastRatio(red, base) >= 4.5, qPrintable(red.name() + u" on "_s + base.name()));
    // Still a red, where the background leaves room for one.
    if (ContrastRatio(base, Qt::black) > 6 || ContrastRatio(base, Qt::white) > 6)
        QVERIFY2(red.red() > 2 * std::max(red.green(), red.blue()) || red.lightness() > 200,
                 qPrintable(red.name()));
}

void TestMainWindow::conflictRowsReadOnADarkTheme()
{
    const QString dir = m_dir->path();
    for (const char* name : {"a.txt", "b.txt"})
        QVERIFY(RawFs::WriteFile(dir + u'/' + QString::fromLatin1(name), name));
    // A dark theme as a platform theme brings it: for the application and its lists.
    const QPalette light = QApplication::palette();
    // Qt keeps a separate palette for a widget class beside the general one. Both are saved and
    // both are changed, since a list would otherwise go on showing its own light colours.
    const QPalette lightLists = QApplication::palette("QAbstractItemView");
    // Palettes belong to the whole application. The guard puts them back even if a check fails, or
    // all later tests would run in dark colours.
    const auto restore = qScopeGuard([&] {
        QApplication::setPalette(light);
        QApplication::setPalette(lightLists, "QAbstractItemView");
    });
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));

    auto w = makeWindow();
    // The mask holds no variable, so both files are to be called same.txt. The first can have the
    // name and the second, row 1, is the one conflict.
    TypeMask(*w, u"same.txt"_s);
    FileDialogs::setNextFileNames({dir + u"/a.txt"_s, dir + u"/b.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    PreviewModel* preview = w->document()->preview();
    QTRY_VERIFY(preview->current());
    QCOMPARE(preview->plan().conflicts(), qsizetype(1));
    const QModelIndex conflict = preview->index(1, PreviewModel::NewNameColumn);
    auto* view = Find<QTreeView>(*w, u"lvPreview"_s);
    // The window exists already when the palettes change, so this also tests a change of theme
    // while the program runs. The light round gives the starting point.
    for (const QPalette& palette : {lightLists, dark}) {
        QApplication::setPalette(palette);
        QApplication::setPalette(palette, "QAbstractItemView");
        const QColor base = view->palette().color(QPalette::Base);
        QCOMPARE(base, palette.color(QPalette::Base));
        // Asked of the model again in each round, because a colour worked out once for the light
        // theme might not be readable on the dark one.
        const QColor text = conflict.data(Qt::ForegroundRole).value<QBrush>().color();
        QVERIFY2(ContrastRatio(text, base) >= 4.5, qPrintable(text.name() + u" on "_s + base.name()));
    }
}

void TestMainWindow::conflictQuestionAndFailedLines_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("run the others") << int(mrYes);
    QTest::newRow("do not run") << int(mrNo);
}

// Three files are meant to become same.txt. The first gets the name and the other two are
// conflicts, which Start Job has to mention before it runs.
void TestMainWindow::conflictQuestionAndFailedLines()
{
    QFETCH(int, answer);
    const QString dir = m_dir->path();
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY(RawFs::WriteFile(dir + u'/' + QString::fromLatin1(name), name));
    auto w = makeWindow();
    TypeMask(*w, u"same%oext%"_s);
    FileDialogs::setNextFileNames({dir + u"/a.txt"_s, dir + u"/b.txt"_s, dir + u"/c.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    FileDialogs::setNextFileName(dir + u"/job.tsl"_s);
    Action(*w, u"btnSave"_s)->trigger();
    auto* counts = Find<QLabel>(*w, u"lblPreviewCounts"_s);
    // The question takes its number from the finished preview, so the test waits for it before
    // pressing Start Job.
    QTRY_COMPARE(counts->text(), u"3 files: 1 to rename, 2 conflicts"_s);

    ModalDriver driver;
    driver.answer(answer);
    Action(*w, u"btnGo"_s)->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.questions(),
             QStringList{u"2 files cannot be renamed as planned. Run the others?"_s});
    auto* status = Find<QStatusBar>(*w, u"sbar"_s);
    // "No" must leave no trace: no run, no line in the log and no summary.
    if (answer == mrNo) {
        QVERIFY(!w->isRunning());
        QVERIFY(w->logLines().isEmpty());
        QVERIFY(status->currentMessage().isEmpty());
        return;
    }
    waitForRun(*w);
    QCOMPARE(status->currentMessage(), u"1 renamed, 2 failed"_s);
    // Each file was written with its own name as its contents, so this shows that a.txt is the one
    // that got the name and that neither of the others has replaced it.
    QCOMPARE(RawFs::ReadAll(dir + u"/same.txt"_s), QByteArray("a.txt"));

    // Each failed line: the exact text, an icon, a colour, and its reason.
    auto* log = Find<QListView>(*w, u"lbLog"_s);
    QAbstractItemModel* model = log->model();
    const QStringList messages = Messages(*w);
    // Rows of the log's model and lines of the log match one to one, so the position in the
    // messages serves as the row number.
    const int failed = int(messages.indexOf(u"Failed to Rename: "_s + dir + u"/b.txt"_s));
    QVERIFY(failed > 0);
    const QModelIndex line = model->index(failed, 0);
    QVERIFY(!line.data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(line.data(Qt::ForegroundRole).isValid());
    const QString reason = line.data(Qt::ToolTipRole).toString();
    QVERIFY2(reason.contains(u"same.txt"_s), qPrintable(reason));
    // The first line, "Started Task", went well and carries no icon. The mark has to set failures
    // apart and not decorate all lines.
    QVERIFY(!model->index(0, 0).data(Qt::DecorationRole).isValid());
    // Chosen by the user, the line shows its reason in the status bar.
    log->setFocus();
    log->setCurrentIndex(line);
    QCOMPARE(status->currentMessage(), reason);
    // After the run the preview shows the files as they now stand.
    // a.txt is gone, b.txt would replace the new same.txt, c.txt still collides.
    QTRY_COMPARE(counts->text(), u"3 files: 0 to rename, 1 replaces an existing file, 2 conflicts"_s);
}

void TestMainWindow::runFromStartJob()
{
    const QString dir = m_dir->path();
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY(RawFs::WriteFile(dir + u'/' + QString::fromLatin1(name), name));
    auto w = makeWindow();
    TypeMask(*w, u"%ofname%_%LeadZero%%oext%"_s);
    // With the start at 7 the three files get 07, 08 and 09.
    Find<QSpinBox>(*w, u"seStartCount"_s)->setValue(7);
    FileDialogs::setNextFileNames({dir + u"/a.txt"_s, dir + u"/b.txt"_s, dir + u"/c.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    FileDialogs::setNextFileName(dir + u"/job.tsl"_s);
    Action(*w, u"btnSave"_s)->trigger();

    auto* pbar = Find<QProgressBar>(*w, u"pbar"_s);
    // Connected before the run starts, so that its end cannot be missed. The run must announce its
    // end exactly once.
    QSignalSpy finished(w.get(), &TfrmMain::runFinished);
    Action(*w, u"btnGo"_s)->trigger();
    // The checks that follow come before waitForRun lets the event loop turn, so they see the
    // window as it is during the run.
    QVERIFY(w->isRunning());
    // The commands that change the job wait for the run; Stop, Save and the rest do not.
    for (const char* name : {"btnNew", "btnOpen", "btnAddFiles", "btnAddDirectory", "btnDelete",
                             "btnClear", "btnGo", "btnUndo"})
        QVERIFY2(!Action(*w, QString::fromLatin1(name))->isEnabled(), name);
    for (const char* name : {"btnExit", "btnSave", "btnSaveAs", "btnStop", "btnAboutOrvane",
                             "btnAboutTessellon"})
        QVERIFY2(Action(*w, QString::fromLatin1(name))->isEnabled(), name);
    for (const char* name : {"memMask", "btnVariables", "lbVars", "chkOutputDir", "deOutput",
                             "btnClearOutput1", "chkOverwrite", "seStartCount"})
        QVERIFY2(!Find<QWidget>(*w, QString::fromLatin1(name))->isEnabled(), name);

    waitForRun(*w);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(Messages(*w),
             (QStringList{u"Started Task"_s, u"Building file list..."_s, u"Built file list!"_s,
                          u"Renaming: "_s + dir + u"/a.txt to: "_s + dir + u"/a_07.txt"_s,
                          u"Renaming: "_s + dir + u"/b.txt to: "_s + dir + u"/b_08.txt"_s,
                          u"Renaming: "_s + dir + u"/c.txt to: "_s + dir + u"/c_09.txt"_s,
                          u"Task complete!"_s}));
    // Every line starts with the date and time of its event.
    const QStringList lines = w->logLines();
    QVERIFY(lines.first().indexOf(u": Started Task"_s) > 0);
    // The contents are those of the old b.txt: the file was renamed, not written anew.
    QCOMPARE(RawFs::ReadAll(dir + u"/b_08.txt"_s), QByteArray("b.txt"));
    QCOMPARE(Find<QStatusBar>(*w, u"sbar"_s)->currentMessage(), u"3 renamed"_s);
    // The maximum is the number of files less one: three files give 2. The bar is full when its
    // value reaches that.
    QCOMPARE(pbar->maximum(), 2);
    // A run that went through leaves the bar full until the next one starts.
    QCOMPARE(pbar->value(), 2);
    // The newest line is the selected one.
    auto* log = Find<QListView>(*w, u"lbLog"_s);
    // The log follows the run: its last line is both the current and the selected one.
    QCOMPARE(log->currentIndex().row(), lines.size() - 1);
    QVERIFY(log->selectionModel()->isRowSelected(int(lines.size()) - 1, {}));
    QVERIFY(Action(*w, u"btnGo"_s)->isEnabled());
    QVERIFY(Mask(*w)->isEnabled());
    QVERIFY(!w->job().Modified);
    // The entries still name the old files.
    QCOMPARE(w->job().Entries.first().Path, dir + u"/a.txt"_s);
}

// A job without a task file can be run unsaved. "No" to saving does not call the run off, and the
// job stays marked as changed afterwards.
void TestMainWindow::runAsksSaveFirstAndGoesOn()
{
    auto w = makeWindow();
    TypeMask(*w, u"x"_s);
    ModalDriver driver;
    driver.answer(mrNo);
    Action(*w, u"btnGo"_s)->trigger();
    QCOMPARE(driver.questions(), QStringList{u"File has changed, save first?"_s});
    waitForRun(*w);
    QCOMPARE(Messages(*w).last(), u"Task complete!"_s);
    QVERIFY(w->job().Modified);
    auto* pbar = Find<QProgressBar>(*w, u"pbar"_s);
    // No files: the maximum of -1 shows as a bar, not a busy one, full once done.
    QVERIFY(pbar->maximum() > pbar->minimum());
    QCOMPARE(pbar->value(), pbar->maximum());
}

void TestMainWindow::stopDuringRun()
{
    const QString dir = m_dir->path();
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        QVERIFY(RawFs::WriteFile(dir + u'/' + QString::fromLatin1(name), name));
    auto w = makeWindow();
    TypeMask(*w, u"%ofname%_s%oext%"_s);
    FileDialogs::setNextFileNames({dir + u"/1.txt"_s, dir + u"/2.txt"_s, dir + u"/3.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    FileDialogs::setNextFileName(dir + u"/job.tsl"_s);
    Action(*w, u"btnSave"_s)->trigger();

    // The run waits after its first file until Stop Job has been pressed.
    QSemaphore reached;
    // The two semaphores work in opposite directions: the run releases the first when it has got
    // there, and the test releases the second to let it go on. Without them the three small files
    // could be done before the key is pressed.
    QSemaphore proceed;
    int calls = 0;
    JobRunner::setBetweenFilesHookForTesting([&] {
        // Only the first call waits, as the test lets the run go on only once.
        if (calls++ == 0) {
            reached.release();
            proceed.acquire();
        }
    });
    Action(*w, u"btnGo"_s)->trigger();
    // QTRY_VERIFY evaluates its condition once more at the end: no side effects in it.
    QTRY_VERIFY(reached.available() > 0);
    reached.acquire();
    // If a check fails before the release below, this lets the run go on. Otherwise it would hold
    // for good, and the window could not be taken down while it does. Once the release has been
    // given, the guard is switched off so that it is not given twice.
    auto release = qScopeGuard([&] { proceed.release(); });
    QTRY_COMPARE(Find<QStatusBar>(*w, u"sbar"_s)->currentMessage(),
                 u"1 of 3 files: Renaming: "_s + dir + u"/1.txt to: "_s + dir + u"/1_s.txt"_s);
    // Escape is Stop Job while the run lasts.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // Looked at while the run is still held, so the request is known to have come before the
    // second file.
    QVERIFY(w->job().StopRequested);
    proceed.release();
    release.dismiss();
    waitForRun(*w);
    const QStringList messages = Messages(*w);
    QCOMPARE(messages.filter(u"Renaming: "_s),
             QStringList{u"Renaming: "_s + dir + u"/1.txt to: "_s + dir + u"/1_s.txt"_s});
    // A stopped run still reaches its usual last line and then adds that the user stopped it, so
    // the order of the two is part of the check.
    QCOMPARE(messages.mid(messages.size() - 2),
             (QStringList{u"Task complete!"_s, u"Stopped by user!"_s}));
    QCOMPARE(Find<QStatusBar>(*w, u"sbar"_s)->currentMessage(),
             u"1 renamed, stopped after 1 of 3"_s);
    QVERIFY(RawFs::Exists(dir + u"/2.txt"_s));
    QVERIFY(RawFs::Exists(dir + u"/3.txt"_s));

    // A stop pressed between runs does not stop the next one. The preview of the
    // files as they now stand finds 1.txt gone, and Start Job asks about it.
    JobRunner::setBetweenFilesHookForTesting({});
    // Start Job asks about the conflicts in the current plan. The outdated plan does not yet know
    // that 1.txt is gone, so the test waits for the new one.
    QTRY_VERIFY(w->document()->preview()->current());
    ModalDriver driver;
    driver.answer(mrYes);
    // Pressed while nothing runs, the stop must not be remembered: starting a run has to clear the
    // request, or the next run would end at once.
    Action(*w, u"btnStop"_s)->trigger();
    Action(*w, u"btnGo"_s)->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.questions(),
             QStringList{u"1 file cannot be renamed as planned. Run the others?"_s});
    waitForRun(*w);
    QCOMPARE(Messages(*w).last(), u"Task complete!"_s);
    QVERIFY(RawFs::Exists(dir + u"/2_s.txt"_s));
    QVERIFY(RawFs::Exists(dir + u"/3_s.txt"_s));
}

void TestMainWindow::closeDuringRunStopsAndWaits()
{
    const QString dir = m_dir->path();
    for (const char* name : {"1.txt", "2.txt"})
        QVERIFY(RawFs::WriteFile(dir + u'/' + QString::fromLatin1(name), name));
    auto w = makeWindow();
    TypeMask(*w, u"%ofname%_s%oext%"_s);
    FileDialogs::setNextFileNames({dir + u"/1.txt"_s, dir + u"/2.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    ModalDriver driver;
    // For the save-first question of Start Job. A second "no" is queued later for the same
    // question on closing, since the job is still changed.
    driver.answer(mrNo);

    // The run holds after its first file until the window asks it to stop: the close
    // must ask first, then stop and wait for the file in hand.
    QSemaphore reached;
    const TfrmMain* window = w.get();
    // The hook keeps its own count, hence the mutable lambda. It waits for the stop request and
    // not for a semaphore, because the closing window waits for the run and the test cannot do
    // anything in the meantime.
    JobRunner::setBetweenFilesHookForTesting([&reached, window, calls = 0]() mutable {
        if (calls++ == 0) {
            reached.release();
            while (!window->job().StopRequested)
                std::this_thread::yield();
        }
    });
    Action(*w, u"btnGo"_s)->trigger();
    // QTRY_VERIFY evaluates its condition once more at the end: no side effects in it.
    QTRY_VERIFY(reached.available() > 0);
    reached.acquire();
    driver.answer(mrNo);
    Action(*w, u"btnExit"_s)->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.questions(), (QStringList{u"File has changed, save first?"_s,
                                              u"File has changed, save first?"_s}));
    // When the command returns the window is closed, the first file has its new name and the
    // second has not been touched.
    QVERIFY(!w->isVisible());
    QVERIFY(RawFs::Exists(dir + u"/1_s.txt"_s));
    QVERIFY(RawFs::Exists(dir + u"/2.txt"_s));
    w.reset();
    JobRunner::setBetweenFilesHookForTesting({});
}

void TestMainWindow::runErrorShowsMessage()
{
    const QString dir = m_dir->path();
    QVERIFY(RawFs::WriteFile(dir + u"/1.txt"_s, "1"));
    QVERIFY(::mkfifo(FsEncode(dir + u"/2-fifo"_s).constData(), 0600) == 0);
    QVERIFY(RawFs::WriteFile(dir + u"/3.txt"_s, "3"));
    auto w = makeWindow();
    // This mask needs the contents of every file to form its name, so the pipe in the second place
    // stops the run while the names are being worked out.
    TypeMask(*w, u"%MD5%"_s);
    // A fifo has no contents to digest: the run ends there with an error, before any
    // file has been touched.
    FileDialogs::setNextFileNames({dir + u"/1.txt"_s, dir + u"/2-fifo"_s, dir + u"/3.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    FileDialogs::setNextFileName(dir + u"/job.tsl"_s);
    Action(*w, u"btnSave"_s)->trigger();
    Action(*w, u"btnGo"_s)->trigger();
    waitForRun(*w);
    const QStringList errors = ErrorMessages::takeShownForTesting();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(u"2-fifo"_s), qPrintable(errors.first()));
    const QStringList messages = Messages(*w);
    // 1.txt stands before the pipe and could have been renamed already if names were formed one at
    // a time. No renaming at all shows that they are formed first.
    QCOMPARE(messages.filter(u"Renaming: "_s).size(), 0);
    QVERIFY(!messages.contains(u"Task complete!"_s));
    QVERIFY(RawFs::Exists(dir + u"/1.txt"_s));
    QVERIFY(RawFs::Exists(dir + u"/3.txt"_s));
    // A run that ends with an error has to give the controls back just like one that went through.
    QVERIFY(Action(*w, u"btnGo"_s)->isEnabled());
    QVERIFY(w->isVisible());
}

void TestMainWindow::unsearchableDirectoryIsAMarkedLogLine()
{
    const QString dir = m_dir->path();
    QVERIFY(RawFs::WriteFile(dir + u"/a.txt"_s, "a"));
    // A name of 5000 characters is longer than the file system takes, so the search fails for
    // whoever runs the test. A folder closed by its permissions would still be open to the
    // superuser.
    const QString tooLong = dir + u'/' + QString(5000, u'n');
    // The job is made and saved without a window, as a directory with such a name could not be
    // chosen there. The window then loads it unchanged, so Start Job has nothing to ask.
    Job job;
    job.Mask = u"%ofname%_1%oext%"_s;
    job.Entries = {MakeDirectoryEntry(tooLong, {u"*.*"_s}, false), MakeFileEntry(dir + u"/a.txt"_s)};
    SaveTaskFile(job, dir + u"/job.tsl"_s);
    auto w = makeWindow({dir + u"/job.tsl"_s});
    Action(*w, u"btnGo"_s)->trigger();
    waitForRun(*w);
    const QStringList messages = Messages(*w);
    // The warning stands between the start and the end of building the list. The run goes on after
    // it and still renames a.txt from the second entry.
    QCOMPARE(messages.mid(0, 4),
             (QStringList{u"Started Task"_s, u"Building file list..."_s,
                          u"Warning: Cannot search directory "_s + tooLong + u": "_s
                              + QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)),
                          u"Built file list!"_s}));
    QVERIFY(messages.contains(u"Task complete!"_s));
    QVERIFY(RawFs::Exists(dir + u"/a_1.txt"_s));
}

// Undo Last Run asks first, takes the run back on the worker with the usual log, and
// is there only while something can be undone; Ctrl+Z reaches it outside the edits.
void TestMainWindow::undoLastRun()
{
    QTemporaryDir state;
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    // Points the user's state folder at an empty one before the window is built. A run left there
    // by an earlier test, or by the person running the tests, could otherwise be offered for
    // undoing.
    qputenv("XDG_STATE_HOME", FsEncode(state.path()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", savedState); });
    const QString dir = m_dir->path();
    for (const char* name : {"a.txt", "b.txt"})
        QVERIFY(RawFs::WriteFile(dir + u'/' + QString::fromLatin1(name), name));
    // One "name=contents" string for each file. Comparing it at the end shows that each file has
    // its old name again, with its own contents.
    const QStringList before = RawFs::Snapshot(dir);
    auto w = makeWindow();
    QAction* undo = Action(*w, u"btnUndo"_s);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    TypeMask(*w, u"x_%ofname%%oext%"_s);
    FileDialogs::setNextFileNames({dir + u"/a.txt"_s, dir + u"/b.txt"_s});
    Action(*w, u"btnAddFiles"_s)->trigger();
    {
        // The driver lives in its own block, so it is gone before the next one is made.
        ModalDriver driver;
        driver.answer(mrNo);
        Action(*w, u"btnGo"_s)->trigger();
        waitForRun(*w);
    }
    QCOMPARE(RawFs::Snapshot(dir), (QStringList{u"x_a.txt=a.txt"_s, u"x_b.txt=b.txt"_s}));
    QVERIFY(undo->isEnabled());
    auto* status = Find<QStatusBar>(*w, u"sbar"_s);
    QCOMPARE(status->currentMessage(), u"2 renamed"_s);
    // A finished run leaves the bar full.
    auto* bar = Find<QProgressBar>(*w, u"pbar"_s);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(bar->value() > 0);

    {
        ModalDriver driver;
        // "No" must leave the files as the run made them. The question states the number of
        // renames and the folder.
        driver.answer(mrNo);
        undo->trigger();
        QCOMPARE(driver.questions(), QStringList{u"Undo the last run: 2 renames in "_s + dir + u'?'});
    }
    QVERIFY(!w->isRunning());
    QCOMPARE(RawFs::Snapshot(dir), (QStringList{u"x_a.txt=a.txt"_s, u"x_b.txt=b.txt"_s}));

    ModalDriver driver;
    driver.answer(mrYes);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // In the mask, Ctrl+Z is the edit's own.
    Mask(*w)->setFocus();
    QTest::keySequence(Mask(*w), QKeySequence::Undo);
    // The driver's answer is still unused: the mask has taken the key for itself and may have
    // undone its own text.
    QCOMPARE(driver.questions(), QStringList{});
    auto* log = Find<QListView>(*w, u"lbLog"_s);
    log->setFocus();
    QTest::keySequence(log, QKeySequence::Undo);
    // The same key from the log, which has no text to undo, reaches the command and brings up the
    // one question.
    QCOMPARE(driver.questions().size(), 1);
    waitForRun(*w);
    QCOMPARE(RawFs::Snapshot(dir), before);
    const QStringList messages = Messages(*w);
    // The undo goes backwards: b.txt was renamed last and is put back first. The slice begins at
    // "Started Undo", since the lines of the run still stand above it in the log.
    QCOMPARE(messages.mid(messages.indexOf(u"Started Undo"_s)),
             (QStringList{u"Started Undo"_s, u"Renaming: "_s + dir + u"/x_b.txt to: "_s + dir + u"/b.txt"_s,
                          u"Renaming: "_s + dir + u"/x_a.txt to: "_s + dir + u"/a.txt"_s, u"Undo complete!"_s}));
    // A run can be taken back once. With nothing left to undo, the command is switched off again.
    QVERIFY(!undo->isEnabled());
    QVERIFY(Action(*w, u"btnGo"_s)->isEnabled());
    // The undo's own summary, not the run's before it.
    QCOMPARE(status->currentMessage(), u"2 renames undone, 0 failed"_s);
    QCOMPARE(bar->value(), bar->maximum());

    // New starts without the old job's summary.
    if (w->job().Modified)
        driver.answer(mrNo);
    // Follows the optional answer above. The undo key in the mask may have changed the job, so
    // whether New asks about saving first is read from the job and not assumed.
    driver.answer(mrYes);
    Action(*w, u"btnNew"_s)->trigger();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(status->currentMessage(), QString());
}

// Supplies a main function that creates the QApplication these widgets need and runs the slots in
// the order of their declaration. The include after it brings in the meta-object code, needed here
// because the class is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
