#!/bin/sh
# Usage: builds.sh multi-config|unity|gtest-unlinkable SOURCE SCRATCH [CMAKE_OPTION...]
#        builds.sh cross SOURCE SCRATCH ARCH PROCESSOR CXX [CMAKE_OPTION...]
# det4 from SOURCE built in SCRATCH as packagers and contributors build it,
# other than the presets do, configured with the options given besides:
# multi-config: with Ninja Multi-Config, as Visual Studio and Xcode build
#   too; its Release configuration built, tested, installed and packed,
#   its .deb with its dependencies read off its det4.
# unity: each target as one translation unit (CMAKE_UNITY_BUILD); built,
#   tested and installed.
# gtest-unlinkable: for a C++ ABI that Debian's GoogleTest was not built
#   for (libstdc++'s old std::string, as clang's libc++ is): det4 builds
#   and computes, the tests are left out with a line that says why, and
#   with DET4_REQUIRE_SUITES the configure fails, saying it.
# cross: a cross build by hand for the Debian architecture ARCH, as
#   debhelper makes one (the system, CMake's PROCESSOR and the cross
#   compiler CXX, no toolchain file): det4 and its unit tests, which the
#   configure runs under the qemu-user that it finds, and which must pass;
#   with DET4_CROSS_EMULATOR=OFF, or with a cache folder that holds no
#   GoogleTest for ARCH, the tests left out with a line saying why.
# The tests built and run are the unit tests, the dialogue suite and the
# differential test; this run's own build builds and runs the others, each
# a translation unit of its own, which take longer.
set -eu
mode=$1 source=$2 scratch=$3
shift 3
fail() { echo "$*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
build=$scratch/build log=$scratch/log

# Runs a step into the log, which a failing step shows.
step() { # COMMAND...
	"$@" >"$log" 2>&1 || { cat "$log"; fail "failed: $*"; }
}
# Whether the last step said TEXT.
said() { # TEXT
	grep -qF "$1" "$log" || { cat "$log"; fail "does not say: $1"; }
	echo "says: $1"
}
targets="det4 det4_locales det4_unit det4_dialogue det4_differential"
quick='^(library|Cases|Sj|Texts|Numbers|Failures|Names|Environment|Dialogue|Input|Expansion|Inputs|Hostile/Streams)[./]'
tests() { # CTEST_OPTION...
	step ctest --test-dir "$build" --no-tests=error --output-on-failure "$@"
	tail -n 3 "$log" | sed -n '/tests passed/p'
}
# det4 installed into SCRATCH/usr computes, and its manual pages are there.
installed() { # CMAKE_INSTALL_OPTION...
	step cmake --install "$build" --prefix "$scratch/usr" "$@"
	out=$(printf '1 2 3 4\n5 6 7 8\n2 6 4 8\n3 1 1 2\n' | LC_ALL=C.UTF-8 "$scratch/usr/bin/det4")
	case $out in
	*"结果为72"*) ;;
	*) fail "the installed det4 wrote: $out" ;;
	esac
	for page in share/man/man1/det4.1.gz share/man/zh_CN/man1/det4.1.gz; do
		[ -f "$scratch/usr/$page" ] || fail "the install lacks $page"
	done
	echo "installed: a det4 that computes 72, and its manual pages"
}

case $mode in
multi-config)
	step cmake -S "$source" -B "$build" -G "Ninja Multi-Config" "$@"
	# shellcheck disable=SC2086 # a word for each target
	step cmake --build "$build" --config Release --target $targets
	echo "built: its Release configuration"
	tests -C Release -R "$quick"
	installed --config Release
	step cpack --config "$build/CPackConfig.cmake" -C Release -B "$scratch/deb"
	deb=$(find "$scratch/deb" -maxdepth 1 -name '*.deb')
	depends=$(dpkg-deb --field "$deb" Depends)
	case $depends in
	"libc6 (>= "*) echo "packed: ${deb##*/}, which depends on $depends" ;;
	*) fail "${deb##*/} depends on: $depends" ;;
	esac
	;;
unity)
	step cmake -S "$source" -B "$build" -DCMAKE_UNITY_BUILD=ON "$@"
	# shellcheck disable=SC2086 # a word for each target
	step cmake --build "$build" --target $targets
	echo "built as one translation unit a target"
	tests -R "$quick"
	installed
	;;
gtest-unlinkable)
	step cmake -S "$source" -B "$build" -DCMAKE_CXX_FLAGS=-D_GLIBCXX_USE_CXX11_ABI=0 "$@"
	said "Tests left out: GoogleTest does not link with this compiler and these flags: undefined reference to"
	# All but library.exports, which needs no GoogleTest.
	step ctest --test-dir "$build" -N -E '^library[.]'
	said "Total Tests: 0"
	step cmake --build "$build" --target det4
	installed
	if cmake -S "$source" -B "$scratch/required" -DCMAKE_CXX_FLAGS=-D_GLIBCXX_USE_CXX11_ABI=0 \
		-DDET4_REQUIRE_SUITES=ON "$@" >"$log" 2>&1; then
		cat "$log"
		fail "with DET4_REQUIRE_SUITES, the configure went on"
	fi
	said "No tests: GoogleTest does not link"
	;;
cross)
	arch=$1 processor=$2 cxx=$3
	shift 3
	set -- -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$processor" -DCMAKE_CXX_COMPILER="$cxx" "$@"
	step cmake -S "$source" -B "$build" "$@"
	said "The tests of det4 for $arch run under"
	step cmake --build "$build"
	echo "built: det4 and its unit tests for $arch, listed under the emulator"
	tests -R "^$arch\\."
	step cmake -S "$source" -B "$scratch/no-emulator" -DDET4_CROSS_EMULATOR=OFF "$@"
	said "Tests left out: det4 for $arch cannot run here without an emulator"
	step env XDG_CACHE_HOME="$scratch/cache" cmake -S "$source" -B "$scratch/no-gtest" "$@"
	said "Tests left out: GoogleTest for $arch was not found"
	;;
*) fail "unknown mode $mode" ;;
esac
