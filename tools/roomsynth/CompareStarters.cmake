# Makes every starter room again into OUT_DIR and fails unless each file equals the committed one.
file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")

execute_process(COMMAND "${TOOL}" write "${OUT_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ekkora-roomsynth write failed (${result})")
endif()

file(GLOB made RELATIVE "${OUT_DIR}" "${OUT_DIR}/*.ekkora")
file(GLOB committed RELATIVE "${REFERENCE_DIR}" "${REFERENCE_DIR}/*.ekkora")
list(SORT made)
list(SORT committed)
list(LENGTH made count)

if(NOT made STREQUAL committed OR NOT count EQUAL 20)
    message(FATAL_ERROR "Made ${count} rooms (${made}); committed: ${committed}")
endif()

foreach(name IN LISTS made)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT_DIR}/${name}" "${REFERENCE_DIR}/${name}"
        RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(SEND_ERROR "${name} differs from the committed file")
    endif()
endforeach()
