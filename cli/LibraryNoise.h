#pragma once

// Keeps what libraries print on their own off the driver's standard error: libpng
// reports a damaged picture there ("libpng error: Not a PNG file") although such a
// picture simply has no size, and Qt's image plug-ins warn through Qt's messages. The
// driver's own lines, Qt's critical messages and sanitizer reports still get through.
// Call once at start-up, before any thread is started.
void KeepLibraryNoiseOffStandardError();
