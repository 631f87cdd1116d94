// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The icon of the desktop theme when it has one by that name, else the project's own
// picture from the resources.
QIcon TessellonIcon(const QString& themeName, const QString& fallbackResource);

// The project's own picture for one icon.
struct IconName
{
    const char16_t* resource;
};

// Always the project's own picture: a theme has no icons for some of our buttons
// (Add Files, Add Directory), and a tool bar that mixes two sets, or an About button
// drawn as the theme's star, reads as broken on every desktop.
QIcon TessellonIcon(const IconName& name);

// The program's own icon in all its sizes; the installed theme icon wins when present.
QIcon ApplicationIcon();

// Every icon the windows use. The 32-pixel ones are the main tool bar's (ilMain_32px)
// and the suite About tree's (ilAbout_32px); the 22-pixel ones are ilMain_22px's and
// ilFiles_22px's.
namespace Icons {

// Main tool bar, 32 pixels, left to right.
inline constexpr IconName Exit{u":/icons/32/exit.png"};
inline constexpr IconName New{u":/icons/32/new.png"};
inline constexpr IconName Open{u":/icons/32/open.png"};
inline constexpr IconName Save{u":/icons/32/save.png"};
inline constexpr IconName SaveAs{u":/icons/32/save-as.png"};
inline constexpr IconName AddFiles{u":/icons/32/add-files.png"};
inline constexpr IconName AddDirectory{u":/icons/32/add-directory.png"};
inline constexpr IconName Delete{u":/icons/32/delete.png"};
inline constexpr IconName Clear{u":/icons/32/clear.png"};
inline constexpr IconName Start{u":/icons/32/start.png"};
inline constexpr IconName Stop{u":/icons/32/stop.png"};
inline constexpr IconName Undo{u":/icons/32/undo.png"};
inline constexpr IconName AboutOrvane{u":/icons/32/about-orvane.png"};
inline constexpr IconName AboutTessellon{u":/icons/32/about-tessellon.png"};

// 22 pixels: the mask's variables button, the clear-output button, the Add Directory
// dialog's add and delete filter buttons, the File and Directory rows.
inline constexpr IconName Variables{u":/icons/22/variables.png"};
inline constexpr IconName ClearOutput{u":/icons/22/clear-output.png"};
inline constexpr IconName AddFilter{u":/icons/22/add-filter.png"};
inline constexpr IconName DeleteFilter{u":/icons/22/delete-filter.png"};
inline constexpr IconName FileRow{u":/icons/22/file.png"};
inline constexpr IconName DirectoryRow{u":/icons/22/directory.png"};

// Pages of the suite About window, 32 pixels.
inline constexpr IconName AboutPage{u":/icons/32/about.png"};
inline constexpr IconName DetailsPage{u":/icons/32/app-details.png"};
inline constexpr IconName ThanksPage{u":/icons/32/thanks.png"};
inline constexpr IconName LinksPage{u":/icons/32/links.png"};

inline constexpr const IconName* All[] = {
    &Exit, &New, &Open, &Save, &SaveAs, &AddFiles, &AddDirectory, &Delete, &Clear, &Start, &Stop,
    &Undo, &AboutOrvane, &AboutTessellon, &Variables, &ClearOutput, &AddFilter, &DeleteFilter, &FileRow,
    &DirectoryRow, &AboutPage, &DetailsPage, &ThanksPage, &LinksPage};

} // namespace Icons
