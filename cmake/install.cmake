# Installation (`cmake --install`) and the Debian package (`cpack -G DEB`) of the same files.
include(GNUInstallDirs)
install(TARGETS keldo keldo-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Man pages are installed compressed, as Debian ships them (-n: no time stamp, so the same page
# gives the same file).
set(KELDO_MAN_PAGES)
foreach(page keldo.1 keldo-preview.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                     COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/man/${page} > ${compressed}
                     DEPENDS ${PROJECT_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND KELDO_MAN_PAGES ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${KELDO_MAN_PAGES})
# Whatever builds keldo (./run builds only the programs) builds what its installation needs.
add_dependencies(keldo man_pages)
install(FILES ${KELDO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldo)
set(CPACK_PACKAGE_CONTACT "keldo maintainers <keldo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Code 39 barcodes on NEC PC-PR and Epson ESC/P dot-matrix printers")
set(CPACK_PACKAGE_DESCRIPTION
    "keldo prints Code 39 barcodes, one from the command line or many from a data file, as the\n\
bit-image graphics of NEC PC-PR and Epson ESC/P dot-matrix printers, to a printer device, a\n\
parallel port, a CUPS queue, a network printer or a pipe. keldo-preview draws such printer\n\
byte streams as PNG pages and reads the barcodes on them back.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# keldo loads libcups only for a cups: destination (dlopen), so shlibdeps cannot see it;
# keldo-preview draws the pages' text in IPAGothic, else Noto Sans Mono CJK JP.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, fonts-ipafont-gothic | fonts-noto-cjk")
include(CPack)
