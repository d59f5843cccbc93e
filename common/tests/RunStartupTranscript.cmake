# Runs qorhost on a transcript script whose design file lies under a folder
# path too long for the host's 260-byte design-file name, so the program's
# start-up fails where the definitions would load and reports the failure in
# the runtime library's message box.
#   cmake -DQORHOST=<qorhost> -DQORDIR=<qordir> -DROOT=<repo> -DWORK=<scratch>
#         -DSCRIPT=<x.script> -P RunStartupTranscript.cmake
# Directives in the script's comment lines:
#   #! orvtmp unset     run without ORVTMP (default: ORVTMP is WORK/orvtmp)
# Expected: x.out (standard output, exact), x.err (standard error, exact),
# exit status 0. ORVTMP's folder starts with an error.log of an earlier
# session; afterwards it must equal x.log when that exists, else be unchanged.
cmake_minimum_required(VERSION 3.25)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
file(STRINGS ${SCRIPT} directives REGEX "^#! ")

set(work ${WORK}/${name})
file(REMOVE_RECURSE ${work})
string(REPEAT "d" 90 seg)
set(deep ${work}/${seg}/${seg}/${seg})
file(MAKE_DIRECTORY ${deep} ${work}/orvtmp)
file(COPY ${ROOT}/samples/sample_2d.dgn DESTINATION ${deep})
set(earlier "an earlier session's log\nkept whole")
file(WRITE ${work}/orvtmp/error.log "${earlier}")

set(clean ORVPRD=${QORDIR}/cfg/orv.prd --unset=ACTIVEPROJECT --unset=ORVPRJFILE)
set(env QORDIR=${QORDIR} ORVTMP=${work}/orvtmp ${clean})
foreach(d ${directives})
  if(d STREQUAL "#! orvtmp unset")
    set(env QORDIR=${QORDIR} --unset=ORVTMP ${clean})
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env} ${QORHOST} ${deep}/sample_2d.dgn ${SCRIPT}
  WORKING_DIRECTORY ${ROOT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)

set(failed "")
file(READ ${dir}/${name}.out want_out)
if(NOT out STREQUAL want_out)
  string(APPEND failed "standard output differs.\n--- expected\n${want_out}--- got\n${out}---\n")
endif()
file(READ ${dir}/${name}.err want_err)
if(NOT err STREQUAL want_err)
  string(APPEND failed "standard error differs.\n--- expected\n${want_err}--- got\n${err}---\n")
endif()
if(NOT rc STREQUAL 0)
  string(APPEND failed "exit status ${rc}, expected 0\n")
endif()
set(want_log "${earlier}")
if(EXISTS ${dir}/${name}.log)
  file(READ ${dir}/${name}.log want_log)
endif()
file(READ ${work}/orvtmp/error.log log)
if(NOT log STREQUAL want_log)
  string(APPEND failed "error.log differs.\n--- expected\n${want_log}\n--- got\n${log}\n---\n")
endif()
file(GLOB left ${work}/orvtmp/*)
list(LENGTH left n)
if(NOT n EQUAL 1)
  string(APPEND failed "ORVTMP holds ${n} files, expected error.log alone: ${left}\n")
endif()
if(failed)
  message(FATAL_ERROR "${name}: ${failed}")
endif()
