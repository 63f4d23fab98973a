// POSIX has no pause command: wait here for one key, echo and line editing
// off, as a Windows console's pause does. Every way out gives the terminal
// back as the pause found it, with the prompt's line ended: the key, and
// every signal that ends det4. A stop (Ctrl-Z) gives it back too; when det4
// is continued, the pause takes the terminal again and asks again.
//
// While another process group has the terminal (det4 stopped, or sent to
// the background), its modes are the shell's, and det4 leaves them alone:
// a shell may have set its line editor's. Only modes that are exactly the
// pause's own are det4's to put back from there: a stop that det4 cannot
// catch (SIGSTOP) leaves them at the terminal, under a shell that keeps no
// modes of its own. Taking the terminal from the background has the kernel
// stop det4 (SIGTTOU) until it is in the foreground again, as it stops any
// program that needs the terminal.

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

// How long after the key the pause takes what else comes, in milliseconds:
// the rest of a key that sends several bytes (an arrow sends three), which a
// slow link may deliver apart.
constexpr long long key_window = 100;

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

// Whether the terminal's modes are exactly the pause's own, which nobody
// has changed since: not a shell's, nor its line editor's, which may have
// echo and line editing off too. Async-signal-safe.
bool modes_are_the_pauses()
{
	termios now;
	return tcgetattr(STDIN_FILENO, &now) == 0 && now.c_iflag == raw.c_iflag && now.c_oflag == raw.c_oflag &&
	       now.c_cflag == raw.c_cflag && now.c_lflag == raw.c_lflag &&
	       std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(raw.c_cc));
}

void end_line()
{
	(void)!write(STDOUT_FILENO, "\n", 1);
}

// Puts the terminal's modes back as the pause found them. Async-signal-safe:
// a signal that ends det4 calls it. Where det4 has the terminal, it also
// ends the prompt's line. From the background it puts them back only where
// they are still the pause's own, with SIGTTOU blocked, which would stop
// det4 first; the prompt's line is left to be ended if det4 asks again,
// since the shell has written its own lines meanwhile.
void give_back()
{
	if (ours()) {
		(void)set_modes(TCSANOW, saved);
		if (asked != 0) {
			end_line();
			asked = 0;
		}
		return;
	}
	if (!modes_are_the_pauses())
		return;
	sigset_t ttou, was;
	(void)sigemptyset(&ttou);
	(void)sigaddset(&ttou, SIGTTOU);
	(void)sigprocmask(SIG_BLOCK, &ttou, &was);
	(void)set_modes(TCSANOW, saved);
	(void)sigprocmask(SIG_SETMASK, &was, nullptr);
}

// Gives back the terminal, and standard input's flags, before the signal
// ends det4.
DET4_HANDLER void end_at_pause(int sig)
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
	signals::each_ending([&](int sig) { f(sig, end_at_pause); });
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
// prompt ends the pause. From the background det4 stops in it until fg;
// where it would not stop, it would set the modes under the shell, and the
// pause gives up instead.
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

// Stops det4, as the stop key does, with the terminal given back already;
// returns when det4 is continued, or at once where it may not stop (an
// orphaned process group). The stop key's handler is put back as it was.
void stop()
{
	struct sigaction stop_key = {}, was = {};
	stop_key.sa_handler = SIG_DFL;
	(void)sigaction(SIGTSTP, &stop_key, &was);
	(void)std::raise(SIGTSTP);
	(void)sigaction(SIGTSTP, &was, nullptr);
}

// Acts on a signal noted in the pipe, before the key or, once it has come,
// within its window; false where the pause is over: for want of the
// terminal, or, after the key, where a stop or someone else's modes broke
// into its window.
bool act(int sig, bool key_came)
{
	if (sig == SIGTSTP) {
		// The shell taking over must show what is typed to it.
		give_back();
		stop();
		// Continued, det4 asks again, unless the key has ended the
		// pause already.
		return !key_came && take();
	}
	// SIGCONT without a stop of det4's own: after SIGSTOP, which no process
	// can catch, or with no stop at all. Where det4 has the terminal with
	// the pause's modes, the prompt stands.
	if (ours() && modes_are_the_pauses())
		return true;
	if (key_came) {
		give_back();
		return false;
	}
	// Someone else has set the modes meanwhile (a shell, while det4 was
	// stopped), or det4 is in the background, after SIGSTOP and bg: the
	// pause's modes go back where they are left, and the pause takes the
	// terminal again, waiting in the background until fg.
	if (!ours())
		give_back();
	return take();
}

// The time in milliseconds, from whenever the clock started: in 64 bits,
// since a 32-bit long overflows once a machine has been up for 24.8 days.
long long now_ms()
{
	timespec now = {};
	(void)clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits until the terminal has input, acting on signals meanwhile; once the
// key has come, only until `until` (a time of now_ms), however many signals
// come. False where there is no input to read: the window has passed, or
// the pause is over.
bool input(const long long *until = nullptr)
{
	for (;;) {
		int ms = -1;
		if (until != nullptr)
			ms = static_cast<int>(std::clamp(*until - now_ms(), 0LL, key_window));
		pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {wake[0], POLLIN, 0}};
		int n = poll(fds, std::size(fds), ms);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		if ((fds[1].revents & POLLIN) != 0) {
			unsigned char sig;
			while (read(wake[0], &sig, 1) == 1)
				if (!act(sig, until != nullptr))
					return false;
			continue;
		}
		return true; // input, or a hang-up that the read will report
	}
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
	raw = saved;
	raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
	raw.c_cc[VMIN] = 1;
	raw.c_cc[VTIME] = 0;

	// A signal that det4 was started with ignored (trap '' INT, say) stays
	// ignored at the pause too.
	struct sigaction old[NSIG] = {};
	each_signal([&](int sig, void (*handler)(int)) {
		if (sigaction(sig, nullptr, &old[sig]) == 0 && old[sig].sa_handler != SIG_IGN)
			signals::handle(sig, handler);
	});

	if (take()) {
		// The key, with what comes within its window, so that nothing of
		// it is left over for the shell, and nothing typed after it is
		// taken.
		if (input() && read_key()) {
			const long long until = now_ms() + key_window;
			while (input(&until) && read_key()) {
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
