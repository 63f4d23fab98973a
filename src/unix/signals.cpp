#include "signals.hpp"

void signals::handle(int sig, void (*handler)(int))
{
	struct sigaction action = {};
	action.sa_handler = handler;
	(void)sigemptyset(&action.sa_mask);
	(void)sigaction(sig, &action, nullptr);
}

bool signals::ignored(int sig)
{
	struct sigaction now = {};
	return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void signals::end_by_default(int sig)
{
	handle(sig, SIG_DFL);
	(void)std::raise(sig); // blocked while its handler runs, taken as it returns
}
