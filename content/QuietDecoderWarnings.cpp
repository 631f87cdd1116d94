// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuietDecoderWarnings.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace {

thread_local int quietDepth = 0;
std::atomic<QtMessageHandler> previousHandler{nullptr};

void FilteringHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (quietDepth > 0 && type != QtCriticalMsg && type != QtFatalMsg)
        return;
    // Qt hands back its default handler when none was installed, never null.
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
}

// Installed once, on first use, in front of whatever handler is there then.
void InstallFilteringHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { previousHandler.store(qInstallMessageHandler(FilteringHandler)); });
}

} // namespace

QuietDecoderWarnings::QuietDecoderWarnings()
{
    InstallFilteringHandler();
    ++quietDepth;
}

QuietDecoderWarnings::~QuietDecoderWarnings()
{
    --quietDepth;
}
