// Tells whether an emulator passes a signal sent from outside on to the
// handler of the program it runs: with a handler set for the signal named
// in its argument (ABRT, SEGV, FPE or SYS), it says "ready" and waits; the handler says
// "caught" and ends it with status 0. Without the signal, it ends with
// status 1 after ten seconds.

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

extern "C" void caught(int)
{
	(void)!write(STDOUT_FILENO, "caught\n", 7);
	_exit(0);
}

} // namespace

int main(int argc, char **argv)
{
	struct {
		const char *name;
		int sig;
	} const signals[] = {{"ABRT", SIGABRT}, {"SEGV", SIGSEGV}, {"FPE", SIGFPE}, {"SYS", SIGSYS}};
	int sig = 0;
	for (const auto &s : signals)
		if (argc == 2 && std::strcmp(argv[1], s.name) == 0)
			sig = s.sig;
	if (sig == 0)
		return 2;
	struct sigaction action = {};
	action.sa_handler = caught;
	(void)sigaction(sig, &action, nullptr);
	(void)!write(STDOUT_FILENO, "ready\n", 6);
	for (int second = 0; second < 10; ++second)
		(void)sleep(1);
	return 1;
}
