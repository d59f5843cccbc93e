# Runs qorhost on one transcript script and compares what it printed.
#   cmake -DQORHOST=<qorhost> -DQORDIR=<qordir> -DROOT=<repo> -DSCRIPT=<x.script> -P RunTranscript.cmake
# Directives in the script's comment lines:
#   #! design FILE      design file (relative to the repo; default samples/sample_2d.dgn);
#                       @FIXTURES@ stands for the folder of the built fixtures (-DFIXTURES)
#   #! copy             run on a copy of the design file in the work folder
#                       (-DWORK=<folder>), so the run may write into it
#   #! orvtmp           run with ORVTMP set to a fresh folder of the work folder
#                       (the runtime library's message boxes need one)
#   #! share-key        run with a TCBKEY of this run's own, which qorhost passes
#                       on and leaves; the shared records of that key are
#                       removed after the runs
#   #! second SCRIPT    then run qorhost once more on SCRIPT (relative to this
#                       script's folder), with the same environment and design
#                       file; its output follows the first run's
#   #! unset NAME       run without environment variable NAME
#   #! set NAME VALUE   run with NAME=VALUE (@ROOT@ in VALUE: the repository)
#   #! status N         expected exit status (default 0)
#   #! args A B ...     run qorhost with these arguments instead of DESIGN SCRIPT
#   #! program probe    run the link probe (-DLINK_PROBE=<path>) instead of qor
#   #! tmpdir           run in a fresh folder of a short path under /tmp (removed
#                       after the run), shown as @TMPDIR@ in the expected output
#   #! expect-file NAME EXPECTED
#                       after the run, file NAME of that folder must equal EXPECTED
#                       (beside the script), each C-runtime date and time in it
#                       ("Fri Jan  1 00:00:00 1971") written as <date>
# Expected output: x.out (standard output, exact); x.err when present
# (standard error, exact).
cmake_minimum_required(VERSION 3.25)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
file(STRINGS ${SCRIPT} directives REGEX "^#! ")
set(design samples/sample_2d.dgn)
set(status 0)
# The shipped product file; no project of the caller's environment.
set(env QORDIR=${QORDIR} ORVPRD=${QORDIR}/cfg/orv.prd --unset=ACTIVEPROJECT --unset=ORVPRJFILE)
set(args "")
set(copy OFF)
set(tmpdir "")
set(expect_files "")
set(second "")
set(share_key "")
foreach(d ${directives})
  string(REGEX REPLACE "^#! " "" d "${d}")
  separate_arguments(w UNIX_COMMAND "${d}")
  list(POP_FRONT w verb)
  if(verb STREQUAL "design")
    list(GET w 0 design)
    string(REPLACE "@FIXTURES@" "${FIXTURES}" design "${design}")
  elseif(verb STREQUAL "unset")
    list(GET w 0 v)
    list(FILTER env EXCLUDE REGEX "^${v}=")
    list(APPEND env --unset=${v})
  elseif(verb STREQUAL "set")
    list(GET w 0 v)
    list(GET w 1 value)
    string(REPLACE "@ROOT@" "${ROOT}" value "${value}")
    list(FILTER env EXCLUDE REGEX "^${v}=")
    list(REMOVE_ITEM env --unset=${v})
    list(APPEND env ${v}=${value})
  elseif(verb STREQUAL "status")
    list(GET w 0 status)
  elseif(verb STREQUAL "program")
    list(APPEND env QOR_PROGRAM=${LINK_PROBE})
  elseif(verb STREQUAL "args")
    set(args ${w})
  elseif(verb STREQUAL "copy")
    set(copy ON)
  elseif(verb STREQUAL "orvtmp")
    file(REMOVE_RECURSE ${WORK}/orvtmp)
    file(MAKE_DIRECTORY ${WORK}/orvtmp)
    list(APPEND env ORVTMP=${WORK}/orvtmp)
  elseif(verb STREQUAL "share-key")
    string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 r)
    set(share_key tr${r})
    list(APPEND env TCBKEY=${share_key})
  elseif(verb STREQUAL "second")
    list(GET w 0 second)
  elseif(verb STREQUAL "tmpdir")
    string(RANDOM LENGTH 10 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 r)
    set(tmpdir /tmp/qortr-${r})
    file(REMOVE_RECURSE ${tmpdir})
    file(MAKE_DIRECTORY ${tmpdir})
  elseif(verb STREQUAL "expect-file")
    list(GET w 0 f)
    list(GET w 1 e)
    list(APPEND expect_files "${f}=${e}")
  endif()
endforeach()
if(copy)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  file(COPY ${ROOT}/${design} DESTINATION ${WORK})
  get_filename_component(design_name ${design} NAME)
  set(design ${WORK}/${design_name})
endif()
set(run_dir ${ROOT})
if(tmpdir)
  set(run_dir ${tmpdir})
  if(NOT IS_ABSOLUTE ${design})
    set(design ${ROOT}/${design})
  endif()
endif()
if(NOT args)
  set(args ${design} ${SCRIPT})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env} ${QORHOST} ${args}
  WORKING_DIRECTORY ${run_dir}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(second)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env} ${QORHOST} ${design} ${dir}/${second}
    WORKING_DIRECTORY ${run_dir}
    RESULT_VARIABLE rc2 OUTPUT_VARIABLE out2 ERROR_VARIABLE err2 TIMEOUT 30)
  string(APPEND out "${out2}")
  string(APPEND err "${err2}")
  if(NOT rc2 STREQUAL rc)
    set(rc "${rc}/${rc2}")
  endif()
endif()
if(share_key)
  file(GLOB records /dev/shm/QOR_${share_key}-*)
  if(records)
    file(REMOVE ${records})
  endif()
endif()
set(failed "")
if(tmpdir)
  string(REPLACE "${tmpdir}" "@TMPDIR@" out "${out}")
  string(REPLACE "${tmpdir}" "@TMPDIR@" err "${err}")
  foreach(pair ${expect_files})
    string(REGEX REPLACE "=.*" "" f "${pair}")
    string(REGEX REPLACE "^[^=]*=" "" e "${pair}")
    if(NOT EXISTS ${tmpdir}/${f})
      string(APPEND failed "file ${f} was not written\n")
      continue()
    endif()
    file(READ ${tmpdir}/${f} got_file)
    string(REGEX REPLACE "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [0-9][0-9][0-9][0-9]"
           "<date>" got_file "${got_file}")
    file(READ ${dir}/${e} want_file)
    if(NOT got_file STREQUAL want_file)
      string(APPEND failed "file ${f} differs.\n--- expected\n${want_file}--- got\n${got_file}---\n")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${tmpdir})
endif()
file(READ ${dir}/${name}.out want_out)
if(NOT out STREQUAL want_out)
  string(APPEND failed "standard output differs.\n--- expected\n${want_out}--- got\n${out}---\n")
endif()
if(EXISTS ${dir}/${name}.err)
  file(READ ${dir}/${name}.err want_err)
  if(NOT err STREQUAL want_err)
    string(APPEND failed "standard error differs.\n--- expected\n${want_err}--- got\n${err}---\n")
  endif()
endif()
if(NOT rc STREQUAL status)
  string(APPEND failed "exit status ${rc}, expected ${status}\n")
endif()
if(failed)
  message(FATAL_ERROR "${name}: ${failed}")
endif()
