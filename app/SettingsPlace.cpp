// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where Qt put the file while no organisation name was set.
const QString OldFolder = u"Unknown Organization"_s;

} // namespace

void UseOwnSettingsPlace()
{
    QCoreApplication::setOrganizationName(u"tessellon"_s);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString old = configHome + u'/' + OldFolder + u'/'
                        + QCoreApplication::applicationName() + u".conf"_s;
    const QString now = QSettings().fileName();
    // A file at the new place is newer than anything left at the old one.
    if (!QFileInfo::exists(old) || QFileInfo::exists(now))
        return;
    QDir().mkpath(QFileInfo(now).path());
    if (QFile::rename(old, now))
        QDir(configHome).rmdir(OldFolder);
}
