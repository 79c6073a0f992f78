# Runs PROGRAM with ARGUMENTS ("|"-separated) and passes when it exits with EXPECTED_CODE having written
# exactly one line to standard error, starting "ekkora-room: " and containing EXPECTED.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${PROGRAM}" ${arguments}
    RESULT_VARIABLE exitCode
    OUTPUT_VARIABLE standardOutput
    ERROR_VARIABLE standardError
    TIMEOUT 60)

string(REGEX REPLACE "\n$" "" message "${standardError}")
string(FIND "${message}" "\n" newline)
string(FIND "${message}" "${EXPECTED}" found)

if(NOT exitCode STREQUAL "${EXPECTED_CODE}")
    message(FATAL_ERROR "expected exit code ${EXPECTED_CODE}, got ${exitCode}; standard error:\n${standardError}")
endif()

if(NOT newline EQUAL -1 OR found EQUAL -1 OR NOT message MATCHES "^ekkora-room: ")
    message(FATAL_ERROR "expected one line with \"${EXPECTED}\", got:\n${standardError}")
endif()
