# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=... -DSTAGE=... -DBINDIR=... -DDATADIR=... -DMANDIR=... -DDOCDIR=...
#       -DWITH_UI=ON|OFF -P CheckInstall.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${result}")
endif()
set(expected
  "${BINDIR}/tessellon-run"
  "${DATADIR}/applications/org.orvane.Tessellon.desktop"
  "${DATADIR}/metainfo/org.orvane.Tessellon.metainfo.xml"
  "${DATADIR}/mime/packages/org.orvane.Tessellon.xml"
  "${DATADIR}/icons/hicolor/scalable/apps/org.orvane.Tessellon.svg"
  "${MANDIR}/man1/tessellon.1"
  "${MANDIR}/man1/tessellon-run.1"
  "${DOCDIR}/LICENSE"
  "${DOCDIR}/README.md")
if(WITH_UI)
  list(APPEND expected "${BINDIR}/tessellon")
endif()
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/org.orvane.Tessellon.png")
endforeach()

# Exactly these: a test helper or a library that lands in the prefix is a packaging fault.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  message(FATAL_ERROR "installed files differ; missing: ${missing}; not expected: ${extra}")
endif()
file(REMOVE_RECURSE "${STAGE}")
