# SISL copies overlapping arrays with memcpy (newCurve moves a curve's knots
# and points left over themselves when it drops surplus knots, as every
# subdivided circle has). What links SISL links a copy of the packaged
# archive whose memcpy calls are memmove: the copies are defined, and the
# answers the same to the last digit, since this platform's memcpy already
# copies as memmove does.
#
# Included by the project:
#   sisl_moving_copy(TARGET ARCHIVE OUTPUT)
# adds TARGET, which at every build makes OUTPUT, the copy of ARCHIVE, unless
# the copy there was made from an archive of the same content. A package
# upgrade keeps the package's own file time, which may be older than the
# copy's, so the time of the archive cannot tell; the copy's stamp,
# OUTPUT.sha256, holds the hash of the archive it was made from and how it
# was made. What links the copy is linked again only when the copy changes.
#
# Run as a script, at the build, by that target:
#   cmake -DARCHIVE=... -DOUTPUT=... -DOBJCOPY=... -P SislMoving.cmake

set(SISL_MOVING_RENAMES memcpy=memmove __memcpy_chk=__memmove_chk)

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(variable ARCHIVE OUTPUT OBJCOPY)
    if(NOT ${variable})
      message(FATAL_ERROR "SislMoving.cmake: ${variable} is not given")
    endif()
  endforeach()
  file(SHA256 "${ARCHIVE}" hash)
  set(made_from "${hash} ${OBJCOPY} ${SISL_MOVING_RENAMES}\n")
  set(stamp "${OUTPUT}.sha256")
  if(EXISTS "${OUTPUT}" AND EXISTS "${stamp}")
    file(READ "${stamp}" stamped)
    if(stamped STREQUAL made_from)
      return()
    endif()
  endif()
  message(STATUS "Copying SISL (${ARCHIVE}) with its memcpy calls made memmove")
  set(arguments)
  foreach(rename ${SISL_MOVING_RENAMES})
    list(APPEND arguments --redefine-sym ${rename})
  endforeach()
  get_filename_component(folder "${OUTPUT}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  # The stamp goes first and comes back last, so that a copy cut short is
  # never taken for a whole one; the copy is written beside and renamed.
  file(REMOVE "${stamp}")
  execute_process(COMMAND "${OBJCOPY}" ${arguments} "${ARCHIVE}" "${OUTPUT}.part"
    RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE "${OUTPUT}.part")
    message(FATAL_ERROR "${OBJCOPY} could not copy ${ARCHIVE}: ${failed}")
  endif()
  file(RENAME "${OUTPUT}.part" "${OUTPUT}")
  file(WRITE "${stamp}" "${made_from}")
  return()
endif()

function(sisl_moving_copy target archive output)
  if(NOT CMAKE_OBJCOPY)
    find_program(CMAKE_OBJCOPY objcopy REQUIRED)
  endif()
  # A target runs at every build; the copy is its by-product, so that the
  # build tool looks at the copy's time again after it has run.
  add_custom_target(${target}
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${archive} -DOUTPUT=${output}
      -DOBJCOPY=${CMAKE_OBJCOPY} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    BYPRODUCTS ${output} ${output}.sha256
    VERBATIM)
endfunction()
