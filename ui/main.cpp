#include "FsName.h"
#include "OpenFileLimit.h"
#include "uMain.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

int Main(int argc, char** argv)
{
    RaiseOpenFileLimit();
    // Qt 6 scales windows to the screen's pixel density by itself.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessellon"));

    // QApplication has taken out its own options; the rest are ours. Decoded as file
    // names, so a task path that is not valid UTF-8 still names its file.
    QStringList commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine.append(FsDecode(argv[i], qsizetype(std::strlen(argv[i]))));

    TfrmMain frmMain(commandLine);
    // Restored, the window sits in the middle of the screen.
    if (const QScreen* screen = frmMain.screen())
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
