# qor_add_fuzzer(<name> [NO_FAKE_HOST] SOURCES <files...> LIBS <targets...>
#                CORPUS <dir> [DICT <file>] [MAX_LEN <bytes>])
# One libFuzzer target: a source that defines LLVMFuzzerTestOneInput (and
# optionally LLVMFuzzerInitialize), the libraries it drives, and the folder
# of its seed inputs committed beside it. See docs/FUZZING.md.
#
# With QOR_FUZZ=ON (clang) the target is a libFuzzer program under
# AddressSanitizer and UndefinedBehaviorSanitizer, listed in
# <build>/fuzzers.txt for scripts/run-fuzz. In every other build the same
# source is linked with a replay driver and registered with CTest
# (fuzz_replay.<name>, label unit), which runs each seed once: the targets
# keep compiling and their seeds keep passing under the ordinary tests and
# the sanitizer build.
#
# Like the unit tests, a target gets the in-process fake host unless it says
# NO_FAKE_HOST.
function(qor_add_fuzzer name)
  cmake_parse_arguments(F "NO_FAKE_HOST" "CORPUS;DICT;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT F_CORPUS)
    message(FATAL_ERROR "qor_add_fuzzer(${name}): CORPUS is required")
  endif()
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE)
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "qor_add_fuzzer(${name}): no seed folder ${corpus}")
  endif()
  set(dict "-")
  if(F_DICT)
    get_filename_component(dict ${F_DICT} ABSOLUTE)
  endif()
  set(max_len 4096)
  if(F_MAX_LEN)
    set(max_len ${F_MAX_LEN})
  endif()

  set(exe fuzz_${name})
  add_executable(${exe} ${F_SOURCES})
  target_link_libraries(${exe} PRIVATE ${F_LIBS} qor_fuzz_support)
  if(NOT F_NO_FAKE_HOST)
    target_link_libraries(${exe} PRIVATE qor_host_fake)
  endif()
  target_compile_definitions(${exe} PRIVATE
    QOR_TEST_QORDIR="${QOR_QORDIR}"
    QOR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)

  if(QOR_FUZZ)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    add_dependencies(qor_fuzzers ${exe})
    set_property(GLOBAL APPEND PROPERTY QOR_FUZZERS
      "${name}\t$<TARGET_FILE:${exe}>\t${corpus}\t${dict}\t${max_len}")
  else()
    target_link_libraries(${exe} PRIVATE qor_fuzz_replay)
    add_test(NAME fuzz_replay.${name} COMMAND ${exe} ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES
      LABELS "unit;fuzz" ENVIRONMENT "QORDIR=${QOR_QORDIR};ORVPRD=${QOR_QORDIR}/cfg/orv.prd"
      ENVIRONMENT_MODIFICATION "ACTIVEPROJECT=unset:;ORVPRJFILE=unset:")
  endif()
endfunction()

# Writes <build>/fuzzers.txt, one line per target:
#   name, binary, seed folder, dictionary or "-", max-len (tab-separated)
function(qor_write_fuzzer_list)
  get_property(list GLOBAL PROPERTY QOR_FUZZERS)
  list(JOIN list "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${text}\n")
endfunction()
