#include "FsName.h"
#include "uMain.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <cstring>

int main(int argc, char** argv)
{
    // Qt 6 scales windows to the screen's pixel density by itself.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessellon"));

    // QApplication has taken out its own options; the rest are ours. Decoded as file
    // names, so a task path that is not valid UTF-8 still names its file.
    QStringList commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine.append(FsDecode(argv[i], qsizetype(std::strlen(argv[i]))));

    TfrmMain frmMain(commandLine);
    // Restored, the window sits where it was last left, or else in the middle of the screen.
    const QScreen* screen = frmMain.screen();
    if (!frmMain.restoreRememberedGeometry() && screen)
        frmMain.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frmMain.size(),
                                                screen->availableGeometry()));
    frmMain.showMaximized();
    return app.exec();
}
