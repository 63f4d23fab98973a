# Cross-builds for the Debian architecture DET4_TARGET_ARCH (arm64, armhf,
# i386 or amd64) with Debian's cross toolchain, crossbuild-essential-ARCH.
# The programs built run here under qemu-user, with the toolchain's
# libraries as their root.
include(${CMAKE_CURRENT_LIST_DIR}/../Architectures.cmake)
if(NOT DET4_TARGET_ARCH IN_LIST DET4_ARCHES)
	message(FATAL_ERROR "DET4_TARGET_ARCH is '${DET4_TARGET_ARCH}', not one of ${DET4_ARCHES}")
endif()
# The compiler checks read this file again, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DET4_TARGET_ARCH)

set(det4_triplet ${DET4_${DET4_TARGET_ARCH}_TRIPLET})
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${DET4_${DET4_TARGET_ARCH}_PROCESSOR})
set(CMAKE_CXX_COMPILER ${det4_triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DET4_${DET4_TARGET_ARCH}_QEMU} -L /usr/${det4_triplet})
set(CMAKE_FIND_ROOT_PATH /usr/${det4_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
