# The Windows program, cross-built with MinGW-w64 beside the native one: the
# 32-bit det4.exe that users get has its headers, imports and version
# checked, and the dialogue suite (all but its Locale table: det4.exe reads
# no locale), the console test and the differential test run against it
# under wine64, in WoW64 mode with the i386 Windows DLLs of Debian's
# libwine:i386 (test/fetch-wine-i386.sh fetches them). Its .zip is among
# the packages (packages.cmake).
# Where this kernel runs no 32-bit code, the suite runs in a virtual
# machine that qemu emulates (test/vm/prepare.sh makes it).

option(DET4_WINDOWS_IN_VM "Run the Windows suite in the emulated machine even where this kernel runs 32-bit code" OFF)

if(NOT DET4_ARCH STREQUAL amd64)
	det4_skip_suite(windows.skipped "wine64 runs the 32-bit x86 det4.exe, in its WoW64 mode, only on amd64, and this is ${DET4_ARCH}")
	return()
endif()

find_program(MINGW_X86_CXX i686-w64-mingw32-g++)
find_program(MINGW_OBJDUMP NAMES i686-w64-mingw32-objdump x86_64-w64-mingw32-objdump)
find_program(WINE64 wine64 PATHS /usr/lib/wine)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
find_path(DET4_WINE_I386_DLLS kernel32.dll
	PATHS ${cache}/wine-i386/i386-windows /usr/lib/i386-linux-gnu/wine/i386-windows NO_DEFAULT_PATH)

det4_not_found(missing MINGW_X86_CXX MINGW_OBJDUMP WINE64 WINESERVER DET4_WINE_I386_DLLS)
if(missing)
	det4_skip_suite(windows.skipped
		"not found: ${missing}. Install g++-mingw-w64-i686, wine and wine64 and run test/fetch-wine-i386.sh")
	return()
endif()

set(exe ${PROJECT_BINARY_DIR}/windows-x86/det4.exe)
det4_preset_build(det4_windows windows-x86 ${PROJECT_BINARY_DIR}/windows-x86)

add_test(NAME windows.x86.exe
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_exe.sh ${MINGW_OBJDUMP} ${exe} ${PROJECT_VERSION})

# A wine prefix takes a while to create: once per run, for every case.
set(wineprefix ${CMAKE_CURRENT_BINARY_DIR}/wineprefix)
target_compile_definitions(det4_harness PRIVATE
	DET4_WINE="${WINE64}" DET4_WINEPREFIX="${wineprefix}" DET4_WINEDLLPATH="${DET4_WINE_I386_DLLS}")
add_test(NAME windows.wineprefix
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wineprefix.sh ${WINE64} ${WINESERVER} ${wineprefix} ${DET4_WINE_I386_DLLS})
set_tests_properties(windows.wineprefix PROPERTIES FIXTURES_SETUP wineprefix COST 100)

add_executable(det4_windows_console windows_console_test.cpp)
target_link_libraries(det4_windows_console PRIVATE det4_harness GTest::gtest_main)

# The suites that run the Windows program: the dialogue suite, but for the
# tests that this --gtest_filter leaves out (det4.exe reads no locale), and
# the console test. The terminal and hostile suites test what the POSIX
# layer does, which the Windows program has not.
set(not_windows -Dialogue/Locale.*)

# Whether this kernel runs 32-bit code, which a probe asks at every
# configure: try_run keeps its answers in the cache, which would outlast a
# change of kernel.
unset(ia32_runs CACHE)
unset(ia32_compiles CACHE)
try_run(ia32_runs ia32_compiles ${CMAKE_CURRENT_BINARY_DIR}/ia32_probe ${CMAKE_CURRENT_SOURCE_DIR}/ia32_probe.cpp)
if(ia32_runs EQUAL 0 AND NOT DET4_WINDOWS_IN_VM)
	# One wine server for the whole run, and wine's own services with it,
	# started here: started by a test's wine, they would hold that test's
	# output open for as long as they run.
	add_test(NAME windows.wineserver.start COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${wineprefix}
		WINEDLLPATH=${DET4_WINE_I386_DLLS} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
		sh -c "exec </dev/null >/dev/null 2>&1; \"$0\" --persistent && exec \"$1\" cmd /c exit" ${WINESERVER} ${WINE64})
	set_tests_properties(windows.wineserver.start PROPERTIES FIXTURES_SETUP wineserver
		FIXTURES_REQUIRED wineprefix TIMEOUT 60)
	add_test(NAME windows.wineserver.stop
		COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wineserver_stop.sh ${WINESERVER} ${wineprefix})
	set_tests_properties(windows.wineserver.stop PROPERTIES FIXTURES_CLEANUP wineserver)

	det4_suite(windows.x86 ${exe} ${not_windows} det4_dialogue det4_windows_console NEEDS wineserver)
	list(APPEND DET4_BUILDS ${exe})
	set(differential_needs FIXTURES_REQUIRED wineserver)
	return()
endif()

find_program(QEMU qemu-system-x86_64)
find_path(DET4_VM vmlinuz PATHS ${cache}/vm NO_DEFAULT_PATH)
if(NOT (QEMU AND DET4_VM))
	if(DET4_WINDOWS_IN_VM)
		set(why "DET4_WINDOWS_IN_VM asks for the virtual machine")
	else()
		set(why "this kernel runs no 32-bit code")
	endif()
	det4_skip_suite(windows.x86.skipped "${why}, and the virtual machine that runs det4.exe is not there. \
Install qemu-system-x86 and run test/vm/prepare.sh")
	return()
endif()
# One machine runs every suite, on all its processors, with one wine server
# for all; its differential test compares det4.exe with this build's det4.
# It is the longest test by far, so it starts first.
add_test(NAME windows.x86.vm
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/vm/run.sh ${DET4_VM}
		env DET4=${exe} DET4_BUILDS=${exe} GTEST_FILTER=${not_windows} WINEPREFIX=${wineprefix}
		sh ${CMAKE_CURRENT_SOURCE_DIR}/wine_suite.sh ${WINESERVER}
		$<TARGET_FILE:det4_dialogue> $<TARGET_FILE:det4_differential> $<TARGET_FILE:det4_windows_console>)
set_tests_properties(windows.x86.vm PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 1800 COST 1000)
