# The scripts that set up the tests and what the guide says of them, checked
# as a contributor runs them (test/scripts_check.sh): the cache folder that
# the fetches and the configure share, quickstart.sh's install lines,
# which HACKING.md shows as they are on amd64, the options that have
# quickstart.sh install the emulated machine, and the clone that the
# package tests build again, whatever the user's git settings.

add_test(NAME scripts.cache-folder
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh cache-folder ${CMAKE_CURRENT_BINARY_DIR}/scripts-cache)
if(DET4_ARCH STREQUAL amd64)
	add_test(NAME scripts.install-lines COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh install-lines)
endif()
add_test(NAME scripts.machine-asked COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh machine-asked)
find_package(Git QUIET)
if(GIT_FOUND)
	add_test(NAME scripts.clone COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh clone ${CMAKE_CURRENT_BINARY_DIR}/scripts-clone)
else()
	det4_skip_suite(scripts.clone.skipped "git not found: install git (./quickstart.sh install build)")
endif()
