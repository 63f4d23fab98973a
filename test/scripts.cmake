# The scripts that set up the tests and what the guide says of them, checked
# as a contributor runs them (test/scripts_check.sh): the cache folder that
# the fetches and the configure share.

add_test(NAME scripts.cache-folder
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts_check.sh cache-folder ${CMAKE_CURRENT_BINARY_DIR}/scripts-cache)
