# The CUPS driver: the filter keldo-cups, the PPDs compiled from keldo.drv, the MIME type of keldo
# data files and its conversion. They go where CUPS looks (its server and data directories, as
# cups-config names them), whatever CMAKE_INSTALL_PREFIX is; the cache variables below override
# them. All of it is the install component keldo-cups.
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
set(KELDO_CUPS_SERVERBIN ${keldo_serverbin} CACHE PATH "CUPS's server directory (filters)")
set(KELDO_CUPS_DATADIR ${keldo_datadir} CACHE PATH "CUPS's data directory (MIME types, PPDs)")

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

# man keldo-cups(8), compressed as the other pages are.
set(KELDO_CUPS_MAN ${PROJECT_BINARY_DIR}/man/keldo-cups.8.gz)
add_custom_command(OUTPUT ${KELDO_CUPS_MAN}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                   COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/man/keldo-cups.8 > ${KELDO_CUPS_MAN}
                   DEPENDS ${PROJECT_SOURCE_DIR}/man/keldo-cups.8 VERBATIM)
add_custom_target(cups_man_page ALL DEPENDS ${KELDO_CUPS_MAN})

install(TARGETS keldo-cups RUNTIME DESTINATION ${KELDO_CUPS_SERVERBIN}/filter
        COMPONENT keldo-cups)
install(FILES ${KELDO_PPDS} DESTINATION ${KELDO_CUPS_DATADIR}/model/keldo COMPONENT keldo-cups)
install(FILES ${KELDO_CUPS_DRIVER_DIR}/keldo.types ${KELDO_CUPS_DRIVER_DIR}/keldo.convs
        DESTINATION ${KELDO_CUPS_DATADIR}/mime COMPONENT keldo-cups)
install(FILES ${KELDO_CUPS_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT keldo-cups)
