# SPDX-License-Identifier: GPL-3.0-or-later
# Compiler and linker hardening as Debian builds its packages, and no library
# linked that the program does not use. Included before any target is defined.

add_compile_options(-fstack-protector-strong)

# Fortified libc calls need the optimiser to see buffer sizes (at -O0 they only
# warn), and they would hide overflows from the sanitizers' own checks.
if(NOT LINKWISE_SANITIZE AND NOT LINKWISE_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(LINKWISE_FORTIFIED ON)
    add_compile_options(-D_FORTIFY_SOURCE=2)
else()
    set(LINKWISE_FORTIFIED OFF)
endif()

# Read-only relocations, resolved at start-up; --as-needed drops the libraries
# that pkg-config lists for GTK but the program never calls.
add_link_options(-Wl,-z,relro -Wl,-z,now -Wl,--as-needed)
