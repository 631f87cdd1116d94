# SPDX-License-Identifier: GPL-3.0-or-later
# tessellon_version_block(TARGET [VERSION a.b.c.d] [PRODUCT_VERSION text]
#                         [FILE_DESCRIPTION text] [COMMENTS text] [LEGAL_COPYRIGHT text])
#
# Gives the executable TARGET a version block in its own section of the program file,
# read back at run time by TVersionInfo (ui/VersionInfo.h). VERSION defaults to the
# project's version (missing parts count as 0); a text left out takes the default
# below, a text given as "" stays empty.
set(TESSELLON_VERSION_BLOCK_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(tessellon_version_block target)
  set(texts PRODUCT_VERSION FILE_DESCRIPTION COMMENTS LEGAL_COPYRIGHT)
  cmake_parse_arguments(VB "" "VERSION;${texts}" "" ${ARGN})
  if(VB_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tessellon_version_block: unknown arguments ${VB_UNPARSED_ARGUMENTS}")
  endif()

  if(NOT DEFINED VB_VERSION)
    set(VB_VERSION "${PROJECT_VERSION}")
  endif()
  set(defaults_PRODUCT_VERSION "${PROJECT_VERSION}")
  set(defaults_FILE_DESCRIPTION "${PROJECT_DESCRIPTION}")
  set(defaults_COMMENTS "A member of the Orvane family of desktop tools")
  set(defaults_LEGAL_COPYRIGHT "Copyright (C) the Tessellon developers; GPL-3.0-or-later")
  foreach(text IN LISTS texts)
    if(NOT DEFINED VB_${text} AND NOT text IN_LIST VB_KEYWORDS_MISSING_VALUES)
      set(VB_${text} "${defaults_${text}}")
    endif()
    # The texts land in a C++ u"" literal.
    string(REPLACE "\\" "\\\\" value "${VB_${text}}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(VB_${text} "${value}")
  endforeach()

  string(REPLACE "." ";" parts "${VB_VERSION}")
  list(LENGTH parts count)
  if(count GREATER 4)
    message(FATAL_ERROR "tessellon_version_block: version ${VB_VERSION} has more than four parts")
  endif()
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  set(numbers "")
  foreach(part IN LISTS parts)
    if(NOT part MATCHES "^[0-9]+$" OR part GREATER 65535)
      message(FATAL_ERROR "tessellon_version_block: version ${VB_VERSION} needs numbers 0 to 65535")
    endif()
    math(EXPR part "${part}") # "012" would be an octal literal in C++
    list(APPEND numbers ${part})
  endforeach()
  list(GET numbers 0 VB_MAJOR)
  list(GET numbers 1 VB_MINOR)
  list(GET numbers 2 VB_RELEASE)
  list(GET numbers 3 VB_BUILD)

  set(VB_TARGET "${target}")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp")
  configure_file("${TESSELLON_VERSION_BLOCK_DIR}/VersionBlock.cpp.in" "${generated}" @ONLY)
  target_sources(${target} PRIVATE "${generated}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/ui")
endfunction()
