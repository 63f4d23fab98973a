// Loaded into det4 with LD_PRELOAD, it brings about what a pseudo-terminal
// and a quick machine never do, the first time det4 makes the call that
// DET4_SHIM_CALL names:
// - TCSAFLUSH (the default): the tcsetattr that waits for the output to
//   drain fails with EINTR, as it does when a signal comes while a stopped
//   terminal (Ctrl-S) holds the output back. The signal named by number in
//   DET4_SHIM_SIGNAL is raised first, for det4's handler to note.
// - TCSANOW: the signal comes at the first tcsetattr that does not wait,
//   which then goes through.
// - F_SETFL: the signal comes just after det4 first changes standard
//   input's file status flags.
// With DET4_SHIM_ERRNO, a number, the tcsetattr fails with that error
// instead (EIO, say, from a terminal that has gone away), with or without a
// signal. The file DET4_SHIM_FIRED is made when the shim fires, so that a
// test knows it was there.
//
// With DET4_SHIM_CLOCK, a number of milliseconds, the monotonic clock reads
// that at det4's first look at it, and runs on from there: as on a machine
// that has been up that long.

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

long long number(const char *name)
{
	const char *value = std::getenv(name);
	return value != nullptr ? std::atoll(value) : 0;
}

bool at(const char *call)
{
	const char *named = std::getenv("DET4_SHIM_CALL");
	return std::strcmp(named != nullptr ? named : "TCSAFLUSH", call) == 0;
}

// Makes DET4_SHIM_FIRED, for the test to see that the shim did its work.
void mark()
{
	if (const char *made = std::getenv("DET4_SHIM_FIRED"); made != nullptr)
		(void)close(open(made, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
}

// Whether the shim fires now, the first time it is asked, where it has
// something to do: it makes DET4_SHIM_FIRED and raises DET4_SHIM_SIGNAL.
bool fire()
{
	static bool fired = false;
	int sig = static_cast<int>(number("DET4_SHIM_SIGNAL"));
	if (fired || (sig == 0 && number("DET4_SHIM_ERRNO") == 0))
		return false;
	fired = true;
	mark();
	if (sig != 0)
		(void)std::raise(sig);
	return true;
}

// The C library's own function of that name.
template <class Function>
Function next(const char *name)
{
	return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The name under which the C library has the clock_gettime that det4
// calls: with a 64-bit time_t on a 32-bit system (Debian 13's armhf),
// <time.h> turns each call into one of __clock_gettime64.
#if defined(__USE_TIME_BITS64) && __TIMESIZE == 32
constexpr const char *clock_gettime_name = "__clock_gettime64";
#else
constexpr const char *clock_gettime_name = "clock_gettime";
#endif

} // namespace

extern "C" int tcsetattr(int fd, int when, const termios *modes) noexcept
{
	static auto real = next<int (*)(int, int, const termios *)>("tcsetattr");
	if (at(when == TCSANOW ? "TCSANOW" : when == TCSAFLUSH ? "TCSAFLUSH" : "") && fire()) {
		int error = static_cast<int>(number("DET4_SHIM_ERRNO"));
		if (error != 0 || when == TCSAFLUSH) {
			errno = error != 0 ? error : EINTR;
			return -1;
		}
	}
	return real(fd, when, modes);
}

extern "C" int fcntl(int fd, int cmd, ...)
{
	static auto real = next<int (*)(int, int, ...)>("fcntl");
	// The argument as the call passes it: none, an int, or a pointer.
	int r;
	va_list args;
	va_start(args, cmd);
	switch (cmd) {
	case F_GETFD:
	case F_GETFL:
	case F_GETOWN:
	case F_GETSIG:
	case F_GETLEASE:
	case F_GETPIPE_SZ:
	case F_GET_SEALS:
		r = real(fd, cmd);
		break;
	case F_DUPFD:
	case F_DUPFD_CLOEXEC:
	case F_SETFD:
	case F_SETFL:
	case F_SETOWN:
	case F_SETSIG:
	case F_SETLEASE:
	case F_NOTIFY:
	case F_SETPIPE_SZ:
	case F_ADD_SEALS:
		r = real(fd, cmd, va_arg(args, int));
		break;
	default:
		r = real(fd, cmd, va_arg(args, void *));
		break;
	}
	va_end(args);
	if (fd == STDIN_FILENO && cmd == F_SETFL && at("F_SETFL"))
		(void)fire();
	return r;
}

extern "C" int clock_gettime(clockid_t clock, timespec *now) noexcept
{
	static auto real = next<int (*)(clockid_t, timespec *)>(clock_gettime_name);
	int r = real(clock, now);
	const char *moved = std::getenv("DET4_SHIM_CLOCK");
	if (r != 0 || clock != CLOCK_MONOTONIC || moved == nullptr)
		return r;
	// Nanoseconds to add to the real clock, fixed at the first reading.
	constexpr long long billion = 1000000000;
	static const long long shift = (mark(), std::atoll(moved) * 1000000 - (now->tv_sec * billion + now->tv_nsec));
	long long t = now->tv_sec * billion + now->tv_nsec + shift;
	now->tv_sec = static_cast<time_t>(t / billion);
	now->tv_nsec = static_cast<decltype(now->tv_nsec)>(t % billion);
	return r;
}
