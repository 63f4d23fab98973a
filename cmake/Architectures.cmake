# The Debian architectures that det4 is built, tested and packaged for. For
# each: its GNU triplet (the prefix of its cross toolchain, and the folder
# of that toolchain's libraries), its multiarch folder, CMake's name for its
# processor, and its qemu-user emulator. The cross toolchain file
# (toolchains/linux.cmake) reads this table too.
set(DET4_ARCHES)
macro(det4_arch arch triplet multiarch processor qemu)
	list(APPEND DET4_ARCHES ${arch})
	set(DET4_${arch}_TRIPLET ${triplet})
	set(DET4_${arch}_MULTIARCH ${multiarch})
	set(DET4_${arch}_PROCESSOR ${processor})
	set(DET4_${arch}_QEMU ${qemu})
endmacro()
det4_arch(amd64 x86_64-linux-gnu x86_64-linux-gnu x86_64 qemu-x86_64)
det4_arch(arm64 aarch64-linux-gnu aarch64-linux-gnu aarch64 qemu-aarch64)
det4_arch(armhf arm-linux-gnueabihf arm-linux-gnueabihf armv7l qemu-arm)
det4_arch(i386 i686-linux-gnu i386-linux-gnu i686 qemu-i386)

# Sets DET4_ARCH to the architecture that this build's compiler makes
# programs for: the cross build's own, or the one whose multiarch folder
# holds the compiler's libraries; not the running kernel's, since a 32-bit
# system may run on a 64-bit kernel. Empty for a target that is none of the
# four (or not Debian's). Then, for every other architecture, finds its
# cross compiler and its emulator where they are installed
# (DET4_arm64_CXX, DET4_arm64_EMULATOR and so on).
macro(det4_find_architectures)
	set(DET4_ARCH ${DET4_TARGET_ARCH})
	foreach(arch IN LISTS DET4_ARCHES)
		if(NOT DET4_ARCH AND CMAKE_CXX_LIBRARY_ARCHITECTURE STREQUAL DET4_${arch}_MULTIARCH)
			set(DET4_ARCH ${arch})
		endif()
	endforeach()
	if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
		foreach(arch IN LISTS DET4_ARCHES)
			if(NOT arch STREQUAL DET4_ARCH)
				find_program(DET4_${arch}_CXX ${DET4_${arch}_TRIPLET}-g++)
				find_program(DET4_${arch}_EMULATOR ${DET4_${arch}_QEMU})
			endif()
		endforeach()
	endif()
endmacro()
