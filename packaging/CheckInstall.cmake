# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=... -DSTAGE=... -DBINDIR=... -DDATADIR=... -DMANDIR=... -DDOCDIR=...
#       -DWITH_UI=ON|OFF -DVERSION=... -DRELEASE_DATE=... -P CheckInstall.cmake
# Installs as a package build does, into a DESTDIR under the prefix /usr.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE}"
                        "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${result}")
endif()
set(root "${STAGE}/usr")
# The documentation goes under the package's name, which is lower case.
if(NOT DOCDIR MATCHES "/doc/tessellon$")
  message(FATAL_ERROR "documentation folder ${DOCDIR} is not named after the package tessellon")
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
  list(APPEND expected "${BINDIR}/tessellon"
       "${DATADIR}/tessellon/translations/tessellon_de.qm"
       "${DATADIR}/tessellon/translations/tessellon_fr.qm")
endif()
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/org.orvane.Tessellon.png")
endforeach()

# Exactly these: a test helper or a library that lands in the prefix is a packaging fault.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${root}" "${STAGE}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  message(FATAL_ERROR "installed files differ; missing: ${missing}; not expected: ${extra}")
endif()

# man(1) shows the title line's date and source at the foot of every page.
foreach(page tessellon tessellon-run)
  file(STRINGS "${root}/${MANDIR}/man1/${page}.1" title LIMIT_COUNT 1)
  string(TOUPPER "${page}" name)
  set(want ".TH ${name} 1 \"${RELEASE_DATE}\" \"Tessellon ${VERSION}\" \"User Commands\"")
  if(NOT title STREQUAL want)
    message(FATAL_ERROR "${page}.1 begins with '${title}', not '${want}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
