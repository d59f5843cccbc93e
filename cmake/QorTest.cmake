# qor_add_gtest(<name> [NO_FAKE_HOST] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered with CTest test by test. Tests run
# with QORDIR pointing at the repository's installation folder (and ORVPRD
# at its product file, without ACTIVEPROJECT and ORVPRJFILE) unless a test
# sets its own. Every test gets the in-process fake host (an object library)
# as its host implementation, unless it says NO_FAKE_HOST and brings its own.
# In the fuzz build (QOR_FUZZ) the test executables are defined but left out
# of the default build and not registered.
function(qor_add_gtest name)
  cmake_parse_arguments(T "NO_FAKE_HOST" "" "SOURCES;LIBS" ${ARGN})
  if(QOR_FUZZ)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  else()
    add_executable(${name} ${T_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT T_NO_FAKE_HOST)
    target_link_libraries(${name} PRIVATE qor_host_fake)
  endif()
  target_compile_definitions(${name} PRIVATE
    QOR_TEST_QORDIR="${QOR_QORDIR}"
    QOR_TEST_SHARED_DATA="${QOR_SHARED_DATA}"
    QOR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(QOR_FUZZ)
    return()
  endif()
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QORDIR=${QOR_QORDIR};ORVPRD=${QOR_QORDIR}/cfg/orv.prd"
               ENVIRONMENT_MODIFICATION "ACTIVEPROJECT=unset:;ORVPRJFILE=unset:" LABELS unit
    DISCOVERY_TIMEOUT 60)
endfunction()
