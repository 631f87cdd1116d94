# cmake -DBUILD_DIR=... -DSTAGE=... -DDATADIR=... -DMANDIR=... -DDOCDIR=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${result}")
endif()
set(expected
  "${DATADIR}/applications/org.orvane.Tessellon.desktop"
  "${DATADIR}/mime/packages/org.orvane.Tessellon.xml"
  "${DATADIR}/icons/hicolor/scalable/apps/org.orvane.Tessellon.svg"
  "${MANDIR}/man1/tessellon-run.1"
  "${DOCDIR}/LICENSE")
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/org.orvane.Tessellon.png")
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
