# The printer application: the program and its man page, the package keldo-printer-app.
if(KELDO_PRINTER_APP)
  keldo_install_program(keldo-printer-app keldo-printer-app)
  keldo_man_page(man/keldo-printer-app.1 ${CMAKE_INSTALL_MANDIR}/man1 keldo-printer-app)
  keldo_man_page(man/ja/keldo-printer-app.1 ${CMAKE_INSTALL_MANDIR}/ja/man1 keldo-printer-app)
  add_custom_target(printer_app_man_page ALL
                    DEPENDS ${PROJECT_BINARY_DIR}/man/keldo-printer-app.1.gz
                            ${PROJECT_BINARY_DIR}/man/ja/keldo-printer-app.1.gz)
  # The systemd unit, under the prefix: /usr/lib/systemd/system in the package, where systemd looks.
  install(FILES ${PROJECT_SOURCE_DIR}/src/printer_app/service/keldo-printer-app.service
          DESTINATION lib/systemd/system COMPONENT keldo-printer-app)
  # lintian's one info for the package, a service without an init.d script, is overridden.
  install(FILES ${KELDO_DEBIAN_DIR}/keldo-printer-app.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME keldo-printer-app
          COMPONENT keldo-printer-app)
  # Each job runs the file mode of this very keldo's code, built in; keldo itself is what the
  # job's bytes are measured against, and what its README and man pages describe.
  keldo_debian_package(keldo-printer-app SECTION utils
    DESCRIPTION "IPP printer application for keldo's Code 39 barcodes
keldo-printer-app is an IPP printer (a PAPPL printer application) for NEC
PC-PR and Epson ESC/P dot-matrix printers on a network socket or a printer
device file. Each job runs keldo's own file mode on a keldo data file or a
list of lines and prints exactly what keldo prints with the same settings."
    DEPENDS "keldo (= ${KELDO_DEBIAN_VERSION})")
endif()
