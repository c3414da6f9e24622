# The Debian packages made from one build, one CPack component each. A package is declared by
# keldo_debian_package() next to its install rules (COMPONENT named after the package), before
# cmake/package.cmake runs CPack. The version is the project's, with a Debian revision.
# A further package lives in its own cmake/ file, included from CMakeLists.txt between
# install.cmake and package.cmake, for example:
#   install(PROGRAMS ... DESTINATION lib/cups/filter COMPONENT keldo-cups)
#   keldo_debian_package(keldo-cups SECTION utils DESCRIPTION "synopsis\nextended text"
#                        DEPENDS "keldo (= ${KELDO_DEBIAN_VERSION})" cups-daemon)
set(KELDO_DEBIAN_REVISION 1)
set(KELDO_DEBIAN_VERSION ${PROJECT_VERSION}-${KELDO_DEBIAN_REVISION})
set(KELDO_MAINTAINER "keldo maintainers <maintainers@keldo.org>")
# The first version in which keldo-preview is a package of its own: the single keldo package
# before it held /usr/bin/keldo-preview.
set(KELDO_SPLIT_VERSION 1.0.1-1)

# Every package ships the copyright file and the changelog; the changelog's newest entry must
# name this version, so that the two cannot drift apart.
set(KELDO_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
file(STRINGS ${KELDO_DEBIAN_DIR}/changelog _keldo_changelog_top LIMIT_COUNT 1)
if(NOT _keldo_changelog_top MATCHES "^keldo \\(${KELDO_DEBIAN_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins with \"${_keldo_changelog_top}\": its newest "
                      "entry must be for keldo (${KELDO_DEBIAN_VERSION})")
endif()
set(KELDO_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${KELDO_DEBIAN_CHANGELOG}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/debian
                   COMMAND gzip -9 -n -c ${KELDO_DEBIAN_DIR}/changelog > ${KELDO_DEBIAN_CHANGELOG}
                   DEPENDS ${KELDO_DEBIAN_DIR}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${KELDO_DEBIAN_CHANGELOG})

# keldo_debian_package(NAME SECTION section DESCRIPTION text [DEPENDS ...] [RECOMMENDS ...]
#                      [SUGGESTS ...] [BREAKS ...] [REPLACES ...])
# DESCRIPTION: the synopsis, a line feed, then the extended description in lines of at most 79
# columns (each gets a leading blank), with no semicolon (CMake would cut the text there).
# DEPENDS adds to what dpkg-shlibdeps finds.
macro(keldo_debian_package name)
  cmake_parse_arguments(_pkg "" "SECTION;DESCRIPTION"
                        "DEPENDS;RECOMMENDS;SUGGESTS;BREAKS;REPLACES" ${ARGN})
  string(TOUPPER ${name} _pkg_var)
  set(CPACK_DEBIAN_${_pkg_var}_PACKAGE_NAME ${name})
  set(CPACK_DEBIAN_${_pkg_var}_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_${_pkg_var}_PACKAGE_SECTION ${_pkg_SECTION})
  set(CPACK_DEBIAN_${_pkg_var}_DESCRIPTION "${_pkg_DESCRIPTION}")
  foreach(_field DEPENDS RECOMMENDS SUGGESTS BREAKS REPLACES)
    if(_pkg_${_field})
      list(JOIN _pkg_${_field} ", " CPACK_DEBIAN_${_pkg_var}_PACKAGE_${_field})
    endif()
  endforeach()
  install(FILES ${KELDO_DEBIAN_DIR}/copyright ${KELDO_DEBIAN_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name} COMPONENT ${name})
  set_property(GLOBAL APPEND PROPERTY KELDO_DEBIAN_PACKAGES ${name})
endmacro()
