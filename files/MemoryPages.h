// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Readies the pages of a large array that is about to be written whole: in huge pages
// where the kernel gives them, and mapped in one call. Writing fresh memory page by
// page takes a fault for every 4 KiB, and on a virtual machine a fault costs more than
// the writing: a plan of 100,000 files spent 30 ms in them. Arrays of a few pages, and
// kernels that know neither request, are left as they are.
void PrepareToFill(void* data, size_t bytes);
