# The packages: the .deb of this machine's det4 and of each other
# architecture's, and the Windows .zip, made by cpack from the builds that
# the suites above ran against, must hold what those builds install, with
# manual pages that read the same to everyone, and pass lintian; and a
# second build of each, from a clone of this commit, in another folder and
# at another time, must give the same bytes. Where there is no commit, the
# package build must say that it records the time of the build; after a
# new commit, the packages must carry its time. Built under the umasks 002
# and 077, the .deb and the install must be the same as under 022.

find_program(DPKG_DEB dpkg-deb)
find_program(LINTIAN lintian)
find_program(MAN man)
find_program(MANDOC mandoc)
find_package(Git QUIET)
det4_not_found(missing DPKG_DEB LINTIAN MAN MANDOC GIT_EXECUTABLE DET4_ARCH)
if(missing)
	det4_skip_suite(package.skipped "not found: ${missing}. Install dpkg, lintian, man-db, mandoc and git, on amd64, arm64, armhf or i386")
	return()
endif()

# The builds that make a package: this one, the other architectures' that
# cross.cmake made, and the Windows program's.
set(configs ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
set(arches ${DET4_ARCH})
set(${DET4_ARCH}_build ${PROJECT_BINARY_DIR})
set(workflows package)
foreach(arch IN LISTS DET4_ARCHES)
	if(TARGET det4_${arch})
		set(${arch}_build ${PROJECT_BINARY_DIR}/linux-${arch})
		list(APPEND configs ${${arch}_build}/CPackConfig.cmake)
		list(APPEND arches ${arch})
	endif()
endforeach()
if(TARGET det4_windows)
	list(APPEND configs ${PROJECT_BINARY_DIR}/windows-x86/CPackConfig.cmake)
	list(APPEND workflows windows)
endif()

set(packages ${PROJECT_BINARY_DIR}/package)
add_test(NAME package.make
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/make_packages.sh ${CMAKE_CPACK_COMMAND} ${packages} ${configs})
set_tests_properties(package.make PROPERTIES FIXTURES_SETUP packages COST 100)

set(native_deb ${packages}/${PROJECT_NAME}_${PROJECT_VERSION}_${DET4_ARCH}.deb)
set(debs)
foreach(arch IN LISTS arches)
	set(run)
	if(NOT arch STREQUAL DET4_ARCH)
		set(run ${DET4_${arch}_EMULATOR} -L /usr/${DET4_${arch}_TRIPLET})
	endif()
	set(deb ${packages}/${PROJECT_NAME}_${PROJECT_VERSION}_${arch}.deb)
	list(APPEND debs ${deb})
	add_test(NAME package.deb.${arch}
		COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/package_check.sh deb ${deb} ${${arch}_build}
			${native_deb} ${locales} ${CMAKE_CURRENT_BINARY_DIR}/package-${arch} ${run})
	set_tests_properties(package.deb.${arch} PROPERTIES FIXTURES_REQUIRED packages)
endforeach()
add_test(NAME package.lintian COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/package_check.sh lintian ${debs})
set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED packages COST 50)
if(TARGET det4_windows)
	add_test(NAME package.zip
		COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/package_check.sh zip
			${packages}/${PROJECT_NAME}-${PROJECT_VERSION}-win32.zip)
	set_tests_properties(package.zip PROPERTIES FIXTURES_REQUIRED packages)
endif()

if(NOT DET4_GIT_CHECKOUT)
	set(why "no git history of det4's here, to build its commit again: test a clone of det4")
	if(DET4_GIT_REFUSES)
		set(why "git will not read this tree (${DET4_GIT_REFUSES}), to build its commit again: run the tests as the user who owns it")
	endif()
	det4_skip_suite(package.reproducible.skipped "${why}")
	return()
endif()
# Where no time stamp can be had, the package build says so; after a
# commit, the packages carry its time, even where cpack ran before the build.
# Where git will not read a tree, another user's, the package build says so
# and packs with the time of the build: shown as root alone, who can give a
# clone to another user.
set(modes unstamped restamped)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL 0)
	list(APPEND modes unowned)
else()
	message(STATUS "package.unowned: not run: only root can give a clone to another user, whose tree git will not read")
endif()
foreach(mode IN LISTS modes)
	add_test(NAME package.${mode}
		COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/time_stamps.sh ${mode} ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
			${DET4_ARCH} ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${mode})
endforeach()

# The second build sees SOURCE_DATE_EPOCH as this one did.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
	set(epoch SOURCE_DATE_EPOCH=set:$ENV{SOURCE_DATE_EPOCH})
else()
	set(epoch SOURCE_DATE_EPOCH=unset:)
endif()
add_test(NAME package.reproducible
	COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/reproducible.sh
		${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/reproducible ${PROJECT_BINARY_DIR} ${workflows})
set_tests_properties(package.reproducible PROPERTIES
	FIXTURES_REQUIRED packages ENVIRONMENT_MODIFICATION ${epoch} TIMEOUT 900 COST 100)

# The .deb and the install are the same whatever the builder's umask.
set(werror)
if(CMAKE_COMPILE_WARNING_AS_ERROR)
	set(werror -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
endif()
foreach(mask 002 077)
	add_test(NAME package.umask.${mask}
		COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/umask.sh ${mask} ${PROJECT_SOURCE_DIR}
			${CMAKE_CURRENT_BINARY_DIR}/umask-${mask} ${native_deb} ${PROJECT_BINARY_DIR} ${werror})
	set_tests_properties(package.umask.${mask} PROPERTIES
		FIXTURES_REQUIRED packages ENVIRONMENT_MODIFICATION ${epoch} TIMEOUT 600)
endforeach()
