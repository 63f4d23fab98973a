#include "stdin_flags.hpp"
#include "signals.hpp"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The flags as det4 found them, where it changed them; else -1.
volatile std::sig_atomic_t found = -1;
static_assert(sizeof found >= sizeof(int), "the flags are an int");

DET4_HANDLER void give_back_and_end(int sig)
{
	stdin_give_back();
	signals::end_by_default(sig);
}

} // namespace

void stdin_wait()
{
	int flags = fcntl(STDIN_FILENO, F_GETFL);
	if (flags == -1 || (flags & O_NONBLOCK) == 0)
		return;
	// Every way out gives the flags back before they change, so that a
	// signal that comes meanwhile finds them noted.
	found = flags;
	(void)std::atexit(stdin_give_back);
	signals::each_ending([](int sig) {
		if (!signals::ignored(sig))
			signals::handle(sig, give_back_and_end);
	});
	(void)fcntl(STDIN_FILENO, F_SETFL, flags & ~O_NONBLOCK);
}

void stdin_give_back()
{
	if (found != -1)
		(void)fcntl(STDIN_FILENO, F_SETFL, static_cast<int>(found));
}
