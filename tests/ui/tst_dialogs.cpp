// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryEdit.h"
#include "FileDialogs.h"
#include "Icons.h"
#include "Job.h"
#include "ModalDriver.h"
#include "RawFs.h"
#include "uAsk.h"
#include "uDLGDirectory.h"
#include "uDLGInsert.h"

#include <QCheckBox>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// How a test answers a window.
enum class Answer { Enter, KeypadEnter, Escape, CloseBox, FirstButton, SecondButton, EnterOnSecond,
                    EnterOnText };

// Sends the answers that need no particular widget; keys go to whatever KeyTarget picks in the
// window. The four answers tied to specific widgets fail the test here, so a caller that offers
// them must handle them first. QFAIL returns only from this helper, not from the caller.
void Give(QDialog* window, Answer answer)
{
    switch (answer) {
    case Answer::Enter:
        QTest::keyClick(KeyTarget(window), Qt::Key_Return);
        break;
    case Answer::KeypadEnter:
        // The keypad key has its own key code and modifier, so a dialog that handled only
        // Key_Return would miss it.
        QTest::keyClick(KeyTarget(window), Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Answer::Escape:
        QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
        break;
    case Answer::CloseBox:
        window->close(); // what the window manager's close box and Alt+F4 do
        break;
    case Answer::FirstButton:
    case Answer::SecondButton:
    case Answer::EnterOnSecond:
    case Answer::EnterOnText:
        QFAIL("answer needs the window's own buttons");
    }
}

// Looks the list up by object name among all descendants of the window. The name must exist as a
// QListWidget; a miss stops a debug build at the assert instead of crashing later in the test.
QListWidget* List(QWidget* window, const char* name)
{
    auto* list = window->findChild<QListWidget*>(QLatin1String(name));
    Q_ASSERT(list);
    return list;
}

} // namespace

// Lets both types travel through addColumn and QFETCH. The macro has to stand at global scope,
// which is why it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(JobEntry)

char* toString(const JobEntry& entry)
{
    // QCOMPARE calls this to print a mismatch, for example as
    // Directory|/photos/trip/|A;B;|[RECURSIVE]. It must return a string allocated as qstrdup does,
    // because QtTest frees it.
    const QStringList cells{entry.Kind, entry.Path, entry.Filters, entry.Options};
    return qstrdup(qPrintable(cells.join(u'|')));
}

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data is not a
// test itself: it fills the table for its namesake, which then runs once per row. A new test must
// be declared here to run at all.
class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void askAnswers_data();
    void askAnswers();
    void askWindow();
    void askLongQuestionScrolls();

    void insertAnswers_data();
    void insertAnswers();
    void insertStartsEmptyAndIgnoresDoubleClick();

    void directoryStartState();
    void directoryAddFilter_data();
    void directoryAddFilter();
    void directoryDeleteFilters_data();
    void directoryDeleteFilters();
    void directoryResults_data();
    void directoryResults();
    void directoryEditBrowse();

    void ownIcons();
    void oneIconSetWhateverTheTheme();
};

// Qt Test calls this after each test function and each data row, also after a failed one, so a
// queued directory or an open window cannot leak into the next.
void TestDialogs::cleanup()
{
    // This is not the same as an empty string, which directoryEditBrowse uses for a cancelled
    // picker.
    SetNextChosenDirectory(std::nullopt);
    // Retries while events are processed, since a window with WA_DeleteOnClose is destroyed by a
    // deferred delete and may still exist when its test returns.
    QTRY_VERIFY(LeftoverWindows().isEmpty());
}

// Pins down which result each way out of the box gives. Escape counts as No (mrNo), while the
// close box gives mrCancel, and callers may tell the two apart. The rows with an empty question
// repeat this without any text.
void TestDialogs::askAnswers_data()
{
    // The names and types here must match the QFETCH calls in askAnswers, and each row streams its
    // values in this column order.
    QTest::addColumn<QString>("question");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("expected");

    const QString q = u"Are you sure?"_s;
    QTest::newRow("enter on a fresh box") << q << Answer::Enter << mrYes;
    QTest::newRow("keypad enter") << q << Answer::KeypadEnter << mrYes;
    QTest::newRow("enter with the text area focused") << q << Answer::EnterOnText << mrYes;
    QTest::newRow("enter with No focused") << q << Answer::EnterOnSecond << mrNo;
    QTest::newRow("escape") << q << Answer::Escape << mrNo;
    QTest::newRow("close box") << q << Answer::CloseBox << mrCancel;
    QTest::newRow("Yes button") << q << Answer::FirstButton << mrYes;
    QTest::newRow("No button") << q << Answer::SecondButton << mrNo;
    QTest::newRow("empty question, enter") << QString() << Answer::Enter << mrYes;
    QTest::newRow("empty question, escape") << QString() << Answer::Escape << mrNo;
    QTest::newRow("empty question, close box") << QString() << Answer::CloseBox << mrCancel;
}

void TestDialogs::askAnswers()
{
    QFETCH(QString, question);
    QFETCH(Answer, answer);
    QFETCH(int, expected);

    // Starts as a text that no row uses, so the last comparison also fails if the handler never
    // ran, even for the rows with an empty question.
    QString shown = u"not shown"_s;
    ModalDriver answers;
    // Queued before AskQuestion is called, because that call blocks until the box is answered and
    // the handler has to run inside it.
    answers.then<TfrmAsk>([&](TfrmAsk* box) {
        shown = box->findChild<QTextEdit*>(u"Memo1"_s)->toPlainText();
        auto* yes = box->findChild<QPushButton*>(u"BitBtn1"_s);
        auto* no = box->findChild<QPushButton*>(u"BitBtn2"_s);
        switch (answer) {
        case Answer::FirstButton:
            QTest::mouseClick(yes, Qt::LeftButton);
            break;
        case Answer::SecondButton:
            QTest::mouseClick(no, Qt::LeftButton);
            break;
        case Answer::EnterOnSecond:
            // Focus moves first, so that Return presses the focused No instead of the default Yes
            // and the row expects mrNo.
            no->setFocus();
            QTest::keyClick(no, Qt::Key_Return);
            break;
        case Answer::EnterOnText: {
            auto* memo = box->findChild<QTextEdit*>(u"Memo1"_s);
            // The text area is read-only, so Return must not be swallowed as typing there but
            // still reach the default button, giving mrYes.
            memo->setFocus();
            QTest::keyClick(memo, Qt::Key_Return);
            break;
        }
        // Enter, KeypadEnter, Escape and CloseBox end up here; these are exactly the answers Give
        // can deliver.
        default:
            Give(box, answer);
        }
    });
    QCOMPARE(AskQuestion(question), expected);
    QVERIFY(answers.done());
    QCOMPARE(shown, question); // the placeholder never shows
}

// Checks the state a box has straight from its constructor; it is never shown here, so nothing may
// depend on a show event.
void TestDialogs::askWindow()
{
    TfrmAsk box;
    QCOMPARE(box.windowTitle(), u"Question"_s);
    // The placeholder a new box holds until SetQuestion replaces it; askAnswers checks that users
    // do not get to see it.
    QCOMPARE(box.Question(), u"Question Here?\n\n"_s);
    QCOMPARE(box.size(), QSize(457, 122));
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(box.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
    // Integer centres are rounded, as with the odd width of 457, so a pixel of difference in each
    // direction is allowed.
    QVERIFY((box.geometry().center() - box.screen()->availableGeometry().center()).manhattanLength() <= 2);
    // QIcon has no comparison operator, so both icons are drawn at 32 pixels and compared as
    // images.
    QCOMPARE(box.windowIcon().pixmap(32).toImage(), ApplicationIcon().pixmap(32).toImage());

    auto* yes = box.findChild<QPushButton*>(u"BitBtn1"_s);
    auto* no = box.findChild<QPushButton*>(u"BitBtn2"_s);
    QVERIFY(yes->isDefault());
    QVERIFY(!no->isDefault());
    QVERIFY(box.findChild<QTextEdit*>(u"Memo1"_s)->isReadOnly());

    box.SetQuestion(u"First line\nSecond line"_s);
    // The line break must start a second text block, so two lines give a count of 2.
    QCOMPARE(box.findChild<QTextEdit*>(u"Memo1"_s)->document()->blockCount(), 2);
}

// A question too long for the box must scroll inside the text area, leaving the window and the
// buttons where they were.
void TestDialogs::askLongQuestionScrolls()
{
    TfrmAsk box;
    box.SetQuestion(u"Short?"_s);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* memo = box.findChild<QTextEdit*>(u"Memo1"_s);
    auto* yes = box.findChild<QPushButton*>(u"BitBtn1"_s);
    auto* no = box.findChild<QPushButton*>(u"BitBtn2"_s);
    // Taken after the window is exposed, when the layout has settled; these positions are the
    // reference for the checks after the long text is set.
    const QRect yesBefore = yes->geometry();
    const QRect noBefore = no->geometry();
    QVERIFY(!memo->verticalScrollBar()->isVisible());
    // Both buttons sit at the ends of the strip.
    QVERIFY(yesBefore.left() < 10);
    // With a box 457 wide, the right edge of No must lie beyond 447, that is within ten pixels of
    // the border.
    QVERIFY(noBefore.right() > box.width() - 10);

    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines.append(u"Line %1 of a question that does not fit"_s.arg(i));
    box.SetQuestion(lines.join(u'\n'));
    // The text is laid out again through the event loop, so the scroll bar may appear only a
    // moment later.
    QTRY_VERIFY(memo->verticalScrollBar()->isVisible());
    QCOMPARE(yes->geometry(), yesBefore);
    QCOMPARE(no->geometry(), noBefore);
    QCOMPARE(box.size(), QSize(457, 122));
}

// The chosen column is the text still selected after the dialog has closed, whatever closed it.
// Rows count from 0, so 4 is the fifth item of the list in insertAnswers, the LeadZero one, and 12
// is the last, SHA1.
void TestDialogs::insertAnswers_data()
{
    QTest::addColumn<int>("select"); // row to select, -1 for none
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("OK with a selection") << 4 << u"ok"_s << int(QDialog::Accepted)
                                         << u"%LeadZero% - File count + Leading zero <10"_s;
    QTest::newRow("Enter with a selection") << 12 << u"enter"_s << int(QDialog::Accepted)
                                            << u"%SHA1% - SHA1 of File"_s;
    // OK is accepted without a selection, so a caller must cope with an empty selection even after
    // Accepted.
    QTest::newRow("OK without a selection") << -1 << u"ok"_s << int(QDialog::Accepted) << QString();
    // Cancelling does not clear the selection. A caller must therefore look at the result of exec,
    // not at the selection, to learn whether to insert anything.
    QTest::newRow("Cancel") << 2 << u"cancel"_s << int(QDialog::Rejected) << u"%width% - Image Width"_s;
    QTest::newRow("Escape") << 2 << u"escape"_s << int(QDialog::Rejected) << u"%width% - Image Width"_s;
    QTest::newRow("close box") << 2 << u"close"_s << int(QDialog::Rejected) << u"%width% - Image Width"_s;
}

void TestDialogs::insertAnswers()
{
    QFETCH(int, select);
    QFETCH(QString, how);
    QFETCH(int, expected);
    QFETCH(QString, chosen);

    const QStringList items = {
        u"%ofname% - Original Filename Body"_s, u"%oext% - Original File Extension"_s,
        u"%width% - Image Width"_s, u"%height% - Image Height"_s,
        u"%LeadZero% - File count + Leading zero <10"_s,
        u"%Lead100% - File count - Leading Zero's <100"_s, u"%Size% - File size in bytes"_s,
        u"%SizeKB% - File size in KBytes"_s, u"%SizeMB% - File size in MBytes"_s,
        u"%CRC32% - CRC 32 of File"_s, u"%Stamp% - A Time Stamp, set on run"_s,
        u"%MD5% - MD5 of File"_s, u"%SHA1% - SHA1 of File"_s};

    // Follows the order a caller uses: fill the list, run exec, then read the selection from the
    // dialog, which outlives its own closing because it is on the stack.
    TfrmDLGInsert dialog;
    QCOMPARE(dialog.windowTitle(), u"Insert Variable"_s);
    QCOMPARE(dialog.size(), QSize(320, 240));
    dialog.lbVars()->addItems(items);

    ModalDriver answers;
    answers.then<TfrmDLGInsert>([&](TfrmDLGInsert* window) {
        if (select >= 0)
            window->lbVars()->item(select)->setSelected(true);
        // Buttons are fetched by their standard role, so the test does not depend on captions or
        // on the platform's button order.
        auto* buttons = window->findChild<QDialogButtonBox*>(u"ButtonPanel1"_s);
        if (how == u"ok")
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else if (how == u"cancel")
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else if (how == u"enter")
            Give(window, Answer::Enter);
        else if (how == u"escape")
            Give(window, Answer::Escape);
        else
            Give(window, Answer::CloseBox);
    });
    QCOMPARE(dialog.exec(), expected);
    QVERIFY(answers.done());

    // What the caller reads: the list as given, and the one selected item, if any.
    QCOMPARE(dialog.lbVars()->count(), items.size());
    const QList<QListWidgetItem*> selected = dialog.lbVars()->selectedItems();
    QCOMPARE(selected.isEmpty() ? QString() : selected.constFirst()->text(), chosen);
    QVERIFY(selected.size() <= 1);
}

void TestDialogs::insertStartsEmptyAndIgnoresDoubleClick()
{
    // On the heap because deleting the owner at the end also deletes the dialog as its child; the
    // dialog must not be deleted separately.
    auto* owner = new QWidget;
    owner->resize(800, 600);
    auto* dialog = new TfrmDLGInsert(owner);
    QCOMPARE(dialog->lbVars()->count(), 0);
    QCOMPARE(dialog->lbVars()->selectionMode(), QAbstractItemView::SingleSelection);

    dialog->lbVars()->addItems({u"%oext% - Original File Extension"_s, u"%Size% - File size in bytes"_s});
    // Filling the list must not preselect an item, or OK without a choice would insert one.
    QVERIFY(dialog->lbVars()->selectedItems().isEmpty());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Item rectangles are in viewport coordinates and need a finished layout, hence the wait above
    // and the click on the viewport rather than on the list.
    const QRect second = dialog->lbVars()->visualItemRect(dialog->lbVars()->item(1));
    QTest::mouseDClick(dialog->lbVars()->viewport(), Qt::LeftButton, {}, second.center());
    QVERIFY(dialog->isVisible());
    // 0 is both the initial result and Rejected, so this alone does not show that the dialog is
    // still open; the visibility check before it does.
    QCOMPARE(dialog->result(), 0);
    delete owner; // takes the dialog with it
}

void TestDialogs::directoryStartState()
{
    TfrmDLGDirectory dialog;
    QCOMPARE(dialog.windowTitle(), u"Add Directory"_s);
    QCOMPARE(dialog.size(), QSize(361, 233));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.DirectoryText(), QString());
    QVERIFY(dialog.Recursive());
    QCOMPARE(dialog.Filters(), QStringList());
    auto* filter = dialog.findChild<QLineEdit*>(u"txtFilter"_s);
    QCOMPARE(filter->text(), QString());
    QCOMPARE(filter->placeholderText(), u"i.e. *.jpg or *.*"_s);
    QCOMPARE(dialog.findChild<QCheckBox*>(u"chkRecursive"_s)->text(), u"Include Sub-Directories ? "_s);
    QCOMPARE(List(&dialog, "lbFilters")->selectionMode(), QAbstractItemView::ExtendedSelection);
    auto* toolbar = dialog.findChild<QToolBar*>(u"tbFilter"_s);
    QVERIFY(toolbar);
    for (const char* name : {"btnAdd", "btnDelete"}) {
        auto* button = toolbar->findChild<QToolButton*>(QLatin1String(name));
        // The null test comes first so that a missing button fails with its name instead of being
        // dereferenced.
        QVERIFY2(button && !button->icon().isNull(), name);
    }

    // The dialog comes up centred on its owner.
    QWidget owner;
    owner.setGeometry(100, 100, 900, 700);
    owner.show();
    auto* owned = new TfrmDLGDirectory(&owner);
    // On the heap with this flag, the dialog is deleted after close() at the end; if an earlier
    // check returns, the owner deletes it as its child.
    owned->setAttribute(Qt::WA_DeleteOnClose);
    owned->show();
    QVERIFY(QTest::qWaitForWindowExposed(owned));
    // The distance adds the horizontal and vertical offsets; the slack leaves room for window
    // frames and placement by the window manager.
    QVERIFY((owned->geometry().center() - owner.geometry().center()).manhattanLength() < 40);
    owned->close();
}

// Each row is a small script of steps that directoryAddFilter plays in order. Besides the steps
// named below there is "enter", which presses Return in the edit.
void TestDialogs::directoryAddFilter_data()
{
    QTest::addColumn<QStringList>("steps"); // "type:TEXT", "add" (toolbar), "embedded"
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one filter") << QStringList{u"type:*.jpg"_s, u"add"_s} << QStringList{u"*.jpg"_s};
    QTest::newRow("empty edit adds nothing") << QStringList{u"add"_s, u"embedded"_s} << QStringList{};
    // Only a truly empty edit is refused; blanks are a filter like any other and are kept exactly
    // as typed.
    QTest::newRow("blanks count") << QStringList{u"type:   "_s, u"add"_s} << QStringList{u"   "_s};
    QTest::newRow("not trimmed") << QStringList{u"type: *.png "_s, u"embedded"_s}
                                 << QStringList{u" *.png "_s};
    QTest::newRow("twice adds twice, edit keeps its text")
        << QStringList{u"type:*.jpg"_s, u"add"_s, u"add"_s} << QStringList{u"*.jpg"_s, u"*.jpg"_s};
    QTest::newRow("both buttons, in order")
        << QStringList{u"type:*.jpg"_s, u"add"_s, u"type:*.png"_s, u"embedded"_s, u"type:*.*"_s, u"add"_s}
        << QStringList{u"*.jpg"_s, u"*.png"_s, u"*.*"_s};
    QTest::newRow("Enter in the edit adds")
        << QStringList{u"type:*.jpg"_s, u"enter"_s, u"type:*.png"_s, u"enter"_s} << QStringList{u"*.jpg"_s, u"*.png"_s};
    QTest::newRow("text left in the edit does not count")
        << QStringList{u"type:*.jpg"_s, u"add"_s, u"type:*.gif"_s} << QStringList{u"*.jpg"_s};
}

void TestDialogs::directoryAddFilter()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    TfrmDLGDirectory dialog;
    auto* edit = dialog.findChild<QLineEdit*>(u"txtFilter"_s);
    auto* add = dialog.findChild<QToolButton*>(u"btnAdd"_s);
    // The button inside the edit is a QAction, not a widget of its own, so it is triggered rather
    // than clicked.
    auto* embedded = edit->findChild<QAction*>(u"txtFilterButton"_s);
    QVERIFY(embedded);
    for (const QString& step : steps) {
        if (step.startsWith(u"type:")) {
            edit->clear();
            // Cuts off the five characters of "type:" and keeps the rest untouched, so "type:
            // *.png " types " *.png " with both blanks.
            QTest::keyClicks(edit, step.mid(5));
        } else if (step == u"add") {
            const QString before = edit->text();
            QTest::mouseClick(add, Qt::LeftButton);
            // Adding must leave the edit's text alone, which is why two "add" steps in a row give
            // the same filter twice.
            QCOMPARE(edit->text(), before);
        } else if (step == u"enter") {
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            // Takes any step not matched above, so a new kind of step needs its own branch before
            // this one.
            embedded->trigger();
        }
    }
    QCOMPARE(dialog.Filters(), expected);
    // Accepting would have set the result to 1.
    QCOMPARE(dialog.result(), 0); // Enter did not close it
}

// Only No keeps the filters; closing the box with mrCancel deletes just as Yes does.
void TestDialogs::directoryDeleteFilters_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");

    const QStringList all{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    // Rows 0, 2 and 4 are a, c and e, leaving b and d. Removing by stored row numbers from the
    // front would shift the later ones and leave b, c and e, which this row would catch.
    QTest::newRow("Yes deletes the selected ones") << QList<int>{0, 2, 4} << mrYes
                                                   << QStringList{u"b"_s, u"d"_s};
    QTest::newRow("No keeps all") << QList<int>{0, 2, 4} << mrNo << all;
    QTest::newRow("closed box goes on like Yes") << QList<int>{1, 2} << mrCancel
                                                 << QStringList{u"a"_s, u"d"_s, u"e"_s};
    QTest::newRow("nothing selected still asks") << QList<int>{} << mrYes << all;
    QTest::newRow("all selected") << QList<int>{0, 1, 2, 3, 4} << mrYes << QStringList{};
}

void TestDialogs::directoryDeleteFilters()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, expected);

    TfrmDLGDirectory dialog;
    auto* edit = dialog.findChild<QLineEdit*>(u"txtFilter"_s);
    for (const QString& filter : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}) {
        edit->setText(filter);
        // Calls the handler directly, since the ways to add a filter are tested in
        // directoryAddFilter and only the filled list matters here.
        dialog.txtFilterButtonClick();
    }
    QListWidget* list = List(&dialog, "lbFilters");
    // Several rows can be selected together because the list uses ExtendedSelection, which
    // directoryStartState checks.
    for (int row : selected)
        list->item(row)->setSelected(true);

    QString asked;
    ModalDriver answers;
    // Must be queued before the click on btnDelete, which returns only after the question has been
    // answered.
    answers.then<TfrmAsk>([&](TfrmAsk* box) {
        asked = box->Question();
        if (answer == mrYes)
            QTest::mouseClick(box->findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
        else if (answer == mrNo)
            QTest::mouseClick(box->findChild<QPushButton*>(u"BitBtn2"_s), Qt::LeftButton);
        else
            box->close();
    });
    QTest::mouseClick(dialog.findChild<QToolButton*>(u"btnDelete"_s), Qt::LeftButton);
    QVERIFY(answers.done());
    QCOMPARE(asked, u"Are you sure?"_s);
    QCOMPARE(dialog.Filters(), expected);
}

// The entry column matters only for accepted rows; the rejected ones carry an empty JobEntry that
// is not compared.
void TestDialogs::directoryResults_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::addColumn<JobEntry>("entry"); // what the caller makes of an OK

    // The path gains a closing slash, each filter is followed by a semicolon, also the last, and
    // the ticked box becomes the [RECURSIVE] option.
    QTest::newRow("OK, two filters, recursive")
        << u"/photos/trip"_s << QStringList{u"A"_s, u"B"_s} << true << u"ok"_s << int(QDialog::Accepted)
        << JobEntry{u"Directory"_s, u"/photos/trip/"_s, u"A;B;"_s, u"[RECURSIVE]"_s};
    // A path that already ends in a slash does not get a second one.
    QTest::newRow("OK, no filters, not recursive")
        << u"/photos/"_s << QStringList{} << false << u"ok"_s << int(QDialog::Accepted)
        << JobEntry{u"Directory"_s, u"/photos/"_s, QString(), QString()};
    // An empty path must not gain a slash, as that would turn it into the root directory.
    QTest::newRow("OK, empty directory stays empty")
        << QString() << QStringList{u"*.jpg"_s} << true << u"ok"_s << int(QDialog::Accepted)
        << JobEntry{u"Directory"_s, QString(), u"*.jpg;"_s, u"[RECURSIVE]"_s};
    QTest::newRow("Cancel") << u"/photos"_s << QStringList{u"A"_s} << true << u"cancel"_s
                            << int(QDialog::Rejected) << JobEntry{};
    QTest::newRow("Escape") << u"/photos"_s << QStringList{u"A"_s} << true << u"escape"_s
                            << int(QDialog::Rejected) << JobEntry{};
    QTest::newRow("close box") << u"/photos"_s << QStringList{u"A"_s} << true << u"close"_s
                               << int(QDialog::Rejected) << JobEntry{};
}

void TestDialogs::directoryResults()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, filters);
    QFETCH(bool, recursive);
    QFETCH(QString, how);
    QFETCH(int, expected);
    QFETCH(JobEntry, entry);

    TfrmDLGDirectory dialog;
    ModalDriver answers;
    answers.then<TfrmDLGDirectory>([&](TfrmDLGDirectory* window) {
        auto* directoryEdit = window->findChild<DirectoryEdit*>(u"deDirectory"_s);
        // Typing appends to what is there, so this relies on the directory starting empty.
        QTest::keyClicks(directoryEdit->lineEdit(), directory);
        auto* edit = window->findChild<QLineEdit*>(u"txtFilter"_s);
        for (const QString& filter : filters) {
            edit->setText(filter);
            QTest::mouseClick(window->findChild<QToolButton*>(u"btnAdd"_s), Qt::LeftButton);
        }
        // The box starts ticked, so one click is needed only for the rows that want it off.
        if (!recursive)
            QTest::mouseClick(window->findChild<QCheckBox*>(u"chkRecursive"_s), Qt::LeftButton);
        auto* buttons = window->findChild<QDialogButtonBox*>(u"ButtonPanel1"_s);
        if (how == u"ok")
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else if (how == u"cancel")
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else if (how == u"escape")
            Give(window, Answer::Escape);
        else
            Give(window, Answer::CloseBox);
    });
    QCOMPARE(dialog.exec(), expected);
    QVERIFY(answers.done());
    // The fields must hold what was entered after a rejection too, so these checks run for all
    // rows; only the job entry is limited to OK.
    QCOMPARE(dialog.DirectoryText(), directory);
    QCOMPARE(dialog.Filters(), filters);
    QCOMPARE(dialog.Recursive(), recursive);
    if (expected == QDialog::Accepted)
        QCOMPARE(MakeDirectoryEntry(dialog.DirectoryText(), dialog.Filters(), dialog.Recursive()), entry);
}

// The directory to be chosen is set before each click, so the browse button gets its answer
// without a user. The signal must fire once per real change of the text and not otherwise.
void TestDialogs::directoryEditBrowse()
{
    DirectoryEdit edit;
    edit.setDialogTitle(u"Select Output Directory"_s);
    // Attached before the first change; its count runs on through the whole test.
    QSignalSpy changed(&edit, &DirectoryEdit::textChanged);

    SetNextChosenDirectory(u"/srv/pictures"_s);
    QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
    QCOMPARE(edit.text(), u"/srv/pictures"_s);
    QCOMPARE(changed.count(), 1);

    // A cancelled picker leaves the text as it was.
    SetNextChosenDirectory(QString());
    QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
    QCOMPARE(edit.text(), u"/srv/pictures"_s);

    // Picking the same directory again is no change.
    SetNextChosenDirectory(u"/srv/pictures"_s);
    QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);

    // Clearing the text is a change and raises the count to 2; clearing it again is not.
    edit.setText(QString());
    QCOMPARE(changed.count(), 2);
    edit.setText(QString());
    QCOMPARE(changed.count(), 2);
}

void TestDialogs::ownIcons()
{
    // Every icon has its own picture, at the size its image list wants, whatever the theme.
    for (const IconName* name : Icons::All) {
        const QString resource = QString::fromUtf16(name->resource);
        const QImage image(TessellonIcon(QString(), resource).pixmap(64).toImage());
        QVERIFY2(!image.isNull(), qPrintable(resource));
        // The expected size follows from the resource path: a /22/ folder means 22 pixels,
        // anything else 32.
        const int size = resource.contains(u"/22/") ? 22 : 32;
        // The file is loaded directly, because a pixmap taken from an icon may have been scaled
        // and would not show the stored size.
        QCOMPARE(QImage(resource).size(), QSize(size, size));
        QVERIFY2(!TessellonIcon(*name).isNull(), qPrintable(resource));
    }
    const QIcon application = ApplicationIcon();
    // QIcon does not enlarge stored pixmaps beyond their size, so an exact match at 256 shows that
    // a picture that large is available.
    for (int size : {16, 32, 48, 256})
        QCOMPARE(application.pixmap(size).size(), QSize(size, size));
}

void TestDialogs::oneIconSetWhateverTheTheme()
{
    // A theme that has an icon for some of our buttons (a star for About, as themes
    // draw help-about) must not get into the tool bar beside our own pictures.
    QTemporaryDir themes;
    // The folder must match the Directories entry of the index file written next, or Qt will not
    // find the pictures.
    QVERIFY(QDir().mkpath(themes.filePath(u"mixed/32x32/actions"_s)));
    QVERIFY(RawFs::WriteFile(themes.filePath(u"mixed/index.theme"_s),
                             "[Icon Theme]\nName=mixed\nDirectories=32x32/actions\n\n"
                             "[32x32/actions]\nSize=32\nType=Fixed\n"));
    QImage star(32, 32, QImage::Format_ARGB32);
    // A plain yellow square, easily told apart from our own pictures if one of them were replaced.
    star.fill(Qt::yellow);
    for (const char* name : {"help-about", "document-new", "media-playback-start"})
        QVERIFY(star.save(themes.filePath(u"mixed/32x32/actions/"_s + QLatin1StringView(name) + u".png"_s)));
    // Search paths and theme name are global to the application, so they are saved before being
    // changed. The guard puts them back even when a failed check returns early; without it later
    // tests would run with this theme.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    });
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(u"mixed"_s);
    // Proves that the theme is really in use; otherwise the loop below would pass without testing
    // anything.
    QVERIFY(QIcon::hasThemeIcon(u"help-about"_s));

    for (const IconName* name : Icons::All) {
        const QString resource = QString::fromUtf16(name->resource);
        // Both images are brought to the same pixel format, and the icon is asked for at the
        // picture's own size, so that neither format nor scaling can cause a difference.
        const QImage own = QImage(resource).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage shown = TessellonIcon(*name).pixmap(own.size()).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(shown == own, qPrintable(resource));
    }
}

// Supplies main() with an application object and runs the slots of TestDialogs. The moc file is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
