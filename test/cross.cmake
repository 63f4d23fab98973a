# det4 for every other Debian architecture, cross-built with Debian's cross
# toolchain (crossbuild-essential-ARCH) through its preset, and run here
# under qemu-user with the toolchain's libraries as its root. Each test is
# named after its architecture: the unit tests, built and discovered by
# that build for its architecture with Debian's GoogleTest for it
# (test/fetch-gtest.sh fetches it), and the dialogue, hostile and terminal
# suites, which run from this build against its det4: all but the tests
# that terminal_test.cpp says are this machine's alone. The
# differential test takes each det4 among the builds it compares. Last,
# this machine's own det4 under its own qemu-user.

# The tests run a program by its path, so a det4 under qemu-user is the
# script `run`, which starts the program, the last word of ARGN, with the
# emulator's command, the words before it (each quoted). A library that the
# test preloads into det4 (the shim) is for det4, not for the emulator: the
# emulator sets it in det4's environment alone.
function(det4_emulated run)
	list(POP_BACK ARGN program)
	set(emulator)
	foreach(word IN LISTS ARGN)
		string(APPEND emulator "'${word}' ")
	endforeach()
	file(GENERATE OUTPUT ${run} CONTENT "#!/bin/sh
if [ -n \"\${LD_PRELOAD:-}\" ]; then
	set -- -E \"LD_PRELOAD=\$LD_PRELOAD\" '${program}' \"\$@\"
	unset LD_PRELOAD
else
	set -- '${program}' \"\$@\"
fi
exec ${emulator}\"\$@\"
"
		FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

foreach(arch IN LISTS DET4_ARCHES)
	if(arch STREQUAL DET4_ARCH)
		continue()
	endif()
	det4_fetched_gtest(gtest ${arch})
	find_path(DET4_${arch}_GTEST GTestConfig.cmake PATHS ${gtest} NO_DEFAULT_PATH)
	det4_not_found(missing DET4_${arch}_CXX DET4_${arch}_EMULATOR DET4_${arch}_GTEST)
	if(missing)
		det4_skip_suite(${arch}.skipped "not found: ${missing}. \
Install crossbuild-essential-${arch} and qemu-user, and run test/fetch-gtest.sh ${arch}")
		continue()
	endif()

	set(bin ${PROJECT_BINARY_DIR}/linux-${arch})
	det4_preset_build(det4_${arch} linux-${arch} ${bin}
		CONFIGURE -DBUILD_TESTING=ON -DGTest_DIR=${DET4_${arch}_GTEST} TARGETS det4 det4_unit det4_shim)

	# Its unit tests, as its own build listed them once it had built them.
	set(unit ${bin}/test/det4_unit[1]_tests.cmake)
	file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${arch}_unit.cmake "\
if(EXISTS \"${unit}\")
	include(\"${unit}\")
else()
	add_test(${arch}.det4_unit_NOT_BUILT ${arch}.det4_unit_NOT_BUILT)
endif()
")
	set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${arch}_unit.cmake)

	set(run ${bin}.sh)
	det4_emulated(${run} ${DET4_${arch}_EMULATOR} -L /usr/${DET4_${arch}_TRIPLET} ${bin}/det4)
	det4_suite(${arch} ${run} -Dash/EndingSignal.*/Realtime
		det4_dialogue det4_hostile det4_terminal SHIM ${bin}/test/libdet4_shim.so)
	list(APPEND DET4_BUILDS ${run})
endforeach()

# This machine's det4 under its own architecture's qemu-user, as a machine
# of another architecture runs it. qemu-user delivers signals its own way
# (on x86-64 it enters a handler off the stack's alignment), so the
# signals that end det4 at the pause are sent to it there too.
if(NOT DET4_ARCH)
	return()
endif()
find_program(DET4_QEMU ${DET4_${DET4_ARCH}_QEMU})
if(NOT DET4_QEMU)
	det4_skip_suite(qemu-${DET4_ARCH}.skipped "not found: ${DET4_${DET4_ARCH}_QEMU}. Install qemu-user")
	return()
endif()
set(run ${PROJECT_BINARY_DIR}/qemu-${DET4_ARCH}.sh)
det4_emulated(${run} ${DET4_QEMU} $<TARGET_FILE:det4>)
det4_suite(qemu-${DET4_ARCH} ${run} Dash/EndingSignal.*-*/Realtime det4_terminal)
