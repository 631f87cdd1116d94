// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text of tessellon-run --help-variables: every mask variable with what it gives.
QString MaskVariablesHelp();
