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

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int number(const char *name)
{
	const char *value = std::getenv(name);
	return value != nullptr ? std::atoi(value) : 0;
}

bool at(const char *call)
{
	const char *named = std::getenv("DET4_SHIM_CALL");
	return std::strcmp(named != nullptr ? named : "TCSAFLUSH", call) == 0;
}

// Whether the shim fires now, the first time it is asked, where it has
// something to do: it makes DET4_SHIM_FIRED and raises DET4_SHIM_SIGNAL.
bool fire()
{
	static bool fired = false;
	int sig = number("DET4_SHIM_SIGNAL");
	if (fired || (sig == 0 && number("DET4_SHIM_ERRNO") == 0))
		return false;
	fired = true;
	if (const char *made = std::getenv("DET4_SHIM_FIRED"); made != nullptr)
		(void)close(open(made, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
	if (sig != 0)
		(void)std::raise(sig);
	return true;
}

} // namespace

extern "C" int tcsetattr(int fd, int when, const termios *modes) noexcept
{
	using function = int (*)(int, int, const termios *);
	static auto real = reinterpret_cast<function>(dlsym(RTLD_NEXT, "tcsetattr"));
	if (at(when == TCSANOW ? "TCSANOW" : when == TCSAFLUSH ? "TCSAFLUSH" : "") && fire()) {
		int error = number("DET4_SHIM_ERRNO");
		if (error != 0 || when == TCSAFLUSH) {
			errno = error != 0 ? error : EINTR;
			return -1;
		}
	}
	return real(fd, when, modes);
}

extern "C" int fcntl(int fd, int cmd, ...)
{
	using function = int (*)(int, int, ...);
	static auto real = reinterpret_cast<function>(dlsym(RTLD_NEXT, "fcntl"));
	// The argument, where there is one, as the C library reads it: an int
	// or a pointer, in a pointer's room.
	va_list args;
	va_start(args, cmd);
	void *arg = va_arg(args, void *);
	va_end(args);
	int r = real(fd, cmd, arg);
	if (fd == STDIN_FILENO && cmd == F_SETFL && at("F_SETFL"))
		(void)fire();
	return r;
}
