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

# qemu-user may keep to itself a signal that crashes a program, sent from
# outside (qemu 10 takes SIGABRT for its own), where det4's handler would give
# the terminal back. Sets `out` to a --gtest_filter's negative patterns for
# the cases of the EndingSignal table whose signal the emulator, the command
# in ARGN, does not pass on to the handler of the program it runs, as a probe
# built with `compiler` shows, and says which at the configure. `name` names
# the build.
function(det4_signals_kept out name compiler)
	set(probe ${CMAKE_CURRENT_BINARY_DIR}/signal_probe-${name})
	execute_process(COMMAND ${compiler} -o ${probe} ${CMAKE_CURRENT_SOURCE_DIR}/signal_probe.cpp
		RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
	set(patterns)
	string(JOIN " " emulator ${ARGN})
	if(failed)
		message(STATUS "${name}: signal_probe.cpp does not build with ${compiler}; every signal is sent")
	else()
		foreach(sig_case ABRT:Abort SEGV:Segv FPE:FloatingPoint SYS:BadSystemCall)
			string(REPLACE ":" ";" sig_case ${sig_case})
			list(GET sig_case 0 sig)
			list(GET sig_case 1 case)
			execute_process(COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/signal_probe.sh ${sig} ${ARGN} ${probe}
				RESULT_VARIABLE kept OUTPUT_QUIET ERROR_QUIET)
			if(kept EQUAL 2)
				message(STATUS "${name}: signal_probe never started under ${emulator}; SIG${sig} is sent to det4 all the same")
			elseif(kept)
				message(STATUS "${name}: Dash/EndingSignal.*/${case} left out: ${emulator} does not pass SIG${sig}, sent from outside, on to the program's handler")
				string(APPEND patterns ":Dash/EndingSignal.*/${case}")
			endif()
		endforeach()
	endif()
	set(${out} "${patterns}" PARENT_SCOPE)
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
	det4_signals_kept(kept ${arch} ${DET4_${arch}_CXX} ${DET4_${arch}_EMULATOR} -L /usr/${DET4_${arch}_TRIPLET})
	det4_suite(${arch} ${run} -Dash/EndingSignal.*/Realtime${kept}${DET4_NO_ZSH}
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
det4_signals_kept(kept qemu-${DET4_ARCH} ${CMAKE_CXX_COMPILER} ${DET4_QEMU})
det4_suite(qemu-${DET4_ARCH} ${run} Dash/EndingSignal.*-*/Realtime${kept} det4_terminal)
