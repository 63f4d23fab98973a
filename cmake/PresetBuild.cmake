# det4_preset_build(TARGET PRESET BINARY_DIR [CONFIGURE ARG...] [BUILD ARG...]):
# builds this project once more, in BINARY_DIR, as the configure preset
# PRESET configures it (another architecture's toolchain, say), so that its
# settings live in the presets alone. The CONFIGURE ARGs go on the configure
# command (-DBUILD_TESTING=ON), the BUILD ARGs on the build command: a
# --target, or further COMMANDs to run after it.
include(ExternalProject)

function(det4_preset_build target preset bin)
	cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "CONFIGURE;BUILD")
	ExternalProject_Add(${target}
		SOURCE_DIR ${PROJECT_SOURCE_DIR}
		BINARY_DIR ${bin}
		CONFIGURE_COMMAND ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> --preset ${preset} ${arg_CONFIGURE}
		BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> ${arg_BUILD}
		INSTALL_COMMAND ""
		BUILD_ALWAYS ON)
endfunction()
