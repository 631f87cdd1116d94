// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Installs the program's texts, and Qt's own beside them, in the first language of the
// user's that is translated (LANGUAGE, else LC_ALL, LC_MESSAGES, LANG). Nothing under
// the C locale or when English comes first: the texts are English as written. Looks in
// the installed data folder, and in a build tree beside the program's folder.
void LoadProgramTranslations(QCoreApplication& app);
