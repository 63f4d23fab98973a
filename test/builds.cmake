# det4 built as packagers and contributors build it, other than the presets
# do (test/builds.sh), from this source: with Ninja Multi-Config, as one
# translation unit a target, for a C++ ABI that GoogleTest does not link
# with, and cross-built by hand for another architecture. Each builds with
# warnings as errors where this build has them.

set(options)
if(CMAKE_COMPILE_WARNING_AS_ERROR)
	list(APPEND options -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
endif()
set(scratch ${CMAKE_CURRENT_BINARY_DIR}/builds)
function(det4_build mode)
	add_test(NAME build.${mode}
		COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/builds.sh ${mode} ${PROJECT_SOURCE_DIR} ${scratch}/${mode} ${ARGN})
	# Each build runs compilers beside the other tests: two of CTest's
	# slots, started early.
	set_tests_properties(build.${mode} PROPERTIES TIMEOUT 900 COST 100 PROCESSORS 2)
endfunction()

det4_build(unity ${options})
det4_build(gtest-unlinkable ${options})

find_program(NINJA ninja)
find_program(DPKG_DEB dpkg-deb)
det4_not_found(missing NINJA DPKG_DEB)
if(missing)
	det4_skip_suite(build.multi-config.skipped "not found: ${missing}. Install ninja-build and dpkg")
else()
	det4_build(multi-config -DCMAKE_MAKE_PROGRAM=${NINJA} ${options})
endif()

# The first other architecture whose suites cross.cmake runs.
foreach(arch IN LISTS DET4_ARCHES)
	if(TARGET det4_${arch})
		det4_build(cross ${arch} ${DET4_${arch}_PROCESSOR} ${DET4_${arch}_CXX} ${options})
		return()
	endif()
endforeach()
det4_skip_suite(build.cross.skipped "no other architecture's suites run here (see the skipped test above), to cross-build by hand")
