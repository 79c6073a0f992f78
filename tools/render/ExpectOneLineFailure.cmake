# Runs PROGRAM with ARGUMENTS ("|"-separated) and passes when it exits non-zero having written exactly
# one line to standard error, containing EXPECTED.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${PROGRAM}" ${arguments}
    RESULT_VARIABLE exitCode
    OUTPUT_VARIABLE standardOutput
    ERROR_VARIABLE standardError)

if(exitCode EQUAL 0)
    message(FATAL_ERROR "expected a failure, got exit code 0")
endif()

string(REGEX REPLACE "\n$" "" message "${standardError}")
string(FIND "${message}" "\n" newline)
string(FIND "${message}" "${EXPECTED}" found)

if(NOT newline EQUAL -1 OR found EQUAL -1 OR NOT message MATCHES "^ekkora-render: ")
    message(FATAL_ERROR "expected one line with \"${EXPECTED}\", got:\n${standardError}")
endif()
