# Run by ctest (through a suite's include file, see pcbtrans_add_suite in
# tests/CMakeLists.txt): adds one test per GoogleTest case of a suite
# program, each running that case alone in a working folder of its own. The
# cases are listed again only when the program is newer than the last list,
# so that under Wine the listing costs one start of each program per build.
#
# Input variables: suite (the program's target name), emulator (a list, empty
# for a native build), work_root, label, cmake_command (whose "-E echo" is the
# test that reports what went wrong) and settings, the file of the build's
# configuration that sets program, environment (a list of NAME=VALUE) and
# cases_file (the generated list of tests).

# A test that fails and says why, in place of the cases that cannot be added.
function(pcbtrans_failing_case name message)
  file(APPEND "${cases_file}.new"
    "add_test([==[${name}]==] [==[${cmake_command}]==] -E echo [==[${message}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WILL_FAIL TRUE LABELS [==[${label}]==])\n")
endfunction()

if(NOT EXISTS "${settings}")
  # A multi-config build whose ctest was given no configuration (-C CONFIG).
  add_test("${suite}_NO_CONFIGURATION" "${cmake_command}" -E echo "ctest -C CONFIG chooses a build")
  set_tests_properties("${suite}_NO_CONFIGURATION" PROPERTIES WILL_FAIL TRUE LABELS "${label}")
  return()
endif()
include("${settings}")
set(list_again FALSE)

if(NOT EXISTS "${program}")
  file(WRITE "${cases_file}.new" "")
  set(list_again TRUE)
  pcbtrans_failing_case(${suite}_NOT_BUILT "${program} is not built")
  file(RENAME "${cases_file}.new" "${cases_file}")
elseif(NOT EXISTS "${cases_file}" OR "${program}" IS_NEWER_THAN "${cases_file}")
  file(MAKE_DIRECTORY "${work_root}")
  execute_process(COMMAND ${emulator} "${program}" --gtest_list_tests
                  WORKING_DIRECTORY "${work_root}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                  RESULT_VARIABLE result)
  file(WRITE "${cases_file}.new" "")
  if(NOT result EQUAL 0)
    set(list_again TRUE)
    pcbtrans_failing_case(${suite}_NOT_LISTED
      "${program} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  else()
    string(REPLACE "\r" "" listing "${listing}")
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(group "")
    set(count 0)
    set(environment_property "")
    if(environment)
      set(environment_property " ENVIRONMENT [==[${environment}]==]")
    endif()
    foreach(line IN LISTS lines)
      # A comment after two spaces gives a parameter's value, not a name.
      string(REGEX REPLACE "  #.*" "" line "${line}")
      if(line MATCHES "^  +([^ ]+)")
        if(group STREQUAL "")
          continue()
        endif()
        set(case "${group}${CMAKE_MATCH_1}")
        # GoogleTest lists disabled cases too, and runs none of them.
        if(case MATCHES "(^|[./])DISABLED_")
          continue()
        endif()
        string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" folder "${case}")
        set(workdir "${work_root}/${folder}")
        file(MAKE_DIRECTORY "${workdir}")
        set(command "")
        foreach(word IN LISTS emulator ITEMS "${program}" "--gtest_filter=${case}")
          string(APPEND command " [==[${word}]==]")
        endforeach()
        file(APPEND "${cases_file}.new"
          "add_test([==[${case}]==]${command})\n"
          "set_tests_properties([==[${case}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
          " LABELS [==[${label}]==] FAIL_REGULAR_EXPRESSION [==[\\[==========\\] 0 tests from]==]"
          " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]${environment_property})\n")
        math(EXPR count "${count} + 1")
      elseif(line MATCHES "^([^ ]+\\.) *$")
        set(group "${CMAKE_MATCH_1}")
      else()
        # Lines before the first group, such as gtest_main's greeting.
        set(group "")
      endif()
    endforeach()
    # A suite that runs no test fails, as a filter that matches nothing does.
    if(count EQUAL 0)
      pcbtrans_failing_case(${suite}_RUNS_NO_TEST "${program} lists no test case")
    endif()
  endif()
  file(RENAME "${cases_file}.new" "${cases_file}")
endif()
include("${cases_file}")
# A list that failed is not kept: the next run lists again, even if the
# program is not rebuilt in between (a library it needs built meanwhile).
if(list_again)
  file(REMOVE "${cases_file}")
endif()
