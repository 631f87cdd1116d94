// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// As gettext decides: LANGUAGE counts only when the messages' locale is not C, so that
// "LC_ALL=C" in a script gives the English texts whatever LANGUAGE says.
bool MessagesInC()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value == "C" || value == "POSIX" || value.startsWith("C.") || value.startsWith("POSIX.");
    }
    return true;
}

} // namespace

void LoadProgramTranslations(QCoreApplication& app)
{
    if (MessagesInC())
        return;
    const QString here = QCoreApplication::applicationDirPath();
    const QStringList folders{here + u"/../share/tessellon/translations"_s, here + u"/../translations"_s};
    for (const QString& language : QLocale::system().uiLanguages()) {
        const QLocale locale(language);
        // A user who puts English before a translated language reads the texts as written.
        if (locale.language() == QLocale::English || locale.language() == QLocale::C)
            return;
        auto own = std::make_unique<QTranslator>(&app);
        for (const QString& folder : folders) {
            if (own->load(locale, u"tessellon"_s, u"_"_s, folder))
                break;
        }
        if (own->isEmpty())
            continue;
        // Qt's standard buttons, dialogs and command-line headings in the same language,
        // not in one that the program's own texts do not speak.
        auto qt = std::make_unique<QTranslator>(&app);
        if (qt->load(locale, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt.release());
        QCoreApplication::installTranslator(own.release());
        return;
    }
}
