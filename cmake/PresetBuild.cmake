# det4_preset_build(TARGET PRESET BINARY_DIR [CONFIGURE ARG...] [TARGETS NAME...] [THEN COMMAND...]):
# builds this project once more, in BINARY_DIR, as the configure preset
# PRESET configures it (another architecture's toolchain, say), so that its
# settings live in the presets alone. The CONFIGURE ARGs go on the configure
# command (-DBUILD_TESTING=ON); TARGETS names the targets to build (all by
# default); THEN gives further commands to run after the build, each
# starting with COMMAND. The build makes warnings errors as this one does:
# the presets built for the test preset's suites are the packagers', whose
# warnings are only shown.
include(ExternalProject)

function(det4_preset_build target preset bin)
	# The presets' file is of version 6.
	if(CMAKE_VERSION VERSION_LESS 3.25)
		message(FATAL_ERROR "Building the ${preset} preset needs CMake 3.25 or later; this is CMake ${CMAKE_VERSION}")
	endif()
	cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "CONFIGURE;TARGETS;THEN")
	if(CMAKE_COMPILE_WARNING_AS_ERROR)
		list(APPEND arg_CONFIGURE -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	endif()
	# Under make the build is a sub-make, $(MAKE), which make hands its job
	# server: the build runs as many jobs at a time as this one's. make
	# hands it to nothing else, so `cmake --build` would run one job at a
	# time and warn. The presets' generator is Unix Makefiles.
	if(CMAKE_GENERATOR STREQUAL "Unix Makefiles")
		set(build $(MAKE) ${arg_TARGETS})
	else()
		set(build ${CMAKE_COMMAND} --build <BINARY_DIR>)
		if(arg_TARGETS)
			list(APPEND build --target ${arg_TARGETS})
		endif()
	endif()
	ExternalProject_Add(${target}
		SOURCE_DIR ${PROJECT_SOURCE_DIR}
		BINARY_DIR ${bin}
		CONFIGURE_COMMAND ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> --preset ${preset} ${arg_CONFIGURE}
		BUILD_COMMAND ${build} ${arg_THEN}
		INSTALL_COMMAND ""
		BUILD_ALWAYS ON)
endfunction()
