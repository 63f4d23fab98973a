// det4 at a terminal, as a person uses it: a pseudo-terminal whose other
// side this test types into and reads from, with det4 alone at it or started
// by a shell; and standard input's flags, which det4 shares with whoever
// started it, for a terminal and a pipe alike. Runs against every Linux
// build of det4, with the shim built for its architecture, but for the
// real-time signal of the EndingSignal table, registered for this build's
// own det4 alone: under qemu-user it never reaches det4's handler, since the
// emulator numbers real-time signals otherwise for the program it runs, and
// this one ends the emulator itself. The EndingSignal table runs once more
// against this build's det4 under this machine's own qemu-user, which
// delivers signals its own way.

#include "cases.hpp"
#include "expected.hpp"
#include "harness.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using harness::session;
using namespace std::chrono_literals;

// A word for the shell that stands for `text` as it is, blanks and all.
std::string quoted(const std::string &text)
{
	std::string word = "'";
	for (char c : text)
		word += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return word + "'";
}

// How the terminal shows a text of det4's, in UTF-8 or as the GBK bytes:
// each line feed goes out as CR LF.
std::string shown(const std::string &utf8, bool in_utf8 = true)
{
	return expected::crlf(in_utf8 ? utf8 : harness::convert(utf8, "UTF-8", "GBK"));
}

struct answering {
	std::string extra = ""; // typed with the last row
	bool utf8 = true;       // the encoding det4 writes in
	bool pauses = true;     // whether the pause's prompt follows the result
};

// Answers the four prompts of the 72 matrix, each once it is on the screen,
// and waits for the result and the pause's prompt after it.
void answer(session &det4, const answering &how = {})
{
	const std::string rows[] = {"1 2 3 4\n", "5 6 7 8\n", "2 6 4 8\n", "3 1 1 2\n"};
	for (int r = 1; r <= 4; ++r) {
		ASSERT_TRUE(det4.expect(shown(expected::prompt(r), how.utf8))) << det4.output;
		det4.send(r < 4 ? rows[r - 1] : rows[r - 1] + how.extra);
	}
	const auto then = how.pauses ? expected::press_any_key : "";
	ASSERT_TRUE(det4.expect(shown(expected::result(72) + then, how.utf8))) << det4.output;
}

// Whether `done` comes true within `limit`, looked at every millisecond.
template <class Condition>
bool soon(Condition done, std::chrono::milliseconds limit = 5s)
{
	for (auto until = std::chrono::steady_clock::now() + limit;; std::this_thread::sleep_for(1ms)) {
		if (done())
			return true;
		if (std::chrono::steady_clock::now() > until)
			return false;
	}
}

// Runs `attempt(held)` again where the test program's own timing did not
// hold (held up on a busy machine), which the attempt tells by setting
// `held` to false before it asserts anything; fails only where it was held
// up ten times over.
template <class Attempt>
void timed(Attempt attempt)
{
	for (int tries = 0; tries < 10; ++tries) {
		bool held = true;
		attempt(held);
		if (held || testing::Test::HasFailure())
			return;
	}
	FAIL() << "held up ten times over: this machine is too busy to time this test";
}

using steady = std::chrono::steady_clock;

// A process's state as /proc shows it: 'T' stopped, 'Z' ended but not yet
// collected by its parent, and so on; 0 once it is gone.
char state(pid_t pid)
{
	std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
	std::string line;
	std::getline(stat, line);
	auto name_end = line.rfind(") ");
	return name_end == std::string::npos ? '\0' : line[name_end + 2];
}

// How many bytes a process has read so far, from anything: /proc tells.
long long bytes_read(pid_t pid)
{
	std::ifstream io("/proc/" + std::to_string(pid) + "/io");
	std::string field;
	long long n = -1;
	while (io >> field >> n && field != "rchar:") {
	}
	return field == "rchar:" ? n : -1;
}

// How many times a process has given up its processor so far, waiting or
// stopping, or been made to: it has run again where this has grown.
long long switches(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	long long n = 0;
	for (std::string line; std::getline(status, line);)
		if (line.find("ctxt_switches:") != std::string::npos)
			n += std::stoll(line.substr(line.find(':') + 1));
	return n;
}

// Sends `key` to det4 at `terminal` and waits until det4 has read it.
void type_and_wait_read(session &terminal, pid_t det4, const std::string &key)
{
	const long long before = bytes_read(det4);
	terminal.send(key);
	ASSERT_TRUE(soon([&] { return bytes_read(det4) >= before + static_cast<long long>(key.size()); }))
		<< "det4 never read " << key.size() << " bytes";
}

bool ended(pid_t pid)
{
	char s = state(pid);
	return s == '\0' || s == 'Z';
}

// The shim (test/shim.cpp), loaded into det4 with LD_PRELOAD, and set up with
// `settings` (DET4_SHIM_...): the build of it for det4's architecture, which
// DET4_SHIM names for another architecture's det4. What it makes goes into a
// folder of its own in the temporary folder, removed with it.
class shim {
public:
	explicit shim(const harness::env &settings)
	{
		// The loader splits LD_PRELOAD at blanks and colons, and qemu-user's
		// -E, which passes it on to a det4 that it runs, at commas: where the
		// library's path holds one, a link in the folder stands in.
		auto fits = [](const std::string &path) { return path.find_first_of(" \t:,") == std::string::npos; };
		std::string tmp = std::filesystem::temp_directory_path().string();
		std::string name = (fits(tmp) ? tmp : "/tmp") + "/det4-shim-XXXXXX";
		if (mkdtemp(name.data()) == nullptr)
			throw std::runtime_error("cannot make a folder for the shim in " + tmp);
		folder = name;
		const char *named = std::getenv("DET4_SHIM");
		std::string library = named != nullptr && *named != '\0' ? named : DET4_SHIM;
		if (!fits(library)) {
			std::filesystem::create_symlink(library, folder / "shim.so");
			library = (folder / "shim.so").string();
		}
		// AddressSanitizer would have its own library loaded first; its
		// other options stay as the test run set them.
		const char *asan = std::getenv("ASAN_OPTIONS");
		env = {"LC_ALL=C.UTF-8", "LD_PRELOAD=" + library, "DET4_SHIM_FIRED=" + (folder / "fired").string(),
		       std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
		env.insert(env.end(), settings.begin(), settings.end());
	}
	~shim()
	{
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}
	shim(const shim &) = delete;
	shim &operator=(const shim &) = delete;

	// Whether the shim has fired: made its file, raised its signal.
	bool fired() const
	{
		return std::filesystem::exists(folder / "fired");
	}

	harness::env env; // for det4's session

private:
	std::filesystem::path folder;
};

// det4 alone at a terminal.
class Terminal : public testing::Test {
protected:
	explicit Terminal(const harness::env &settings = {"LC_ALL=C.UTF-8"}) : det4{session::kind::terminal, settings}
	{
	}

	session det4;
	termios before = det4.modes();

	void expect_modes_restored()
	{
		EXPECT_TRUE(harness::same_modes(det4.modes(), before));
	}
};

TEST_F(Terminal, PauseWaitsForOneKeyAndLeavesNothingBehind)
{
	ASSERT_NO_FATAL_FAILURE(answer(det4));
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("x");
	EXPECT_EQ(det4.finish(), "exit 0");
	EXPECT_TRUE(det4.output.ends_with(expected::press_any_key + "\r\n")) << det4.output;
	EXPECT_EQ(det4.unread(), "");
	expect_modes_restored();
}

TEST_F(Terminal, InputTypedAheadDoesNotEndThePause)
{
	ASSERT_NO_FATAL_FAILURE(answer(det4, {.extra = "typed ahead\nand more"}));
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send(" ");
	EXPECT_EQ(det4.finish(), "exit 0");
	expect_modes_restored();
}

// SIGCONT with no stop before it (kill -CONT from elsewhere) leaves the
// prompt alone: it is still on the screen, and the pause still waits.
TEST_F(Terminal, ContinuedWithoutAStopAsksNothingMore)
{
	ASSERT_NO_FATAL_FAILURE(answer(det4));
	det4.signal(SIGCONT);
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("x");
	EXPECT_EQ(det4.finish(), "exit 0");
	EXPECT_TRUE(det4.output.ends_with(shown(expected::result(72)) + expected::press_any_key + "\r\n"))
		<< det4.output;
	expect_modes_restored();
}

// An arrow key sends three bytes, which a slow link may deliver apart: the
// pause takes what comes within a tenth of a second of the key, and then
// ends. So it does where the monotonic clock crosses 2^31 or 2^32
// milliseconds within that tenth, as on a machine up for 24.8 or 49.7
// days, which the shim stands in for: the time in milliseconds overflows 32
// bits there.
struct clock_case {
	const char *name;
	long long clock_ms = 0; // the clock at det4's first look, by the shim; 0: the real one
};

class KeyWindow : public testing::TestWithParam<clock_case> {};

TEST_P(KeyWindow, TakesAnArrowKeyWhole)
{
	const auto &c = GetParam();
	timed([&](bool &held) {
		std::optional<shim> loaded;
		harness::env settings = {"LC_ALL=C.UTF-8"};
		if (c.clock_ms != 0) {
			// The first look is at the key: the window ends 50 ms past
			// the crossing.
			loaded.emplace(harness::env{"DET4_SHIM_CLOCK=" + std::to_string(c.clock_ms - 50)});
			settings = loaded->env;
		}
		session det4{session::kind::terminal, settings};
		const termios before = det4.modes();
		ASSERT_NO_FATAL_FAILURE(answer(det4));
		const auto sent = steady::now();
		// The rest comes 20 ms after det4 has read the first byte.
		ASSERT_NO_FATAL_FAILURE(type_and_wait_read(det4, det4.process(), "\x1b"));
		std::this_thread::sleep_for(20ms);
		det4.send("[A");
		if (steady::now() - sent > 80ms) {
			held = false;
			return;
		}
		EXPECT_EQ(det4.finish(), "exit 0");
		EXPECT_EQ(det4.unread(), "");
		EXPECT_TRUE(harness::same_modes(det4.modes(), before));
		EXPECT_TRUE(!loaded || loaded->fired()) << "the shim never moved the clock";
	});
}

INSTANTIATE_TEST_SUITE_P(Clock, KeyWindow,
			 testing::Values(clock_case{"Real"}, clock_case{"Crossing2To31Ms", 1LL << 31},
					 clock_case{"Crossing2To32Ms", 1LL << 32}),
			 by_name);

// Signals that come after the key do not stretch its window: det4 ends a
// tenth of a second after it however many come, and a key typed later is
// the shell's.
TEST(TerminalSignals, AfterTheKeyDoNotStretchItsWindow)
{
	timed([&](bool &held) {
		session det4{session::kind::terminal, {"LC_ALL=C.UTF-8"}};
		const termios before = det4.modes();
		ASSERT_NO_FATAL_FAILURE(answer(det4));
		det4.send("x");
		const auto sent = steady::now();
		auto last = sent;
		bool later_sent = false;
		while (steady::now() - sent < 1500ms) {
			std::this_thread::sleep_for(20ms);
			// A gap of a tenth of a second would end even a window
			// that each signal stretched.
			if (steady::now() - last > 80ms) {
				held = false;
				return;
			}
			last = steady::now();
			det4.signal(SIGCONT);
			if (!later_sent && last - sent >= 1000ms) {
				det4.send("y");
				later_sent = true;
			}
		}
		EXPECT_EQ(det4.finish(), "exit 0");
		EXPECT_EQ(det4.unread(), "y");
		EXPECT_TRUE(harness::same_modes(det4.modes(), before));
	});
}

// A key held down repeats: the pause takes the first, with what comes
// within a tenth of a second of it, and leaves the rest to the shell.
TEST_F(Terminal, AHeldKeyEndsThePauseAtOnce)
{
	ASSERT_NO_FATAL_FAILURE(answer(det4));
	for (int repeat = 0; repeat < 20; ++repeat) {
		det4.send("x");
		std::this_thread::sleep_for(30ms);
	}
	EXPECT_EQ(det4.finish(), "exit 0");
	EXPECT_GE(det4.unread().size(), 10u);
	expect_modes_restored();
}

// Eight numbers fill two rows: the second prompt goes by and the third
// follows on the same line, where det4 waits.
TEST_F(Terminal, EightNumbersOnOneLineFillTwoRows)
{
	ASSERT_TRUE(det4.expect(expected::prompt(1)));
	det4.send("1 2 3 4 5 6 7 8\n");
	ASSERT_TRUE(det4.expect("1 2 3 4 5 6 7 8\r\n" + expected::prompt(2) + expected::prompt(3))) << det4.output;
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("2 6 4 8\n");
	ASSERT_TRUE(det4.expect(expected::prompt(4)));
	det4.send("3 1 1 2\n");
	EXPECT_TRUE(det4.expect(shown(expected::result(72)))) << det4.output;
}

TEST_F(Terminal, ARowOnFourLinesWaitsForTheFourthNumber)
{
	ASSERT_TRUE(det4.expect(expected::prompt(1)));
	det4.send("1\n2\n3\n");
	ASSERT_TRUE(det4.expect("1\r\n2\r\n3\r\n")); // the terminal's echo
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("4\n");
	EXPECT_TRUE(det4.expect(expected::prompt(2))) << det4.output;
}

// No locale, or the C or POSIX locale, says nothing of the terminal's
// encoding: det4 writes UTF-8, as today's terminals take (into a pipe it
// still writes the GBK bytes, as the dialogue tests show). So does a name
// without a codeset that the C library cannot load, which leaves det4 in
// the C locale. A named codeset is taken at its word.
struct encoding_case {
	const char *name;
	harness::env settings;
	bool utf8;
	const char *compiled = nullptr; // a locale that the tests compile
};

class TerminalEncoding : public testing::TestWithParam<encoding_case> {};

TEST_P(TerminalEncoding, ShowsTheDialogueInIt)
{
	const auto &c = GetParam();
	session det4{session::kind::terminal, harness::case_locale(c.settings, c.compiled)};
	ASSERT_TRUE(det4.expect(shown(expected::banner + expected::author, c.utf8))) << det4.output;
	ASSERT_NO_FATAL_FAILURE(answer(det4, {.utf8 = c.utf8}));
	det4.send("x");
	EXPECT_EQ(det4.finish(), "exit 0");
}

INSTANTIATE_TEST_SUITE_P(Locale, TerminalEncoding,
			 testing::Values(encoding_case{"Unset", {}, true}, encoding_case{"C", {"LC_ALL=C"}, true},
					 encoding_case{"Posix", {"LANG=POSIX"}, true},
					 encoding_case{"NoCodesetNotInstalled", {"LANG=xx_YY"}, true},
					 encoding_case{"ZhCnGbk", {}, false, "zh_CN.GBK"}),
			 by_name);

// A program before det4 may leave the terminal's open file non-blocking;
// det4 still waits for each row, and for the key.
TEST(TerminalLeftNonBlocking, WaitsForTheRowsAndTheKey)
{
	session det4{session::kind::terminal, {"LC_ALL=C.UTF-8"}, {.nonblocking = true}};
	ASSERT_TRUE(det4.expect(expected::prompt(1))) << det4.output;
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("1 2 3 4\n5 6 7 8\n");
	ASSERT_TRUE(det4.expect(expected::prompt(3))) << det4.output;
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("2 6 4 8\n3 1 1 2\n");
	ASSERT_TRUE(det4.expect(shown(expected::result(72)) + expected::press_any_key)) << det4.output;
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("x");
	EXPECT_EQ(det4.finish(), "exit 0");
}

// det4 shares its standard input's open file with whoever started it, an
// event loop, say, that hands it a non-blocking terminal or pipe. det4 makes
// its reads wait, and gives the file's status flags back as it found them
// however it ends: by the key, at the end of its input, or by a signal, at
// a row or at the pause. Flags that it found blocking it leaves so.
struct flags_case {
	const char *name;
	session::kind kind;
	bool nonblocking;
	int rows;    // the rows answered before det4 is ended
	int sig = 0; // what ends it: a signal, or else the key or the end of input
};

class InputFlags : public testing::TestWithParam<flags_case> {};

TEST_P(InputFlags, AreGivenBackAsFound)
{
	const auto &c = GetParam();
	const bool terminal = c.kind == session::kind::terminal;
	session det4{c.kind, {"LC_ALL=C.UTF-8"}, {.nonblocking = c.nonblocking}};
	const int before = det4.input_flags_at_start;
	ASSERT_EQ((before & O_NONBLOCK) != 0, c.nonblocking);
	const std::string rows[] = {"1 2 3 4\n", "5 6 7 8\n", "2 6 4 8\n", "3 1 1 2\n"};
	for (int r = 0; r < c.rows; ++r) {
		ASSERT_TRUE(det4.expect(expected::prompt(r + 1))) << det4.output;
		det4.send(rows[r]);
	}
	ASSERT_TRUE(det4.expect(c.rows < 4 ? expected::prompt(c.rows + 1) : expected::press_any_key)) << det4.output;
	ASSERT_TRUE(det4.waits_for(100ms)) << det4.output;
	if (c.sig != 0)
		det4.signal(c.sig);
	else if (terminal)
		det4.send("x");
	else
		det4.close_input();
	EXPECT_EQ(det4.finish(), c.sig != 0 ? "signal " + std::to_string(c.sig) : "exit 0");
	EXPECT_EQ(det4.input_flags(), before);
}

constexpr auto terminal = session::kind::terminal;
constexpr auto pipes = session::kind::pipes;

INSTANTIATE_TEST_SUITE_P(Stdin, InputFlags,
			 testing::Values(flags_case{"TerminalKey", terminal, true, 4},
					 flags_case{"TerminalInterruptAtThePause", terminal, true, 4, SIGINT},
					 flags_case{"TerminalTermAtARow", terminal, true, 1, SIGTERM},
					 flags_case{"TerminalBlockingKey", terminal, false, 4},
					 flags_case{"TerminalBlockingTermAtThePause", terminal, false, 4, SIGTERM},
					 flags_case{"TerminalBlockingTermAtARow", terminal, false, 1, SIGTERM},
					 flags_case{"PipeEndOfInput", pipes, true, 2},
					 flags_case{"PipeTermAtARow", pipes, true, 2, SIGTERM},
					 flags_case{"PipeBlockingEndOfInput", pipes, false, 2},
					 flags_case{"PipeBlockingTermAtARow", pipes, false, 2, SIGTERM}),
			 by_name);

// A terminal that det4's standard streams are open on, but that is not its
// controlling one (det4 started without one, by a service with a
// pseudo-terminal, say): no shell keeps modes for it, and the pause takes
// it and gives it back, by the key or by a signal.
struct not_controlling_case {
	const char *name;
	int sig = 0; // what ends the pause: a signal, or else the key
};

class TerminalNotControlling : public testing::TestWithParam<not_controlling_case> {};

TEST_P(TerminalNotControlling, ThePauseGivesTheModesBack)
{
	const auto &c = GetParam();
	session det4{session::kind::terminal, {"LC_ALL=C.UTF-8"}, {.controlling = false}};
	const termios before = det4.modes();
	ASSERT_NO_FATAL_FAILURE(answer(det4));
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	EXPECT_EQ(det4.modes().c_lflag & tcflag_t(ECHO | ICANON), 0u);
	if (c.sig != 0)
		det4.signal(c.sig);
	else
		det4.send("x");
	EXPECT_EQ(det4.finish(), c.sig != 0 ? "signal " + std::to_string(c.sig) : "exit 0");
	EXPECT_TRUE(det4.output.ends_with(expected::press_any_key + "\r\n")) << det4.output;
	EXPECT_TRUE(harness::same_modes(det4.modes(), before));
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalNotControlling,
			 testing::Values(not_controlling_case{"Key"}, not_controlling_case{"Term", SIGTERM}), by_name);

// An interactive shell, the word with which it tells that a job has
// stopped, and a command line that makes it write nothing but its prompt,
// what is typed and what runs.
struct shell {
	std::vector<std::string> command;
	const char *stopped;
	const char *plain = "";
};

// dash keeps no terminal modes of its own, so it repairs none that det4
// leaves behind, and its kill sends a stopped job the signal alone; bash
// and zsh edit the command line with modes of their own (readline's and
// zle's, which have echo and line editing off too), and send a stopped job
// SIGCONT after the signal of a kill.
const shell dash{{"/bin/dash", "-i"}, "Stopped"};
const shell bash{{"/bin/bash", "--norc", "--noprofile", "-i"}, "Stopped"};
#ifndef DET4_ZSH // not installed: the tests under zsh are left out
#define DET4_ZSH "zsh"
#endif
const shell zsh{{DET4_ZSH, "-f", "-i"}, "suspended", "unset zle_bracketed_paste; unsetopt prompt_cr prompt_sp"};

// det4 started by an interactive shell at a terminal, and answered up to
// its pause.
class Shell : public testing::Test {
protected:
	const std::string prompt = "sh> ";

	// Starts det4 from `with`, through `wrapper` where one is given (env
	// with options, say), after the shell has run `first` (a trap, say),
	// and answers it up to its pause.
	void start(const shell &with, const std::string &wrapper = "", const std::string &first = "")
	{
		sh.emplace(session::kind::terminal,
			   harness::env{"LC_ALL=C.UTF-8", "TERM=dumb", "HISTFILE=/dev/null", "PS1=" + prompt},
			   session::options{.command = with.command});
		stop_word = with.stopped;
		ASSERT_TRUE(sh->expect(prompt)) << sh->output;
		if (*with.plain != '\0') {
			ASSERT_NO_FATAL_FAILURE(run(with.plain));
		}
		shell_modes = sh->modes();
		if (!first.empty()) {
			ASSERT_NO_FATAL_FAILURE(run(first));
		}
		// No core file from the signals that would leave one.
		sh->send("sh -c 'ulimit -c 0; echo det4 is $$; exec " + wrapper + " \"$0\"' " +
			 quoted(harness::det4()) + "\n");
		ASSERT_TRUE(sh->expect("\r\ndet4 is ")) << sh->output;
		det4 = std::stoi(sh->output.substr(sh->output.rfind("det4 is ") + 8));
		ASSERT_NO_FATAL_FAILURE(answer(*sh));
		ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
	}

	// Types a command line and waits for the shell's next prompt.
	void run(const std::string &line)
	{
		sh->send(line + "\n");
		ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	}

	// The shell's terminal, as the shell had it: what is typed shows once,
	// echoed by the terminal or by the shell's line editor. (A shell may
	// tell of a job's end before its next prompt.)
	void expect_shell_modes()
	{
		EXPECT_TRUE(harness::same_modes(sh->modes(), shell_modes));
		const auto from = sh->output.size();
		sh->send("echo typed\n");
		ASSERT_TRUE(sh->expect("\ntyped\r\n")) << sh->output;
		// The line typed, as the screen shows it.
		auto end = sh->output.find("\ntyped\r\n", from);
		auto start = sh->output.rfind('\n', end - 1) + 1;
		std::string line;
		for (char c : sh->output.substr(start, end - start))
			if (c != '\r')
				line += c;
		EXPECT_TRUE(line.ends_with(prompt + "echo typed")) << line;
		EXPECT_TRUE(sh->expect(prompt)) << sh->output;
	}

	// Brings det4 back with fg, until the pause asks again (after `before`):
	// a shell whose line editor waited while det4 stopped in the background
	// (zsh, at times) may tell of that stop only at fg, and not bring det4
	// back until the next.
	void fg_until_asked(const std::string &before = "")
	{
		for (int tries = 0; tries < 3; ++tries) {
			const auto from = sh->output.size();
			sh->send("fg\n");
			for (auto until = steady::now() + 30s; steady::now() < until;) {
				if (sh->expect(before + expected::press_any_key, 100ms))
					return;
				if (sh->output.find(stop_word, from) != std::string::npos && sh->output.ends_with(prompt))
					break;
			}
		}
		FAIL() << "fg never brought the pause back: " << sh->output;
	}

	// The pause asks again when det4 is in the foreground again, waits for
	// its key with the modes its own, and ends det4 with status 0.
	void expect_asked_again_after_fg(const std::string &before = "")
	{
		ASSERT_NO_FATAL_FAILURE(fg_until_asked(before));
		EXPECT_EQ(sh->modes().c_lflag & tcflag_t(ECHO | ICANON), 0u);
		ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
		sh->send("x");
		ASSERT_TRUE(sh->expect(prompt)) << sh->output;
		ASSERT_NO_FATAL_FAILURE(run("echo status=$?")); // fg's status is det4's
		EXPECT_TRUE(sh->output.ends_with("status=0\r\n" + prompt)) << sh->output;
	}

	// Stops det4 with SIGSTOP, which it cannot catch, as from elsewhere, and
	// waits for the shell to tell of it at its prompt.
	void stop_from_elsewhere()
	{
		ASSERT_EQ(kill(det4, SIGSTOP), 0);
		ASSERT_TRUE(sh->expect(stop_word)) << sh->output;
		ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	}

	// Waits until det4, continued, has run and stopped again, since it had
	// made `ran` switches.
	void expect_stopped_again(long long ran)
	{
		ASSERT_TRUE(soon([&] { return switches(det4) > ran && state(det4) == 'T'; }))
			<< "det4 is " << state(det4) << ", after " << switches(det4) - ran << " switches";
	}

	std::optional<session> sh;
	pid_t det4 = -1;
	termios shell_modes{}; // at the shell's prompt, before det4
	const char *stop_word = "";
};

// Ctrl-Z gives the shell back a terminal that echoes, and fg brings the
// pause back, asking again and waiting for its key; and so again at a
// second Ctrl-Z.
TEST_F(Shell, CtrlZAtThePauseThenFgTwice)
{
	ASSERT_NO_FATAL_FAILURE(start(dash));
	sh->send("\x1a"); // Ctrl-Z
	ASSERT_TRUE(sh->expect(stop_word)) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	expect_shell_modes();
	ASSERT_NO_FATAL_FAILURE(fg_until_asked());
	ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
	EXPECT_EQ(sh->modes().c_lflag & tcflag_t(ECHO | ICANON), 0u);
	sh->send("\x1a");
	ASSERT_TRUE(sh->expect(stop_word)) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	expect_shell_modes();
	ASSERT_NO_FATAL_FAILURE(expect_asked_again_after_fg());
	EXPECT_TRUE(harness::same_modes(sh->modes(), shell_modes));
}

// Sent to the background, det4 leaves the terminal to the shell: it stops,
// as a program that needs the terminal does, with the shell's modes as they
// are, until fg.
TEST_F(Shell, CtrlZAtThePauseThenBgThenFg)
{
	ASSERT_NO_FATAL_FAILURE(start(dash));
	sh->send("\x1a");
	ASSERT_TRUE(sh->expect(stop_word)) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	const auto ran = switches(det4);
	ASSERT_NO_FATAL_FAILURE(run("bg"));
	ASSERT_NO_FATAL_FAILURE(expect_stopped_again(ran));
	expect_shell_modes();
	EXPECT_FALSE(sh->output.ends_with(expected::press_any_key)) << sh->output;
	ASSERT_NO_FATAL_FAILURE(expect_asked_again_after_fg());
}

// A stop that det4 cannot catch, SIGSTOP from elsewhere, after which the
// shell's user puts the terminal's modes back: fg brings the pause back,
// asking again on a line of its own and waiting for its key.
TEST_F(Shell, StoppedFromElsewhereThenFg)
{
	ASSERT_NO_FATAL_FAILURE(start(dash));
	ASSERT_NO_FATAL_FAILURE(stop_from_elsewhere());
	ASSERT_NO_FATAL_FAILURE(run("stty sane"));
	ASSERT_NO_FATAL_FAILURE(expect_asked_again_after_fg("\r\n"));
}

// Sent to the background with SIGTTOU ignored or blocked, det4 could set
// the terminal's modes from there, under the shell, which has the terminal
// and keeps its own modes: instead the pause gives up, and det4 ends with
// status 0, the shell's modes as they are.
struct background_case {
	const char *name;
	const char *wrapper; // how det4 is started
};

class BackgroundMaySetModes : public Shell, public testing::WithParamInterface<background_case> {};

TEST_P(BackgroundMaySetModes, ThePauseGivesUp)
{
	ASSERT_NO_FATAL_FAILURE(start(dash, GetParam().wrapper));
	sh->send("\x1a");
	ASSERT_TRUE(sh->expect(stop_word)) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	const auto stopped = sh->output.size();
	ASSERT_NO_FATAL_FAILURE(run("bg"));
	ASSERT_NO_FATAL_FAILURE(run("wait; echo status=$?")); // dash tells of the Done before its prompt
	EXPECT_NE(sh->output.find("\r\nstatus=0\r\n", stopped), std::string::npos) << sh->output;
	expect_shell_modes();
	EXPECT_EQ(sh->output.find(expected::press_any_key, stopped), std::string::npos) << sh->output;
}

INSTANTIATE_TEST_SUITE_P(Dash, BackgroundMaySetModes,
			 testing::Values(background_case{"TtouIgnored", "env --ignore-signal=TTOU"},
					 background_case{"TtouBlocked", "env --block-signal=TTOU"}),
			 by_name);

// A stop that det4 cannot catch leaves the pause's modes at the terminal;
// sent to the background after it, det4 gives the shell its modes back and
// stops again, as a program that needs the terminal does, until fg.
TEST_F(Shell, StoppedFromElsewhereThenBgThenFg)
{
	ASSERT_NO_FATAL_FAILURE(start(dash));
	ASSERT_NO_FATAL_FAILURE(stop_from_elsewhere());
	const auto ran = switches(det4);
	ASSERT_NO_FATAL_FAILURE(run("bg"));
	ASSERT_NO_FATAL_FAILURE(expect_stopped_again(ran));
	expect_shell_modes();
	ASSERT_NO_FATAL_FAILURE(expect_asked_again_after_fg("\r\n"));
}

// A stop that det4 cannot catch, then a continue in the background (bg, or
// SIGCONT from elsewhere while the shell waits at its prompt): the modes at
// the terminal are the shell's, its line editor's where it has one, and det4
// leaves them so, putting back only the pause's own, which dash leaves
// there. It stops again until fg, asks again and takes its key; after it the
// shell's line editing works as before.
struct continued_case {
	const char *name;
	const shell *with;
	bool bg; // bg, or else SIGCONT from elsewhere
};

class ContinuedInTheBackground : public Shell, public testing::WithParamInterface<continued_case> {};

TEST_P(ContinuedInTheBackground, LeavesTheShellItsModes)
{
	const auto &c = GetParam();
	ASSERT_NO_FATAL_FAILURE(start(*c.with));
	ASSERT_NO_FATAL_FAILURE(stop_from_elsewhere());
	const auto ran = switches(det4);
	if (c.bg) {
		ASSERT_NO_FATAL_FAILURE(run("bg"));
	} else {
		ASSERT_EQ(kill(det4, SIGCONT), 0);
	}
	ASSERT_NO_FATAL_FAILURE(expect_stopped_again(ran));
	expect_shell_modes();
	ASSERT_NO_FATAL_FAILURE(fg_until_asked());
	ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
	sh->send("x");
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	ASSERT_NO_FATAL_FAILURE(run("echo status=$?"));
	EXPECT_TRUE(sh->output.ends_with("status=0\r\n" + prompt)) << sh->output;
	expect_shell_modes();
}

INSTANTIATE_TEST_SUITE_P(Shells, ContinuedInTheBackground,
			 testing::Values(continued_case{"DashBg", &dash, true}, continued_case{"DashCont", &dash, false},
					 continued_case{"BashBg", &bash, true}, continued_case{"BashCont", &bash, false},
					 continued_case{"ZshBg", &zsh, true}, continued_case{"ZshCont", &zsh, false}),
			 by_name);

// Stopped from elsewhere at the pause, its modes left at the terminal, det4
// is sent SIGTERM by dash's kill, which sends no SIGCONT after it: det4 ends
// when it is continued, in the background, and gives the shell its modes
// back from there.
struct killed_case {
	const char *name;
	bool bg; // bg, or else SIGCONT from elsewhere
};

class StoppedFromElsewhereThenKilled : public Shell, public testing::WithParamInterface<killed_case> {};

TEST_P(StoppedFromElsewhereThenKilled, EndsWhenContinuedWithTheShellsModes)
{
	ASSERT_NO_FATAL_FAILURE(start(dash));
	ASSERT_NO_FATAL_FAILURE(stop_from_elsewhere());
	ASSERT_NO_FATAL_FAILURE(run("kill %1"));
	ASSERT_TRUE(soon([&] { return state(det4) == 'T'; }, 300ms)) << "det4 is " << state(det4);
	if (GetParam().bg) {
		ASSERT_NO_FATAL_FAILURE(run("bg"));
	} else {
		ASSERT_EQ(kill(det4, SIGCONT), 0);
	}
	ASSERT_TRUE(soon([&] { return ended(det4); })) << "det4 is " << state(det4);
	expect_shell_modes();
}

INSTANTIATE_TEST_SUITE_P(Dash, StoppedFromElsewhereThenKilled,
			 testing::Values(killed_case{"ThenBg", true}, killed_case{"ThenCont", false}), by_name);

// A second SIGCONT while det4 waits in the background for the terminal,
// after SIGSTOP and bg: it goes on waiting, and fg brings the pause back.
TEST_F(Shell, StoppedFromElsewhereThenBgThenContinuedAgainThenFg)
{
	ASSERT_NO_FATAL_FAILURE(start(dash));
	ASSERT_NO_FATAL_FAILURE(stop_from_elsewhere());
	auto ran = switches(det4);
	ASSERT_NO_FATAL_FAILURE(run("bg"));
	ASSERT_NO_FATAL_FAILURE(expect_stopped_again(ran));
	ran = switches(det4);
	ASSERT_EQ(kill(det4, SIGCONT), 0);
	ASSERT_NO_FATAL_FAILURE(expect_stopped_again(ran));
	expect_shell_modes();
	ASSERT_NO_FATAL_FAILURE(expect_asked_again_after_fg("\r\n"));
}

// Ctrl-Z within the key's window, after the key: the key has ended the
// pause, so fg ends det4, with status 0, without asking again.
TEST_F(Shell, CtrlZWithinTheKeyWindowThenFg)
{
	timed([&](bool &held) {
		ASSERT_NO_FATAL_FAILURE(start(dash));
		const auto sent = steady::now();
		ASSERT_NO_FATAL_FAILURE(type_and_wait_read(*sh, det4, "x"));
		sh->send("\x1a");
		if (steady::now() - sent > 80ms) {
			held = false;
			return;
		}
		ASSERT_TRUE(sh->expect(stop_word)) << sh->output;
		ASSERT_TRUE(sh->expect(prompt)) << sh->output;
		expect_shell_modes();
		const auto stopped = sh->output.size();
		ASSERT_NO_FATAL_FAILURE(run("fg"));
		ASSERT_NO_FATAL_FAILURE(run("echo status=$?"));
		EXPECT_TRUE(sh->output.ends_with("status=0\r\n" + prompt)) << sh->output;
		EXPECT_EQ(sh->output.find(expected::press_any_key, stopped), std::string::npos) << sh->output;
		expect_shell_modes();
	});
}

// det4 started with the stop key ignored (trap '' TSTP in bash) ignores
// Ctrl-Z at the pause, and goes on ignoring it after a stop from elsewhere,
// bg and fg.
TEST_F(Shell, StopKeyIgnoredStaysIgnoredAfterBgAndFg)
{
	ASSERT_NO_FATAL_FAILURE(start(bash, "", "trap '' TSTP"));
	ASSERT_NO_FATAL_FAILURE(stop_from_elsewhere());
	const auto ran = switches(det4);
	ASSERT_NO_FATAL_FAILURE(run("bg"));
	ASSERT_NO_FATAL_FAILURE(expect_stopped_again(ran));
	ASSERT_NO_FATAL_FAILURE(fg_until_asked());
	ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
	sh->send("\x1a");
	ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
	EXPECT_NE(state(det4), 'T');
	sh->send("x");
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	ASSERT_NO_FATAL_FAILURE(run("echo status=$?"));
	EXPECT_TRUE(sh->output.ends_with("status=0\r\n" + prompt)) << sh->output;
}

// Killed while stopped at the pause, det4 ends at once: the kill of bash and
// zsh sends the signal and then SIGCONT, and det4 acts on the signal before
// it would touch the terminal, which the shell owns meanwhile.
struct stopped_case {
	const char *name;
	bool from_elsewhere; // SIGSTOP, which det4 cannot catch, instead of Ctrl-Z
	const char *kill;
	const shell *with = &bash;
};

class KilledWhileStopped : public Shell, public testing::WithParamInterface<stopped_case> {};

TEST_P(KilledWhileStopped, EndsAtOnce)
{
	const auto &c = GetParam();
	ASSERT_NO_FATAL_FAILURE(start(*c.with));
	if (c.from_elsewhere)
		ASSERT_EQ(kill(det4, SIGSTOP), 0);
	else
		sh->send("\x1a");
	ASSERT_TRUE(sh->expect(stop_word)) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	ASSERT_TRUE(soon([&] { return state(det4) == 'T'; })) << "det4 is " << state(det4);
	ASSERT_NO_FATAL_FAILURE(run(c.kill));
	EXPECT_TRUE(soon([&] { return ended(det4); })) << "det4 is " << state(det4);
}

INSTANTIATE_TEST_SUITE_P(Shells, KilledWhileStopped,
			 testing::Values(stopped_case{"BashCtrlZThenKill", false, "kill %1"},
					 stopped_case{"BashCtrlZThenKillHup", false, "kill -HUP %1"},
					 stopped_case{"BashStoppedFromElsewhereThenKill", true, "kill %1"},
					 stopped_case{"ZshStoppedFromElsewhereThenKill", true, "kill %1", &zsh}),
			 by_name);

// Every signal whose default action ends a process ends det4 at the pause,
// by that signal, with the terminal's modes as they were and the prompt's
// line ended: a few of each kind, typed or sent with kill.
struct ending_case {
	const char *name;
	int sig;
	const char *keys = ""; // what to type to raise it, or nothing to send it
};

class EndingSignal : public Shell, public testing::WithParamInterface<ending_case> {};

TEST_P(EndingSignal, AtThePauseGivesTheTerminalBack)
{
	const auto &c = GetParam();
	ASSERT_NO_FATAL_FAILURE(start(dash));
	if (*c.keys != '\0')
		sh->send(c.keys);
	else
		ASSERT_EQ(kill(det4, c.sig), 0);
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	EXPECT_NE(sh->output.find(expected::press_any_key + "\r\n"), std::string::npos) << sh->output;
	ASSERT_NO_FATAL_FAILURE(run("echo status=$?"));
	EXPECT_TRUE(sh->output.ends_with("status=" + std::to_string(128 + c.sig) + "\r\n" + prompt)) << sh->output;
	expect_shell_modes();
}

INSTANTIATE_TEST_SUITE_P(Dash, EndingSignal,
			 testing::Values(ending_case{"InterruptKey", SIGINT, "\x03"},
					 ending_case{"QuitKey", SIGQUIT, "\x1c"}, ending_case{"Term", SIGTERM},
					 ending_case{"Hangup", SIGHUP}, ending_case{"Alarm", SIGALRM},
					 ending_case{"User1", SIGUSR1}, ending_case{"User2", SIGUSR2},
					 ending_case{"VirtualTimer", SIGVTALRM}, ending_case{"CpuTime", SIGXCPU},
					 ending_case{"Abort", SIGABRT}, ending_case{"Segv", SIGSEGV},
					 ending_case{"FloatingPoint", SIGFPE}, ending_case{"BadSystemCall", SIGSYS},
					 ending_case{"Realtime", SIGRTMIN}),
			 by_name);

// A signal that det4 was started with ignored (trap '' INT, say) stays
// ignored at the pause: it neither ends det4 nor stops it, and the key still
// ends the pause.
class TerminalSignalIgnored : public testing::TestWithParam<ending_case> {};

TEST_P(TerminalSignalIgnored, AtThePauseDoesNothing)
{
	const auto &c = GetParam();
	const std::string trap = "trap '' " + std::string(sigabbrev_np(c.sig)) + "; exec \"$0\"";
	session det4{
		session::kind::terminal, {"LC_ALL=C.UTF-8"}, {.command = {"/bin/sh", "-c", trap, harness::det4()}}};
	ASSERT_NO_FATAL_FAILURE(answer(det4));
	if (*c.keys != '\0')
		det4.send(c.keys);
	else
		det4.signal(c.sig);
	ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
	det4.send("x");
	EXPECT_EQ(det4.finish(), "exit 0");
}

INSTANTIATE_TEST_SUITE_P(Ignored, TerminalSignalIgnored,
			 testing::Values(ending_case{"InterruptKey", SIGINT, "\x03"},
					 ending_case{"QuitKey", SIGQUIT, "\x1c"},
					 ending_case{"StopKey", SIGTSTP, "\x1a"}, ending_case{"Hangup", SIGHUP},
					 ending_case{"User1", SIGUSR1}),
			 by_name);

// A signal that comes while the pause takes the terminal, as tcsetattr
// waits for the output to drain (the terminal stopped by Ctrl-S, say),
// interrupts the call; a shim loaded into det4 stands in for the wait. The
// signal still counts: one that ends det4 ends it, the terminal's modes put
// back, and after any other the pause takes place as ever. So does one that
// comes as the pause puts the modes back. Where taking the terminal fails
// outright, the pause gives up: det4 ends with status 0, the terminal as it
// was.
struct interrupted_case {
	const char *name;
	int sig;          // the signal that comes, or 0
	const char *call; // the tcsetattr it comes at
	bool waits;       // whether the pause still waits for its key
	const char *ending;
	int error = 0; // an error, other than EINTR, that the call fails with
};

// The shim's settings for a case.
harness::env settings(const interrupted_case &c)
{
	return {"DET4_SHIM_SIGNAL=" + std::to_string(c.sig), "DET4_SHIM_ERRNO=" + std::to_string(c.error),
		std::string("DET4_SHIM_CALL=") + c.call};
}

class TerminalInterrupted : public testing::TestWithParam<interrupted_case> {
protected:
	shim loaded{settings(GetParam())};
	session det4{session::kind::terminal, loaded.env};
	termios before = det4.modes();
};

TEST_P(TerminalInterrupted, AroundThePause)
{
	ASSERT_NO_FATAL_FAILURE(answer(det4, {.pauses = GetParam().waits}));
	if (GetParam().waits) {
		ASSERT_TRUE(det4.waits_for(300ms)) << det4.output;
		EXPECT_TRUE(det4.output.ends_with(expected::press_any_key)) << det4.output; // asked once
		det4.send("x");
	}
	EXPECT_EQ(det4.finish(), GetParam().ending);
	EXPECT_TRUE(harness::same_modes(det4.modes(), before));
	EXPECT_TRUE(loaded.fired()) << "the shim never fired";
}

INSTANTIATE_TEST_SUITE_P(Shim, TerminalInterrupted,
			 testing::Values(interrupted_case{"InterruptTaking", SIGINT, "TCSAFLUSH", false, "signal 2"},
					 interrupted_case{"ContinueTaking", SIGCONT, "TCSAFLUSH", true, "exit 0"},
					 interrupted_case{"InterruptPuttingBack", SIGINT, "TCSANOW", true, "signal 2"},
					 interrupted_case{"FailsTaking", 0, "TCSAFLUSH", false, "exit 0", EIO}),
			 by_name);

// A signal that comes just as det4 makes its reads wait, right after it
// changes standard input's flags, finds them given back too.
TEST(Shim, StandardInputFlagsJustChanged)
{
	const interrupted_case c{"FlagsJustChanged", SIGTERM, "F_SETFL", false, "signal 15"};
	shim loaded{settings(c)};
	session det4{session::kind::pipes, loaded.env, {.nonblocking = true}};
	EXPECT_EQ(det4.finish(), c.ending);
	EXPECT_EQ(det4.input_flags(), det4.input_flags_at_start);
	EXPECT_TRUE(loaded.fired()) << "the shim never fired";
}

} // namespace
