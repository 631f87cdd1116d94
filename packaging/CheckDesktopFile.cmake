# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DDESKTOP=... -P CheckDesktopFile.cmake
# The launcher opens a task file; its action "Rename with Tessellon" hands the files and
# folders chosen in a file manager to the window as entries, never as a task file.
file(STRINGS "${DESKTOP}" lines)
set(group "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[(.*)\\]$")
    set(group "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([A-Za-z]+)=(.*)$")
    string(MAKE_C_IDENTIFIER "${group}:${CMAKE_MATCH_1}" key)
    # A list's closing ";" is CMake's own list separator: compared without it.
    string(REGEX REPLACE ";$" "" value "${CMAKE_MATCH_2}")
    set("${key}" "${value}")
  endif()
endforeach()
set(checks
  "Desktop Entry:Exec=tessellon %f"
  "Desktop Entry:Actions=rename-with"
  "Desktop Action rename-with:Name=Rename with Tessellon"
  "Desktop Action rename-with:Exec=tessellon --add %F")
foreach(check IN LISTS checks)
  string(FIND "${check}" "=" at)
  string(SUBSTRING "${check}" 0 ${at} name)
  string(MAKE_C_IDENTIFIER "${name}" key)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${check}" ${at} -1 want)
  if(NOT "${${key}}" STREQUAL want)
    message(FATAL_ERROR "${name} is '${${key}}', not '${want}'")
  endif()
endforeach()
