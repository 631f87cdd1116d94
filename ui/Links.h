// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Web addresses that the About windows open. The one place to change them.
namespace Links {

// The maker's web site: the product About window's link and the suite window's Links page.
inline constexpr char16_t MakerSite[] = u"https://orvane.example/tessellon/";

// Credits of the suite About window, top to bottom.
inline constexpr char16_t Qt[] = u"https://www.qt.io/";
inline constexpr char16_t OpenSsl[] = u"https://www.openssl.org/";
inline constexpr char16_t Libdeflate[] = u"https://github.com/ebiggers/libdeflate";
inline constexpr char16_t CMake[] = u"https://cmake.org/";

} // namespace Links
