// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"

#include <QString>

// On a terminal, what could move the cursor or end a line is shown as an escape, as
// ls does: "\n", "\t", "\r", "\\" and "\ooo" (octal) for other control characters
// and for bytes that are not part of valid UTF-8; a name cannot forge a log line.
QString TerminalText(const QString& text);

// Off a terminal (a saved log, a pipe) the same escapes, so that a log keeps one line
// per file, but bytes that are not part of valid UTF-8 stay as they are: the log names
// files by their bytes.
QString LogText(const QString& text);

// A JSON string: escapes where JSON needs them, and each byte of a name that is not
// part of valid UTF-8 (the lone surrogate U+DC80 + byte) as \udcXX.
QString JsonString(const QString& text);

// One file of a plan as a line of JSON: source, destination, counter, status
// ("ready", "unchanged", "replaces" or "conflict"), reason and reason_kind (its
// ReasonKindName, empty with no reason).
QString PlanJsonLine(const PlannedFile& file);
