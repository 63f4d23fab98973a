// Loaded into det4 with LD_PRELOAD: the first tcsetattr that waits for the
// output to drain (TCSAFLUSH) fails with EINTR, as it does when a signal
// comes while a stopped terminal (Ctrl-S) holds the output back. A pseudo-
// terminal never holds it back, so the shim stands in. The signal named by
// number in DET4_SHIM_SIGNAL is raised first, for det4's handler to note.
// With DET4_SHIM_CALL=TCSANOW the signal comes instead at the first call
// that does not wait, which then goes through. With DET4_SHIM_ERRNO, a
// number, the call fails with that error instead (EIO, say, from a
// terminal that has gone away), with or without a signal. The file
// DET4_SHIM_FIRED is made when the shim fires, so that a test knows it was
// there.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

extern "C" int tcsetattr(int fd, int when, const termios *modes) noexcept
{
	using function = int (*)(int, int, const termios *);
	static auto real = reinterpret_cast<function>(dlsym(RTLD_NEXT, "tcsetattr"));
	static bool fired = false;
	auto number = [](const char *name) {
		const char *value = std::getenv(name);
		return value != nullptr ? std::atoi(value) : 0;
	};
	int sig = number("DET4_SHIM_SIGNAL");
	int error = number("DET4_SHIM_ERRNO");
	const char *call = std::getenv("DET4_SHIM_CALL");
	int at = call != nullptr && std::strcmp(call, "TCSANOW") == 0 ? TCSANOW : TCSAFLUSH;
	if ((sig != 0 || error != 0) && when == at && !fired) {
		fired = true;
		if (const char *made = std::getenv("DET4_SHIM_FIRED"); made != nullptr)
			(void)close(open(made, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
		if (sig != 0)
			(void)std::raise(sig);
		if (error != 0 || when == TCSAFLUSH) {
			errno = error != 0 ? error : EINTR;
			return -1;
		}
	}
	return real(fd, when, modes);
}
