// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

// tessellon-run's own texts: its help and messages, in one context of the translations.
// The log lines and reasons are the job's (context "Job"); the JSON's fields and the
// exit codes are for scripts and stay as they are.
class TessellonRun
{
    Q_DECLARE_TR_FUNCTIONS(TessellonRun)
};
