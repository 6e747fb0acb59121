# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a rule of the code is kept by the compiler: SOURCE must compile as it stands, and
# must not compile with DEFINE set, the compiler's error naming EXPECT. The first compile shows
# that the second fails for the rule and not for a missing header or a typing error.
# Usage: cmake -DCXX=<compiler> -DINCLUDE=<folder> -DSOURCE=<file> -DDEFINE=<macro>
#              -DEXPECT=<text> -P expect_compile_failure.cmake
foreach(var CXX INCLUDE SOURCE DEFINE EXPECT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
set(compile ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} ${SOURCE})
execute_process(COMMAND ${compile} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} does not compile as it stands:\n${errors}")
endif()
execute_process(COMMAND ${compile} -D${DEFINE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} compiles with ${DEFINE}, but must not")
endif()
string(FIND "${errors}" "${EXPECT}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "${SOURCE} with ${DEFINE} fails, but not over ${EXPECT}:\n${errors}")
endif()
