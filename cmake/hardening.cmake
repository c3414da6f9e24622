# Debian's hardening flags (dpkg-buildflags with hardening=+all) for the optimised builds, whose
# programs are the ones installed and packaged: fortified libc calls, the stack protector, a
# position-independent program, relocations read-only and bound at start. Not for an -O0 build
# (fortify needs the optimiser, and warns without it) nor for the sanitizer and fuzz builds.
option(KELDO_HARDENING "Build the optimised programs with Debian's hardening flags" ON)
string(TOUPPER "${CMAKE_BUILD_TYPE}" _keldo_build_type)
set(KELDO_HARDENED OFF)
if(KELDO_HARDENING AND NOT KELDO_SANITIZE AND NOT KELDO_FUZZ
   AND _keldo_build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
  # -U first: a compiler that defines a level itself would warn of the redefinition.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                      -Werror=format-security)
  # Position-independent code as for a program (-fPIE, not the -fPIC that CMake's
  # POSITION_INDEPENDENT_CODE gives a static library, which would keep the optimiser from
  # inlining across the library's functions); a loadable module keeps its own -fPIC.
  set(_keldo_type $<TARGET_PROPERTY:TYPE>)
  add_compile_options($<$<NOT:$<STREQUAL:${_keldo_type},MODULE_LIBRARY>>:-fPIE>)
  add_link_options($<$<STREQUAL:${_keldo_type},EXECUTABLE>:-pie> -Wl,-z,relro,-z,now)
  set(KELDO_HARDENED ON)
endif()
