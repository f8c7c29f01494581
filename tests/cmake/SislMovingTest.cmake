# Builds a throwaway project that makes the memmove copy of an archive as the
# suite's own build does (cmake/SislMoving.cmake), and holds that the copy is
# made again when the archive's content changes, even to an archive whose
# time is older than the copy's (a package upgrade keeps the package's own
# time), and is left alone when nothing changed. Run by CTest:
#   cmake -DSOURCE_DIR=... -DSISL_LIBRARY=... -DGENERATOR=... [-DMAKE_PROGRAM=...] -P SislMovingTest.cmake
foreach(variable SOURCE_DIR SISL_LIBRARY GENERATOR)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not given")
  endif()
endforeach()
find_program(OBJCOPY objcopy REQUIRED)
find_program(TOUCH touch REQUIRED)

if(DEFINED ENV{TMPDIR})
  set(temp "$ENV{TMPDIR}")
else()
  set(temp /tmp)
endif()
string(RANDOM LENGTH 12 name)
set(work "${temp}/sisl-moving-test-${name}")
file(MAKE_DIRECTORY "${work}/project")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    file(REMOVE_RECURSE "${work}")
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(fail text)
  file(REMOVE_RECURSE "${work}")
  message(FATAL_ERROR "${text}")
endfunction()

# Two archives of different content: the packaged one, and the same without
# its debugging sections.
set(archive "${work}/libsisl.a")
run(${CMAKE_COMMAND} -E copy "${SISL_LIBRARY}" "${work}/first.a")
run(${OBJCOPY} --strip-debug "${SISL_LIBRARY}" "${work}/second.a")
# What the copy of each must be.
foreach(which first second)
  run(${OBJCOPY} --redefine-sym memcpy=memmove --redefine-sym __memcpy_chk=__memmove_chk
    "${work}/${which}.a" "${work}/${which}-moving.a")
  file(SHA256 "${work}/${which}-moving.a" expected_${which})
endforeach()
if(expected_first STREQUAL expected_second)
  fail("the two archives' copies do not differ")
endif()

file(WRITE "${work}/project/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.18)
project(SislMovingCheck LANGUAGES NONE)
include(\"${SOURCE_DIR}/cmake/SislMoving.cmake\")
sisl_moving_copy(SislMoving \"${archive}\" \"\${PROJECT_BINARY_DIR}/sisl/libsisl.a\")
")
set(copy "${work}/build/sisl/libsisl.a")
set(configure ${CMAKE_COMMAND} -S "${work}/project" -B "${work}/build" -G "${GENERATOR}")
if(MAKE_PROGRAM)
  list(APPEND configure -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
set(build ${CMAKE_COMMAND} --build "${work}/build" --target SislMoving)

# The first build makes the copy.
run(${CMAKE_COMMAND} -E copy "${work}/first.a" "${archive}")
run(${configure})
run(${build})
file(SHA256 "${copy}" made)
if(NOT made STREQUAL expected_first)
  fail("the first build did not copy the archive with memcpy made memmove")
endif()

# A build with nothing changed leaves the copy as it is: its time, set far
# back, stays.
run(${TOUCH} -d 2001-01-01T00:00:00 "${copy}")
run(${build})
file(TIMESTAMP "${copy}" time "%Y" UTC)
if(NOT time STREQUAL "2001")
  fail("a build with the archive unchanged made the copy again")
endif()
run(${TOUCH} -d 2015-01-01T00:00:00 "${copy}")

# The archive changes content but keeps a time older than the copy's.
run(${CMAKE_COMMAND} -E copy "${work}/second.a" "${archive}")
run(${TOUCH} -d 2010-01-01T00:00:00 "${archive}")
run(${build})
file(SHA256 "${copy}" made)
if(NOT made STREQUAL expected_second)
  fail("a build after the archive's content changed, with an older time, kept the copy of the earlier archive")
endif()

file(REMOVE_RECURSE "${work}")
