// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps what libraries print on their own off the driver's standard error: libpng's
// default error handler reports a damaged picture there ("libpng error: Not a PNG
// file") through the C library's stream, past Qt's message handler, although such a
// picture simply has no size. The driver's own lines and sanitizer reports still get
// through. Call once at start-up, before any thread is started.
void KeepLibraryNoiseOffStandardError();
