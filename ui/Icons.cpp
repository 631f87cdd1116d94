// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"

#include <mutex>

using namespace Qt::Literals::StringLiterals;

// The resources live in a static library: nothing would pull them into the program
// unless something calls their initialiser. Outside any namespace, as the macro needs.
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

void EnsureIconResources()
{
    static std::once_flag once;
    std::call_once(once, InitIconResources);
}

} // namespace

QIcon TessellonIcon(const QString& themeName, const QString& fallbackResource)
{
    EnsureIconResources();
    const QIcon fallback(fallbackResource);
    if (themeName.isEmpty())
        return fallback;
    return QIcon::fromTheme(themeName, fallback);
}

QIcon TessellonIcon(const IconName& name)
{
    EnsureIconResources();
    return QIcon(QString::fromUtf16(name.resource));
}

QIcon ApplicationIcon()
{
    EnsureIconResources();
    QIcon own;
    for (int size : {16, 32, 48, 256})
        own.addFile(u":/icons/app/tessellon-%1.png"_s.arg(size), QSize(size, size));
    return QIcon::fromTheme(u"org.orvane.Tessellon"_s, own);
}
