# At install time, included by cmake_install.cmake twice: before det4's
# files are installed, and after. The first time it notes which of the
# folders DET4_INSTALL_DIRS (each relative to the prefix, or absolute), and
# of those above them, are not there yet; the second time it sets those,
# which the install has made, to 0755. mkdir takes the builder's umask off
# the mode that CMake asks for, so that without this an install under umask
# 002 makes group-writable folders, and one under 077 folders that no one
# else can read. The folders that were there before keep their modes.
# Under DESTDIR, a root made to be packed (cpack's, debhelper's), every
# folder down from it is set: cpack makes the prefix's folder before the
# install does.
if(NOT det4_noted)
	set(det4_noted ON)
	set(det4_made)
	string(REGEX REPLACE "/+$" "" root "$ENV{DESTDIR}")
	foreach(dir IN LISTS DET4_INSTALL_DIRS)
		if(NOT IS_ABSOLUTE "${dir}")
			set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
		endif()
		string(REGEX REPLACE "//+" "/" dir "${root}${dir}")
		while(NOT dir STREQUAL root)
			if(EXISTS "${dir}")
				string(FIND "${dir}" "${root}/" at)
				if(root STREQUAL "" OR NOT at EQUAL 0)
					break()
				endif()
			endif()
			list(APPEND det4_made "${dir}")
			get_filename_component(dir "${dir}" DIRECTORY)
		endwhile()
	endforeach()
else()
	set(det4_noted OFF)
	if(det4_made)
		list(REMOVE_DUPLICATES det4_made)
		file(CHMOD ${det4_made} DIRECTORY_PERMISSIONS
			OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
	endif()
endif()
