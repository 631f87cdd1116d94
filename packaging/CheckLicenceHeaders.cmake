# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence in its first lines, so that a file copied out of
# the tree still says under which terms it may be used.
set(tag "SPDX-License-Identifier: GPL-3.0-or-later")
set(missing "")
foreach(part job storage app ui cli translations tests bench fuzz cmake packaging examples scripts .ci)
  file(GLOB_RECURSE files LIST_DIRECTORIES false
       "${ROOT}/${part}/*.cpp" "${ROOT}/${part}/*.h" "${ROOT}/${part}/*.c"
       "${ROOT}/${part}/CMakeLists.txt" "${ROOT}/${part}/*.cmake" "${ROOT}/${part}/*.sh" "${ROOT}/${part}/*.py"
       "${ROOT}/${part}/run")
  foreach(path IN LISTS files)
    if(path MATCHES "/fuzz/corpus/|/fixtures/")
      continue()
    endif()
    file(STRINGS "${path}" head LIMIT_COUNT 3)
    string(FIND "${head}" "${tag}" at)
    if(at EQUAL -1)
      list(APPEND missing "${path}")
    endif()
  endforeach()
endforeach()
foreach(path "${ROOT}/CMakeLists.txt" "${ROOT}/run.sh" "${ROOT}/test.sh")
  file(STRINGS "${path}" head LIMIT_COUNT 3)
  string(FIND "${head}" "${tag}" at)
  if(at EQUAL -1)
    list(APPEND missing "${path}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "without the line \"${tag}\" near the top:\n  ${shown}")
endif()
