// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IoError.h"

// Raised by TBigIniFile::ReadColor for a value that is neither a colour name nor a
// number. Apart from uBigIni.h so that the store's users need not see the file layer.
class ColorConversionError : public IoError
{
public:
    using IoError::IoError;
};
