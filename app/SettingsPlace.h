// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gives the program's settings a folder of its own, ~/.config/tessellon/, and moves
// the file that earlier versions left under "Unknown Organization" there, once: what
// it held (window layout, recent task files, dialog folders) is read from the new
// place from then on. Call after the application's name is set.
void UseOwnSettingsPlace();
