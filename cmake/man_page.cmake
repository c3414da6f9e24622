# cmake -DPAGE=in -DOUTPUT=out.gz -DVERSION=x.y.z -P man_page.cmake: a man page as installed, its
# .TH line naming the project's version (whatever version the source page names), compressed
# as Debian ships man pages (-9; -n: no name or time stamp, so the same page gives the same file).
file(READ ${PAGE} text)
string(REGEX REPLACE "(\n\\.TH [^\n]* \")keldo [^\"]*\"" "\\1keldo ${VERSION}\"" versioned "${text}")
if(versioned STREQUAL text AND NOT text MATCHES "\n\\.TH [^\n]* \"keldo ${VERSION}\"")
  message(FATAL_ERROR "${PAGE}: no .TH line with a \"keldo VERSION\" field")
endif()
get_filename_component(name ${OUTPUT} NAME_WLE)
set(plain ${OUTPUT}.tmp/${name})
file(WRITE ${plain} "${versioned}")
execute_process(COMMAND gzip -9 -n -c ${plain} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
file(REMOVE_RECURSE ${OUTPUT}.tmp)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${plain}: ${status}")
endif()
