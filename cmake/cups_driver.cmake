# The CUPS driver: the filter keldo-cups, the PPDs compiled from keldo.drv, the MIME type of keldo
# data files and its conversion. They go under the installation's prefix, in CUPS's own layout
# relative to its prefix /usr (cups-config names the directories), so that the prefix /usr (the
# packages) puts them where CUPS looks and any other prefix keeps them inside it; the cache
# variables below, when given, name the directories instead. All of it is the install component
# keldo-cups.
include(GNUInstallDirs)
set(KELDO_CUPS_DRIVER_DIR ${PROJECT_SOURCE_DIR}/src/cups/driver)

find_program(KELDO_CUPS_CONFIG cups-config)
set(keldo_serverbin /usr/lib/cups)
set(keldo_datadir /usr/share/cups)
if(KELDO_CUPS_CONFIG)
  execute_process(COMMAND ${KELDO_CUPS_CONFIG} --serverbin OUTPUT_VARIABLE keldo_serverbin
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${KELDO_CUPS_CONFIG} --datadir OUTPUT_VARIABLE keldo_datadir
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
# pkg-config's variables, where libcups ships a .pc file, name the same directories.
if(CUPS_FOUND)
  pkg_get_variable(keldo_pc_serverbin cups cups_serverbin)
  pkg_get_variable(keldo_pc_datadir cups cups_datadir)
  if(keldo_pc_serverbin)
    set(keldo_serverbin ${keldo_pc_serverbin})
  endif()
  if(keldo_pc_datadir)
    set(keldo_datadir ${keldo_pc_datadir})
  endif()
endif()
# A build tree configured before kept CUPS's own directories as these variables' values by
# default; such a value (the old description, CUPS's directory) was not given, and is dropped.
foreach(kind serverbin datadir)
  string(TOUPPER ${kind} name)
  get_property(doc CACHE KELDO_CUPS_${name} PROPERTY HELPSTRING)
  if(doc MATCHES "^CUPS's (server|data) directory \\([^)]*\\)$"
     AND "${KELDO_CUPS_${name}}" STREQUAL "${keldo_${kind}}")
    unset(KELDO_CUPS_${name} CACHE)
  endif()
endforeach()
set(KELDO_CUPS_SERVERBIN "" CACHE PATH
    "CUPS's server directory to install the filter in (empty: under the prefix)")
set(KELDO_CUPS_DATADIR "" CACHE PATH
    "CUPS's data directory to install the PPDs and MIME files in (empty: under the prefix)")

# keldo_cups_directory(VARIABLE GIVEN CUPS_DIRECTORY FALLBACK): the directory to install into:
# the one given, else CUPS's directory relative to /usr (FALLBACK when CUPS's lies elsewhere).
function(keldo_cups_directory variable given cups_directory fallback)
  if(given)
    set(${variable} ${given} PARENT_SCOPE)
  elseif(cups_directory MATCHES "^/usr/(.+)$")
    set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${variable} ${fallback} PARENT_SCOPE)
  endif()
endfunction()
keldo_cups_directory(keldo_install_serverbin "${KELDO_CUPS_SERVERBIN}" ${keldo_serverbin} lib/cups)
keldo_cups_directory(keldo_install_datadir "${KELDO_CUPS_DATADIR}" ${keldo_datadir} share/cups)
# For the tests: CUPS's own directories, and where the installation puts the driver.
set(KELDO_CUPS_SYSTEM_DIRS ${keldo_serverbin} ${keldo_datadir})
set(KELDO_CUPS_INSTALL_DIRS ${keldo_install_serverbin} ${keldo_install_datadir})

# The PPDs, compiled at build time into build/cups/ppd.
find_program(KELDO_PPDC ppdc REQUIRED)
set(KELDO_PPD_DIR ${PROJECT_BINARY_DIR}/cups/ppd)
configure_file(${KELDO_CUPS_DRIVER_DIR}/keldo.drv.in ${PROJECT_BINARY_DIR}/cups/keldo.drv @ONLY)
set(KELDO_PPDS ${KELDO_PPD_DIR}/keldo-pcpr.ppd ${KELDO_PPD_DIR}/keldo-escp.ppd)
add_custom_command(OUTPUT ${KELDO_PPDS}
                   COMMAND ${KELDO_PPDC} -d ${KELDO_PPD_DIR} ${PROJECT_BINARY_DIR}/cups/keldo.drv
                   DEPENDS ${PROJECT_BINARY_DIR}/cups/keldo.drv VERBATIM)
add_custom_target(cups_ppds ALL DEPENDS ${KELDO_PPDS})
add_dependencies(keldo-cups cups_ppds)

# man keldo-cups(8), compressed as the other pages are, its .TH line naming this version.
keldo_man_page(man/keldo-cups.8 ${CMAKE_INSTALL_MANDIR}/man8 keldo-cups)
add_custom_target(cups_man_page ALL DEPENDS ${PROJECT_BINARY_DIR}/man/keldo-cups.8.gz)
add_dependencies(keldo-cups cups_man_page)

keldo_install_program(keldo-cups keldo-cups ${keldo_install_serverbin}/filter)
install(FILES ${KELDO_PPDS} DESTINATION ${keldo_install_datadir}/model/keldo COMPONENT keldo-cups)
install(FILES ${KELDO_CUPS_DRIVER_DIR}/keldo.types ${KELDO_CUPS_DRIVER_DIR}/keldo.convs
        DESTINATION ${keldo_install_datadir}/mime COMPONENT keldo-cups)
# lintian's one info for the package, the man page of a program outside the PATH, is overridden
# with its reason.
install(FILES ${KELDO_DEBIAN_DIR}/keldo-cups.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME keldo-cups
        COMPONENT keldo-cups)
# The filter runs keldo's own file mode linked in, yet the package follows keldo's version
# exactly: the two print the same bytes for the same data file. cups-client holds lpadmin and
# lp, with which the queue is set up and tried (cups-daemon only suggests it).
keldo_debian_package(keldo-cups SECTION utils
  DESCRIPTION "CUPS driver for keldo's Code 39 barcodes on dot-matrix printers
keldo-cups lets a CUPS print server print keldo data files on NEC PC-PR and
Epson ESC/P dot-matrix printers: the filter turns a data file into the
printer's bytes with keldo's own file mode, and the queue's options stand
for keldo's switches. Any IPP client (lp, lpr, another CUPS) prints the
data file as it is, without keldo installed there.
.
The package holds the filter, the PPDs for both command sets (lpadmin -m
keldo/keldo-pcpr.ppd or keldo/keldo-escp.ppd) and the MIME type of keldo
data files."
  DEPENDS "keldo (= ${KELDO_DEBIAN_VERSION})" cups-daemon
  RECOMMENDS cups-client)
