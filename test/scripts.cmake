# The scripts that set up the tests and what the guide says of them, checked
# as a contributor runs them (test/scripts_check.sh): the cache folder that
# the fetches and the configure share, quickstart.sh's install lines,
# which HACKING.md shows as they are on amd64, and the options that have
# quickstart.sh install the emulated machine.

add_test(NAME scripts.cache-folder
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh cache-folder ${CMAKE_CURRENT_BINARY_DIR}/scripts-cache)
if(DET4_ARCH STREQUAL amd64)
	add_test(NAME scripts.install-lines COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh install-lines)
endif()
add_test(NAME scripts.machine-asked COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh machine-asked)
