# At cpack time, once the .deb is made: cpack gives each member of its ar
# archive (debian-binary, control.tar.gz, data.tar.gz) the mode of the file
# it made, as the builder's umask left it. Each is set to 0644, as dpkg-deb
# writes them, so that the package's bytes do not depend on the umask.
find_program(DD dd REQUIRED)
set(mode "100644  ")
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/ar-mode "${mode}")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
	if(NOT deb MATCHES "\\.deb$")
		continue()
	endif()
	file(READ ${deb} magic LIMIT 8)
	if(NOT magic STREQUAL "!<arch>\n")
		message(FATAL_ERROR "${deb} is not an ar archive")
	endif()
	file(SIZE ${deb} size)
	# Each member: a header of 60 characters, whose mode is at 40 and its
	# length at 48, then the member, padded to an even length.
	set(at 8)
	while(at LESS size)
		file(READ ${deb} header OFFSET ${at} LIMIT 60)
		string(SUBSTRING "${header}" 40 8 was)
		string(SUBSTRING "${header}" 48 10 length)
		string(SUBSTRING "${header}" 58 2 end)
		string(STRIP "${length}" length)
		if(NOT end STREQUAL "`\n" OR NOT length MATCHES "^[0-9]+$")
			message(FATAL_ERROR "${deb}: no ar header at ${at}")
		endif()
		if(NOT was STREQUAL mode)
			math(EXPR seek "${at} + 40")
			execute_process(COMMAND ${DD} of=${deb} bs=1 seek=${seek} count=8 conv=notrunc status=none
				INPUT_FILE ${CPACK_TOPLEVEL_DIRECTORY}/ar-mode COMMAND_ERROR_IS_FATAL ANY)
		endif()
		math(EXPR at "${at} + 60 + ${length} + ${length} % 2")
	endwhile()
endforeach()
