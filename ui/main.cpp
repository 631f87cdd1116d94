// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"
#include "LocalFiles.h"
#include "ProgramTranslations.h"
#include "SettingsPlace.h"
#include "uMain.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <cstring>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const HelpText = QT_TRANSLATE_NOOP("Tessellon", R"(Usage: tessellon [TASK.tsl [go]]
       tessellon --add PATH...
       tessellon -h | --help | -v | --version

Opens the Tessellon window, a batch renamer: a job of files and directories,
a name mask of text and variables such as %ofname%, %oext%, %width%, %height%,
%LeadZero% and %CRC32%, a start count, an optional output directory and an
overwrite switch. A run renames every file in place or copies it under its new
name into the output directory, with a time-stamped log.

  TASK.tsl      a task file saved by Tessellon, opened at start
  go            any second argument starts the job at once
  --add PATH... a new job with these entries: files as File entries, folders
                as Directory entries searched for every file with their
                subdirectories (the file manager's "Rename with Tessellon")
  -h, --help    print this help and exit
  -v, --version print the version and exit

The mask variables and what each gives are listed by
"tessellon-run --help-variables" and in tessellon(1). Jobs run without a
window with tessellon-run(1).
)");

// Answered before the window's application object exists: that needs a display, and
// help must work without one. Only as the first argument, where a task file stands.
bool PrintsAndExits(int argc, char** argv)
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        // A core application finds the translations as the window does, without a display.
        QCoreApplication core(argc, argv);
        LoadProgramTranslations(core);
        std::fputs(QCoreApplication::translate("Tessellon", HelpText).toUtf8().constData(), stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0) {
        std::fputs("tessellon " TESSELLON_VERSION "\n", stdout);
        return true;
    }
    return false;
}

int Main(int argc, char** argv)
{
    if (PrintsAndExits(argc, argv))
        return std::fflush(stdout) == 0 ? 0 : 1;

    RaiseProcessFileLimit();
    // Qt 6 scales windows to the screen's pixel density by itself.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessellon"));
    UseOwnSettingsPlace();
    LoadProgramTranslations(app);
    // Wayland matches the window to its launcher, and so to its icon, by this name.
    QApplication::setDesktopFileName(QStringLiteral("org.orvane.Tessellon"));
    // Message boxes and file dialogs take theirs from here.
    QApplication::setWindowIcon(ApplicationIcon());

    // QApplication has taken out its own options; the rest are ours. Decoded as file
    // names, so a task path that is not valid UTF-8 still names its file.
    QStringList commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine.append(PathOfArgument(argv[i]));

    TfrmMain frmMain(commandLine);
    // Restored, the window sits where it was last left, or else in the middle of the screen.
    const QScreen* screen = frmMain.screen();
    if (!frmMain.restoreRememberedGeometry() && screen)
        frmMain.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frmMain.size(),
                                                screen->availableGeometry()));
    frmMain.showMaximized();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("tessellon: out of memory\n", stderr);
        return 1;
    }
}
