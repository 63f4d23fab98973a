#pragma once

#include <csignal>

// Signal handling for the code that must give something back before a
// signal ends det4.
namespace signals {

// The signals that end det4: every signal whose default action ends a
// process, but SIGKILL, which no process can catch, and SIGPIPE, which det4
// ignores from its start; and the real-time signals, numbered at run time.
constexpr int ending[] = {
	SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
	SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
	SIGSTKFLT,
#endif
#ifdef SIGPOLL
	SIGPOLL,
#endif
#ifdef SIGPWR
	SIGPWR,
#endif
#ifdef SIGEMT
	SIGEMT,
#endif
};

#ifdef SIGRTMIN
inline int first_realtime()
{
	return SIGRTMIN;
}
inline int last_realtime()
{
	return SIGRTMAX < NSIG ? SIGRTMAX : NSIG - 1;
}
#else // a system without real-time signals: an empty range
inline int first_realtime()
{
	return 1;
}
inline int last_realtime()
{
	return 0;
}
#endif

// Calls f(sig) for every signal that ends det4.
template <class F>
void each_ending(F f)
{
	for (int sig : ending)
		f(sig);
	for (int sig = first_realtime(); sig <= last_realtime(); ++sig)
		f(sig);
}

// Sets `handler` for `sig`, with no other signal blocked while it runs.
void handle(int sig, void (*handler)(int));
// Whether det4 was started with `sig` ignored (trap '' INT, say), which
// it keeps so.
bool ignored(int sig);
// Ends det4 by `sig` as if it had not been caught, once the handler that
// calls this has returned. Async-signal-safe.
void end_by_default(int sig);

} // namespace signals

// On x86-64 a handler realigns the stack it is entered on: qemu-user as
// Debian 12 ships it (7.2) enters it 8 bytes off the alignment that the
// ABI promises, and the C library's SSE code that it calls faults.
#ifdef __x86_64__
#define DET4_HANDLER [[gnu::force_align_arg_pointer]]
#else
#define DET4_HANDLER
#endif
