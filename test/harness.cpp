#include "harness.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char **environ;

#ifndef DET4_WINE // this build has no Windows program to test
#define DET4_WINE "wine64"
#define DET4_WINEPREFIX ""
#define DET4_WINEDLLPATH ""
#endif

namespace harness {

namespace {

using clock = std::chrono::steady_clock;

// The environment for det4: ours without its locale settings, and the
// run's. The Windows program takes no POSIX locale of its own, so under wine
// the run's settings go to wine only at a terminal, where they make the
// console's encoding; elsewhere wine runs in the C locale, where its own
// messages, the pause's among them, stay English. There wine's own errors
// go to the test's standard error, into its log, so that a run that wine
// fails says why (but for the note, at every start, that WoW64 is
// experimental); at a terminal they would mix with what det4 shows.
std::vector<std::string> child_env(const env &settings, bool terminal, bool wine)
{
	std::vector<std::string> all;
	bool wine_locale = wine && !terminal;
	if (wine)
		all = {"WINEPREFIX=" DET4_WINEPREFIX, "WINEDLLPATH=" DET4_WINEDLLPATH,
		       terminal ? "WINEDEBUG=-all" : "WINEDEBUG=fixme-all,err-environ",
		       "WINEDLLOVERRIDES=mscoree,mshtml="};
	if (wine_locale)
		all.emplace_back("LC_ALL=C");
	// A setting of the run's replaces the variable of the same name.
	auto set_here = [&](std::string_view v) {
		auto name = v.substr(0, v.find('=') + 1);
		return !wine_locale && std::any_of(settings.begin(), settings.end(),
						   [&](const std::string &s) { return s.starts_with(name); });
	};
	for (char **e = environ; *e != nullptr; ++e) {
		std::string_view v(*e);
		if (!v.starts_with("LANG=") && !v.starts_with("LANGUAGE=") && !v.starts_with("LC_") &&
		    !v.starts_with("LOCPATH=") && !set_here(v))
			all.emplace_back(v);
	}
	if (!wine_locale)
		all.insert(all.end(), settings.begin(), settings.end());
	return all;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
	std::vector<char *> p;
	for (auto &s : strings)
		p.push_back(s.data());
	p.push_back(nullptr);
	return p;
}

// Forks det4; `setup` runs in the child before exec and may only make
// async-signal-safe calls.
template <class Setup>
pid_t start(const env &settings, Setup setup, bool terminal = false, std::vector<std::string> args = program())
{
	auto vars = child_env(settings, terminal, windows(args.back()));
	auto argv = pointers(args);
	auto envp = pointers(vars);
	pid_t pid = fork();
	if (pid == 0) {
		(void)std::signal(SIGPIPE, SIG_DFL); // we ignore it; det4 must not inherit that
		setup();
		execve(argv[0], argv.data(), envp.data());
		_exit(127);
	}
	if (pid < 0)
		throw std::runtime_error("fork failed");
	return pid;
}

void ignore_sigpipe()
{
	static bool done = (std::signal(SIGPIPE, SIG_IGN), true);
	(void)done;
}

// Waits for det4 to end, doing `meanwhile` between looks, and kills it if
// it is still running at the deadline.
template <class Meanwhile>
int wait_until(pid_t pid, clock::time_point deadline, bool &timed_out, rusage &usage, Meanwhile meanwhile)
{
	int st = 0;
	while (wait4(pid, &st, WNOHANG, &usage) == 0) {
		if (clock::now() > deadline) {
			(void)kill(pid, SIGKILL);
			(void)wait4(pid, &st, 0, &usage);
			timed_out = true;
			return st;
		}
		meanwhile();
	}
	return st;
}

int ms_until(clock::time_point deadline)
{
	auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
	return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

} // namespace

std::string det4()
{
	const char *named = std::getenv("DET4");
	return named != nullptr && *named != '\0' ? named : DET4_BUILT;
}

std::string built()
{
	return DET4_BUILT;
}

bool windows(const std::string &program)
{
	return program.ends_with(".exe");
}

std::vector<std::string> program(const std::string &det4)
{
	if (windows(det4))
		return {DET4_WINE, det4};
	return {det4};
}

std::vector<std::string> builds()
{
	std::vector<std::string> all = {built()};
	const char *listed = std::getenv("DET4_BUILDS");
	for (std::string_view rest = listed != nullptr ? listed : ""; !rest.empty();) {
		auto colon = std::min(rest.find(':'), rest.size());
		if (colon > 0)
			all.emplace_back(rest.substr(0, colon));
		rest.remove_prefix(std::min(colon + 1, rest.size()));
	}
	return all;
}

std::string ending(int st)
{
	if (WIFEXITED(st))
		return "exit " + std::to_string(WEXITSTATUS(st));
	if (WIFSIGNALED(st))
		return "signal " + std::to_string(WTERMSIG(st));
	return "status " + std::to_string(st);
}

std::string convert(std::string_view text, const char *from, const char *to)
{
	// The iconv program converts alike on every architecture. The C
	// library's iconv needs conversion modules of the test's own
	// architecture, which a cross toolchain's folder, the root of a test
	// run under qemu-user, does not have. It is spawned, not forked: under
	// qemu-user's i386 emulation a forked child hangs.
	std::FILE *in = std::tmpfile();
	int out[2];
	if (in == nullptr || std::fwrite(text.data(), 1, text.size(), in) != text.size() || std::fflush(in) != 0 ||
	    lseek(fileno(in), 0, SEEK_SET) != 0 || pipe2(out, O_CLOEXEC) != 0)
		throw std::runtime_error("cannot set up iconv's input and output");
	posix_spawn_file_actions_t redirect;
	(void)posix_spawn_file_actions_init(&redirect);
	(void)posix_spawn_file_actions_adddup2(&redirect, fileno(in), STDIN_FILENO);
	(void)posix_spawn_file_actions_adddup2(&redirect, out[1], STDOUT_FILENO);
	std::vector<std::string> args = {"/usr/bin/iconv", "-f", from, "-t", to};
	auto argv = pointers(args);
	pid_t pid;
	int failed = posix_spawn(&pid, argv[0], &redirect, nullptr, argv.data(), environ);
	(void)posix_spawn_file_actions_destroy(&redirect);
	(void)std::fclose(in);
	close(out[1]);
	std::string converted;
	char buf[4096];
	for (ssize_t k; (k = read(out[0], buf, sizeof buf)) > 0;)
		converted.append(buf, static_cast<std::size_t>(k));
	close(out[0]);
	int st = 0;
	if (failed != 0 || waitpid(pid, &st, 0) != pid || ending(st) != "exit 0")
		throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
	return converted;
}

env compiled_locale(const char *name)
{
	std::filesystem::path folder = DET4_LOCALES;
	if (!std::filesystem::exists(folder / name))
		throw std::runtime_error(std::string("no compiled locale ") + name + " in " + folder.string() +
					 "; build the tests, which compiles them");
	return {"LOCPATH=" + folder.string(), std::string("LC_ALL=") + name};
}

env case_locale(const env &settings, const char *compiled)
{
	return compiled != nullptr ? compiled_locale(compiled) : settings;
}

result run(std::string_view in, const env &settings, input how_in, output how_out, std::vector<std::string> command)
{
	ignore_sigpipe();
	int inp[2], outp[2];
	if (pipe2(inp, O_CLOEXEC) != 0 || pipe2(outp, O_CLOEXEC) != 0)
		throw std::runtime_error("pipe failed");
	if (how_out == output::no_reader)
		close(outp[0]);

	std::string path(how_in == input::file ? in : "");
	pid_t pid = start(
		settings,
		[&] {
			switch (how_in) {
			case input::pipe:
				(void)dup2(inp[0], 0);
				break;
			case input::file: {
				int f = open(path.c_str(), O_RDONLY | O_CLOEXEC);
				(void)dup2(f, 0);
				break;
			}
			case input::closed:
				(void)close(0);
				break;
			case input::directory: {
				int d = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
				(void)dup2(d, 0);
				break;
			}
			}
			switch (how_out) {
			case output::pipe:
			case output::no_reader:
				(void)dup2(outp[1], 1);
				break;
			case output::closed:
				(void)close(1);
				break;
			case output::dev_full: {
				int f = open("/dev/full", O_WRONLY | O_CLOEXEC);
				(void)dup2(f, 1);
				break;
			}
			}
		},
		false, std::move(command));
	close(inp[0]);
	close(outp[1]);
	int w = inp[1];
	int r = how_out == output::no_reader ? -1 : outp[0];
	if (how_in != input::pipe) {
		close(w);
		w = -1;
	}
	if (w >= 0)
		(void)fcntl(w, F_SETFL, O_NONBLOCK);

	result res;
	auto deadline = clock::now() + 120s;
	bool timed_out = false;
	std::size_t sent = 0;
	while ((w >= 0 || r >= 0) && !timed_out) {
		pollfd fds[2] = {{w, POLLOUT, 0}, {r, POLLIN, 0}};
		int n = poll(fds, 2, ms_until(deadline));
		if (n == 0) {
			timed_out = true;
			break;
		}
		if (n < 0)
			continue;
		if (w >= 0 && fds[0].revents != 0) {
			ssize_t k = write(w, in.data() + sent, std::min<std::size_t>(in.size() - sent, 1 << 16));
			if (k > 0)
				sent += static_cast<std::size_t>(k);
			if ((k < 0 && errno != EAGAIN) || sent == in.size()) {
				close(w);
				w = -1;
			}
		}
		if (r >= 0 && fds[1].revents != 0) {
			char buf[4096];
			ssize_t k = read(r, buf, sizeof buf);
			if (k > 0)
				res.out.append(buf, static_cast<std::size_t>(k));
			else if (k == 0 || errno != EINTR) {
				close(r);
				r = -1;
			}
		}
	}
	if (w >= 0)
		close(w);
	if (r >= 0)
		close(r);
	if (timed_out)
		deadline = clock::now();
	rusage usage{};
	int st = wait_until(pid, deadline + 10s, timed_out, usage, [] { std::this_thread::sleep_for(5ms); });
	res.ended = timed_out ? "timeout" : ending(st);
	res.peak_kib = usage.ru_maxrss;
	return res;
}

session::session(kind how, const env &settings) : session(how, settings, options{})
{
}

session::session(kind how, const env &settings, const options &how_to_start)
{
	ignore_sigpipe();
	if (how == kind::terminal) {
		int master;
		if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
			throw std::runtime_error("openpty failed");
		(void)fcntl(master, F_SETFD, FD_CLOEXEC);
		(void)fcntl(slave, F_SETFD, FD_CLOEXEC);
		if (how_to_start.nonblocking)
			(void)fcntl(slave, F_SETFL, O_NONBLOCK);
		input = slave;
		input_flags_at_start = input_flags();
		int s = slave;
		bool controlling = how_to_start.controlling;
		pid = start(
			settings,
			[s, controlling] {
				// A session of its own, with the terminal as its
				// controlling one, so that ^C reaches it as SIGINT;
				// or with none at all.
				(void)setsid();
				if (controlling)
					(void)ioctl(s, TIOCSCTTY, 0);
				(void)dup2(s, 0);
				(void)dup2(s, 1);
				(void)dup2(s, 2);
			},
			true, how_to_start.command);
		to = from = master;
		return;
	}
	int inp[2], outp[2];
	if (pipe2(inp, O_CLOEXEC) != 0 || pipe2(outp, O_CLOEXEC) != 0)
		throw std::runtime_error("pipe failed");
	if (how_to_start.nonblocking)
		(void)fcntl(inp[0], F_SETFL, O_NONBLOCK);
	input = inp[0];
	input_flags_at_start = input_flags();
	pid = start(settings, [&] {
		(void)dup2(inp[0], 0);
		(void)dup2(outp[1], 1);
	});
	close(outp[1]);
	to = inp[1];
	from = outp[0];
}

session::~session()
{
	if (pid > 0) {
		(void)kill(pid, SIGKILL);
		(void)waitpid(pid, nullptr, 0);
	}
	if (to >= 0 && to != from)
		close(to);
	close(from);
	if (slave >= 0)
		close(slave);
	if (input >= 0 && input != slave)
		close(input);
}

void session::send(std::string_view bytes)
{
	while (!bytes.empty()) {
		ssize_t k = write(to, bytes.data(), bytes.size());
		if (k <= 0)
			return;
		bytes.remove_prefix(static_cast<std::size_t>(k));
	}
}

void session::close_input()
{
	close(to);
	to = -1;
}

bool session::read_some(std::chrono::milliseconds limit)
{
	pollfd p{from, POLLIN, 0};
	if (poll(&p, 1, static_cast<int>(limit.count())) <= 0)
		return false;
	char buf[4096];
	ssize_t k = read(from, buf, sizeof buf);
	if (k <= 0)
		return false;
	output.append(buf, static_cast<std::size_t>(k));
	return true;
}

bool session::expect(std::string_view text, std::chrono::milliseconds limit)
{
	auto deadline = clock::now() + limit;
	for (;;) {
		if (auto at = output.find(text, matched); at != std::string::npos) {
			matched = at + text.size();
			return true;
		}
		if (clock::now() >= deadline || !read_some(std::chrono::milliseconds(ms_until(deadline))))
			return false;
	}
}

bool session::waits_for(std::chrono::milliseconds wait)
{
	auto before = output.size();
	while (read_some(wait)) {
	}
	return output.size() == before && !reaped();
}

bool session::reaped()
{
	if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid)
		pid = -1;
	return pid < 0;
}

std::string session::finish()
{
	bool timed_out = false;
	if (pid > 0) {
		rusage ignored{};
		status = wait_until(pid, clock::now() + 30s, timed_out, ignored, [this] { (void)read_some(10ms); });
		pid = -1;
	}
	while (read_some(slave >= 0 ? 50ms : 5s)) {
	}
	return timed_out ? "timeout" : ending(status);
}

pid_t session::process() const
{
	return pid;
}

void session::signal(int sig) const
{
	if (pid > 0)
		(void)kill(pid, sig);
}

termios session::modes() const
{
	termios t{};
	(void)tcgetattr(slave, &t);
	return t;
}

std::string session::unread() const
{
	// Non-canonical mode makes a partial line readable too.
	termios was = modes(), now = was;
	now.c_lflag &= ~tcflag_t(ICANON);
	now.c_cc[VMIN] = 0;
	now.c_cc[VTIME] = 0;
	(void)tcsetattr(slave, TCSANOW, &now);
	std::string left;
	char buf[256];
	ssize_t k;
	while ((k = read(slave, buf, sizeof buf)) > 0)
		left.append(buf, static_cast<std::size_t>(k));
	(void)tcsetattr(slave, TCSANOW, &was);
	return left;
}

int session::input_flags() const
{
	return fcntl(input, F_GETFL);
}

bool same_modes(const termios &a, const termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
	       std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

} // namespace harness
