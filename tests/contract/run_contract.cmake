# Runs one contract script through the real runner, as an outside script would, and compares
# what it prints and its exit status with what the contract promises.
#
#   cmake -DRUNNER=<[emulator|args|]program> -DSCRIPT=<file.txt> -DWORK=<folder> -P run_contract.cmake
#
# Lines of the script that start with "#@" say how to run it:
#   #@ exit N          the exit status it must end with (default 0)
#   #@ output FILE     the file holding its whole expected output (default: the script's .out)
#   #@ settings JSON   the settings file its save folder holds when it starts
#   #@ args ...        more command-line arguments
cmake_minimum_required(VERSION 3.25)

foreach(var RUNNER SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_contract.cmake needs -D${var}=...")
  endif()
endforeach()

# The runner comes as one argument, its words joined by bars (an emulator and its options first).
string(REPLACE "|" ";" runner "${RUNNER}")

get_filename_component(script_dir "${SCRIPT}" DIRECTORY)
get_filename_component(script_name "${SCRIPT}" NAME_WE)
set(expected_exit 0)
set(expected_file "${script_dir}/${script_name}.out")
set(settings "")
set(extra_args "")
file(STRINGS "${SCRIPT}" directives REGEX "^#@ ")
foreach(line IN LISTS directives)
  if(line MATCHES "^#@ exit ([0-9]+)$")
    set(expected_exit "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#@ output ([^ ]+)$")
    set(expected_file "${script_dir}/${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#@ settings (.+)$")
    set(settings "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#@ args (.+)$")
    separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${SCRIPT}: unknown directive: ${line}")
  endif()
endforeach()

# A save folder of its own, fresh for every run.
set(save_dir "${WORK}/${script_name}")
file(REMOVE_RECURSE "${save_dir}")
file(MAKE_DIRECTORY "${save_dir}")
if(settings)
  file(WRITE "${save_dir}/settings.json" "${settings}\n")
endif()

execute_process(
  COMMAND ${runner} --headless --script "${SCRIPT}" --seed 7 --save-dir "${save_dir}" ${extra_args}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
file(READ "${expected_file}" expected)

set(problems "")
if(NOT status STREQUAL expected_exit)
  string(APPEND problems "exit status ${status}, the contract says ${expected_exit}\n")
endif()
if(NOT output STREQUAL expected)
  string(APPEND problems "the output differs from ${expected_file}\n")
endif()
if(problems)
  message(FATAL_ERROR "${SCRIPT}:\n${problems}--- output:\n${output}--- expected:\n${expected}--- standard error:\n${errors}")
endif()
