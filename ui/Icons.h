// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The icon of the desktop theme when it has one by that name, else the project's own
// picture from the resources, so the windows look right on any desktop and offscreen.
QIcon TessellonIcon(const QString& themeName, const QString& fallbackResource);

// A theme name (freedesktop naming where one fits, empty where none does) and the
// project's own picture for one icon.
struct IconName
{
    const char16_t* theme;
    const char16_t* resource;
};

QIcon TessellonIcon(const IconName& name);

// The program's own icon in all its sizes; the installed theme icon wins when present.
QIcon ApplicationIcon();

// Every icon the windows use. The 32-pixel ones are the main tool bar's (ilMain_32px)
// and the suite About tree's (ilAbout_32px); the 22-pixel ones are ilMain_22px's and
// ilFiles_22px's.
namespace Icons {

// Main tool bar, 32 pixels, left to right.
inline constexpr IconName Exit{u"application-exit", u":/icons/32/exit.png"};
inline constexpr IconName New{u"document-new", u":/icons/32/new.png"};
inline constexpr IconName Open{u"document-open", u":/icons/32/open.png"};
inline constexpr IconName Save{u"document-save", u":/icons/32/save.png"};
inline constexpr IconName SaveAs{u"document-save-as", u":/icons/32/save-as.png"};
inline constexpr IconName AddFiles{u"", u":/icons/32/add-files.png"};
inline constexpr IconName AddDirectory{u"", u":/icons/32/add-directory.png"};
inline constexpr IconName Delete{u"edit-delete", u":/icons/32/delete.png"};
inline constexpr IconName Clear{u"edit-clear", u":/icons/32/clear.png"};
inline constexpr IconName Start{u"media-playback-start", u":/icons/32/start.png"};
inline constexpr IconName Stop{u"media-playback-stop", u":/icons/32/stop.png"};
inline constexpr IconName Undo{u"edit-undo", u":/icons/32/undo.png"};
inline constexpr IconName AboutOrvane{u"help-about", u":/icons/32/about-orvane.png"};
inline constexpr IconName AboutTessellon{u"org.orvane.Tessellon", u":/icons/32/about-tessellon.png"};

// 22 pixels: the mask's variables button, the clear-output button, the Add Directory
// dialog's add and delete filter buttons, the File and Directory rows.
inline constexpr IconName Variables{u"insert-text", u":/icons/22/variables.png"};
inline constexpr IconName ClearOutput{u"edit-clear", u":/icons/22/clear-output.png"};
inline constexpr IconName AddFilter{u"list-add", u":/icons/22/add-filter.png"};
inline constexpr IconName DeleteFilter{u"list-remove", u":/icons/22/delete-filter.png"};
inline constexpr IconName FileRow{u"text-x-generic", u":/icons/22/file.png"};
inline constexpr IconName DirectoryRow{u"folder", u":/icons/22/directory.png"};

// Pages of the suite About window, 32 pixels.
inline constexpr IconName AboutPage{u"help-about", u":/icons/32/about.png"};
inline constexpr IconName DetailsPage{u"dialog-information", u":/icons/32/app-details.png"};
inline constexpr IconName ThanksPage{u"emblem-favorite", u":/icons/32/thanks.png"};
inline constexpr IconName LinksPage{u"applications-internet", u":/icons/32/links.png"};

inline constexpr const IconName* All[] = {
    &Exit, &New, &Open, &Save, &SaveAs, &AddFiles, &AddDirectory, &Delete, &Clear, &Start, &Stop,
    &AboutOrvane, &AboutTessellon, &Variables, &ClearOutput, &AddFilter, &DeleteFilter, &FileRow,
    &DirectoryRow, &AboutPage, &DetailsPage, &ThanksPage, &LinksPage};

} // namespace Icons
