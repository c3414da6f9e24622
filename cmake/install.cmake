# Installation (`cmake --install`) in the components that are the Debian packages
# (cmake/package.cmake): keldo, the printer program, and keldo-preview, which alone needs zbar,
# ZXing, FreeType, fontconfig and libpng.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)

# keldo_install_program(TARGET COMPONENT [DIRECTORY]): a program in bin, or in DIRECTORY (an
# absolute one stays as it is). A stripped installation (cpack, cmake --install --strip) also
# drops the compiler's .comment section, as Debian's dh_strip does.
function(keldo_install_program target component)
  set(directory ${CMAKE_INSTALL_BINDIR})
  if(ARGC GREATER 2)
    set(directory ${ARGV2})
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${directory} COMPONENT ${component})
  if(IS_ABSOLUTE ${directory})
    set(installed "\$ENV{DESTDIR}${directory}/${target}")
  else()
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${directory}/${target}")
  endif()
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                                          --remove-section=.note ${installed}
                                  COMMAND_ERROR_IS_FATAL ANY)
                endif()"
          COMPONENT ${component})
endfunction()

# Man pages are installed compressed, their .TH line naming the project's version.
# keldo_man_page(SOURCE DESTINATION COMPONENT)
set(KELDO_MAN_PAGES)
function(keldo_man_page source destination component)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${source})
  set(compressed ${PROJECT_BINARY_DIR}/${relative}.gz)
  get_filename_component(directory ${compressed} DIRECTORY)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
                     COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/${source}
                             -DOUTPUT=${compressed} -DVERSION=${PROJECT_VERSION}
                             -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
                     VERBATIM)
  install(FILES ${compressed} DESTINATION ${destination} COMPONENT ${component})
  set(KELDO_MAN_PAGES ${KELDO_MAN_PAGES} ${compressed} PARENT_SCOPE)
endfunction()

# keldo: the program, its man pages (English and Japanese), the README and the examples.
keldo_install_program(keldo keldo)
keldo_man_page(man/keldo.1 ${CMAKE_INSTALL_MANDIR}/man1 keldo)
keldo_man_page(man/ja/keldo.1 ${CMAKE_INSTALL_MANDIR}/ja/man1 keldo)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT keldo)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT keldo)
# libcups is loaded only for a cups: destination (dlopen), so shlibdeps cannot see it, and a
# machine that prints to a device needs none of it.
keldo_debian_package(keldo SECTION utils
  DESCRIPTION "Code 39 barcodes on NEC PC-PR and Epson ESC/P dot-matrix printers
keldo prints Code 39 barcodes, one from the command line or many from a
data file, as the bit-image graphics of NEC PC-PR and Epson ESC/P
dot-matrix printers: to a printer device, a parallel port, a CUPS queue,
a network printer or a pipe. Its messages are Japanese.
.
libcups2 is needed only to print to a CUPS queue. keldo-preview shows
what keldo prints without a printer."
  SUGGESTS libcups2 keldo-preview)

# keldo-preview: the program and its man page. The single keldo package of 1.0.0 held it.
keldo_install_program(keldo-preview keldo-preview)
keldo_man_page(man/keldo-preview.1 ${CMAKE_INSTALL_MANDIR}/man1 keldo-preview)
# The pages' text is drawn in IPAGothic, else Noto Sans Mono CJK JP (found through fontconfig).
keldo_debian_package(keldo-preview SECTION utils
  DESCRIPTION "preview and decode keldo's dot-matrix printer output
keldo-preview draws a byte stream for NEC PC-PR or Epson ESC/P dot-matrix
printers, as keldo writes it, as PNG pages the way the printer would print
it, and reads the Code 39 barcodes on them back with two independent
decoders, zbar and ZXing-C++."
  RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk"
  BREAKS "keldo (<< ${KELDO_SPLIT_VERSION})"
  REPLACES "keldo (<< ${KELDO_SPLIT_VERSION})")

add_custom_target(man_pages ALL DEPENDS ${KELDO_MAN_PAGES})
# Whatever builds keldo alone (--target keldo) builds what its installation needs.
add_dependencies(keldo man_pages debian_changelog)
