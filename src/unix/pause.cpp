// POSIX has no pause command: wait here for one key, echo and line editing
// off, as a Windows console's pause does. Every way out gives the terminal
// back as the pause found it, with the prompt's line ended: the key, and
// every signal that ends det4. A stop (Ctrl-Z) gives it back too; when det4
// is continued, the pause takes the terminal again and asks again.
//
// While another process group has the terminal (det4 stopped, or sent to
// the background), its modes are the shell's, and det4 leaves them alone:
// it put its own back before it stopped. Setting them from the background
// has the kernel stop det4 (SIGTTOU) until it is in the foreground again,
// as it stops any program that needs the terminal. Only a stop that det4
// cannot catch (SIGSTOP) leaves the pause's modes to the shell; sent to
// the background after it, det4 puts them back and stops again.

#include "console.hpp"
#include "signals.hpp"
#include "stdin_flags.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

termios saved; // the terminal's modes before the pause
termios raw;   // the pause's own: no echo, no line editing

// Whether the prompt is on the screen with its line still open.
volatile std::sig_atomic_t asked = 0;

// The stop key and a continue are noted in this pipe by their handler; the
// wait reads it and acts, free to do what a handler may not.
int wake[2] = {-1, -1};

constexpr int job_control[] = {SIGTSTP, SIGCONT};

bool open_wake()
{
	if (pipe(wake) != 0)
		return false;
	for (int fd : wake) {
		(void)fcntl(fd, F_SETFD, FD_CLOEXEC);
		(void)fcntl(fd, F_SETFL, O_NONBLOCK);
	}
	return true;
}

// Whether det4's process group has the terminal, or the terminal is not
// det4's controlling one, so that no shell keeps modes for it.
bool ours()
{
	pid_t foreground = tcgetpgrp(STDIN_FILENO);
	return foreground == getpgrp() || (foreground == -1 && errno == ENOTTY);
}

// tcsetattr, again while a signal interrupts it: TCSAFLUSH waits for the
// output to drain, which lasts as long as the terminal is stopped (Ctrl-S),
// and from the background det4 stops in it until fg.
bool set_modes(int when, const termios &modes)
{
	int r;
	while ((r = tcsetattr(STDIN_FILENO, when, &modes)) != 0 && errno == EINTR) {
	}
	return r == 0;
}

void end_line()
{
	(void)!write(STDOUT_FILENO, "\n", 1);
}

// Puts the terminal's modes back and ends the prompt's line, where det4
// has the terminal. Async-signal-safe: a signal that ends det4 calls it.
void give_back()
{
	if (!ours())
		return;
	(void)set_modes(TCSANOW, saved);
	if (asked != 0) {
		end_line();
		asked = 0;
	}
}

// Gives back the terminal, and standard input's flags, before the signal
// ends det4.
DET4_HANDLER void end_by(int sig)
{
	give_back();
	stdin_give_back();
	signals::end_by_default(sig);
}

DET4_HANDLER void note(int sig)
{
	int was = errno;
	auto byte = static_cast<unsigned char>(sig);
	(void)!write(wake[1], &byte, 1);
	errno = was;
}

// Calls f(sig, handler) for every signal that the pause handles.
template <class F>
void each_signal(F f)
{
	for (int sig : job_control)
		f(sig, note);
	signals::each_ending([&](int sig) { f(sig, end_by); });
}

// Whether setting the modes from the background would go through instead
// of stopping det4: SIGTTOU ignored or blocked.
bool background_may_set()
{
	sigset_t blocked;
	(void)sigemptyset(&blocked);
	return signals::ignored(SIGTTOU) ||
	       (sigprocmask(SIG_BLOCK, nullptr, &blocked) == 0 && sigismember(&blocked, SIGTTOU) == 1);
}

// Takes the terminal for the pause and asks for the key, on a line of its
// own. TCSAFLUSH drops what was typed ahead: only a key pressed after the
// prompt ends the pause.
bool take()
{
	if (!ours() && background_may_set())
		return false;
	if (!set_modes(TCSAFLUSH, raw))
		return false;
	if (asked != 0)
		end_line();
	asked = 1;
	console::say(texts::press_any_key);
	return true;
}

// Whether the terminal is still the pause's: whoever used it meanwhile, a
// shell while det4 was stopped, will have put echo or line editing back on.
bool still_ours()
{
	termios now;
	return tcgetattr(STDIN_FILENO, &now) == 0 && (now.c_lflag & (ICANON | ECHO)) == 0;
}

// Puts the terminal's modes back from the background, where a stop that
// det4 could not catch (SIGSTOP) left them the pause's, under the shell. A
// program in the background sets them with SIGTTOU blocked, which would
// stop it first. The prompt's line is left to be ended when det4 asks
// again: the shell has written its own lines meanwhile.
void give_back_from_background()
{
	if (!still_ours())
		return;
	sigset_t ttou, was;
	(void)sigemptyset(&ttou);
	(void)sigaddset(&ttou, SIGTTOU);
	(void)sigprocmask(SIG_BLOCK, &ttou, &was);
	(void)set_modes(TCSANOW, saved);
	(void)sigprocmask(SIG_SETMASK, &was, nullptr);
}

// Stops det4, as the stop key does, with the terminal given back already;
// continued, or never stopped (an orphaned process group may not stop), it
// takes the terminal again and asks again. The SIGCONT that continued it
// then finds the terminal ours.
bool stop()
{
	signals::handle(SIGTSTP, SIG_DFL);
	(void)std::raise(SIGTSTP);
	signals::handle(SIGTSTP, note);
	return take();
}

// Acts on a signal noted in the pipe; false where the pause cannot go on,
// for want of the terminal.
bool act(int sig)
{
	if (sig == SIGTSTP) {
		// The shell taking over must show what is typed to it.
		give_back();
		return stop();
	}
	// SIGCONT in the foreground without a stop of det4's own: after
	// SIGSTOP, which no process can catch, or with no stop at all. The
	// prompt stands unless someone else has used the terminal meanwhile.
	if (ours())
		return still_ours() || take();
	// SIGCONT in the background, after SIGSTOP and bg: the terminal is the
	// shell's, and det4 needs it, so it gives it back and stops until fg,
	// as after the stop key.
	give_back_from_background();
	return stop();
}

// Waits until the terminal has input, or until `ms` milliseconds have
// passed (-1: no limit), acting on signals meanwhile; false where there is
// no input to read.
bool input_within(int ms)
{
	for (;;) {
		pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {wake[0], POLLIN, 0}};
		int n = poll(fds, std::size(fds), ms);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		if ((fds[1].revents & POLLIN) != 0) {
			unsigned char sig;
			while (read(wake[0], &sig, 1) == 1)
				if (!act(sig))
					return false;
			continue;
		}
		return true; // input, or a hang-up that the read will report
	}
}

// The time in milliseconds, from whenever the clock started: in 64 bits,
// since a 32-bit long overflows once a machine has been up for 24.8 days.
long long now_ms()
{
	timespec now = {};
	(void)clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool read_key()
{
	unsigned char buf[32];
	ssize_t n;
	while ((n = read(STDIN_FILENO, buf, sizeof buf)) < 0 && errno == EINTR) {
	}
	return n > 0;
}

} // namespace

void console::pause()
{
	if (tcgetattr(STDIN_FILENO, &saved) != 0 || !open_wake())
		return;

	// A signal that det4 was started with ignored (trap '' INT, say) stays
	// ignored at the pause too.
	struct sigaction old[NSIG] = {};
	each_signal([&](int sig, void (*handler)(int)) {
		if (sigaction(sig, nullptr, &old[sig]) == 0 && old[sig].sa_handler != SIG_IGN)
			signals::handle(sig, handler);
	});

	raw = saved;
	raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
	raw.c_cc[VMIN] = 1;
	raw.c_cc[VTIME] = 0;
	if (take()) {
		// One key may send several bytes (an arrow sends three), which a
		// slow link may deliver apart: take what comes within a tenth of
		// a second of the first, so that nothing of the key is left over
		// for the shell, and nothing typed after it is taken.
		if (input_within(-1) && read_key()) {
			long long until = now_ms() + 100;
			while (input_within(static_cast<int>(std::clamp(until - now_ms(), 0LL, 100LL))) && read_key()) {
			}
		}
		give_back();
	}

	each_signal([&](int sig, void (*)(int)) { (void)sigaction(sig, &old[sig], nullptr); });
	// A stop noted after the last look at the pipe now does what it does
	// outside the pause, with the terminal given back already.
	unsigned char sig;
	while (::read(wake[0], &sig, 1) == 1)
		(void)std::raise(sig);
	(void)close(wake[0]);
	(void)close(wake[1]);
}
