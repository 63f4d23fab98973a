// det4 at a terminal, as a person uses it: a pseudo-terminal whose other
// side this test types into and reads from, with det4 alone at it or started
// by a shell; and standard input's flags, which det4 shares with whoever
// started it, for a terminal and a pipe alike. Runs against every Linux
// build of det4, but for two kinds of test registered for this build's own
// det4 alone: the Shim tests, which load a library of this machine's into
// det4, and the real-time signal of the EndingSignal table, which under
// qemu-user never reaches det4's handler: the emulator numbers real-time
// signals otherwise for the program it runs, and this one ends the
// emulator itself. The EndingSignal table runs once more against this
// build's det4 under this machine's own qemu-user, which delivers signals
// its own way.

#include "cases.hpp"
#include "expected.hpp"
#include "harness.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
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

// Whether `done` comes true within five seconds.
template <class Condition>
bool soon(Condition done)
{
	for (int tries = 0; tries < 500; ++tries) {
		if (done())
			return true;
		std::this_thread::sleep_for(10ms);
	}
	return false;
}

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

bool ended(pid_t pid)
{
	char s = state(pid);
	return s == '\0' || s == 'Z';
}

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

// An arrow key sends three bytes, which a slow link may deliver apart.
TEST_F(Terminal, AnArrowKeyIsTakenWhole)
{
	ASSERT_NO_FATAL_FAILURE(answer(det4));
	det4.send("\x1b");
	std::this_thread::sleep_for(20ms);
	det4.send("[A");
	EXPECT_EQ(det4.finish(), "exit 0");
	EXPECT_EQ(det4.unread(), "");
	expect_modes_restored();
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
					 flags_case{"PipeEndOfInput", pipes, true, 2},
					 flags_case{"PipeTermAtARow", pipes, true, 2, SIGTERM},
					 flags_case{"PipeBlockingEndOfInput", pipes, false, 2}),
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

// det4 started by an interactive shell at a terminal, and answered up to
// its pause: dash, which keeps no terminal modes of its own and so repairs
// none that det4 leaves behind, or bash, whose kill sends a stopped job
// SIGCONT after its signal.
class Shell : public testing::Test {
protected:
	const std::string prompt = "sh> ";
	const std::vector<std::string> dash = {"/bin/dash", "-i"};
	const std::vector<std::string> bash = {"/bin/bash", "--norc", "--noprofile", "-i"};

	// Starts det4 from `shell`, through `wrapper` where one is given (env
	// with options, say), and answers it up to its pause.
	void start(const std::vector<std::string> &shell, const std::string &wrapper = "")
	{
		sh.emplace(session::kind::terminal,
			   harness::env{"LC_ALL=C.UTF-8", "TERM=dumb", "HISTFILE=/dev/null", "PS1=" + prompt},
			   session::options{.command = shell});
		ASSERT_TRUE(sh->expect(prompt)) << sh->output;
		shell_modes = sh->modes();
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

	// The shell's terminal, as the shell had it: it echoes what is typed.
	void expect_shell_modes()
	{
		EXPECT_TRUE(harness::same_modes(sh->modes(), shell_modes));
		sh->send("echo typed\n");
		EXPECT_TRUE(sh->expect("echo typed\r\ntyped\r\n" + prompt)) << sh->output;
	}

	// The pause asks again when det4 is in the foreground again, waits for
	// its key with the modes its own, and ends det4 with status 0.
	void expect_asked_again_after_fg(const std::string &before = "")
	{
		sh->send("fg\n");
		ASSERT_TRUE(sh->expect(before + expected::press_any_key)) << sh->output;
		EXPECT_EQ(sh->modes().c_lflag & tcflag_t(ECHO | ICANON), 0u);
		ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
		sh->send("x");
		ASSERT_TRUE(sh->expect(prompt)) << sh->output;
		ASSERT_NO_FATAL_FAILURE(run("echo status=$?")); // fg's status is det4's
		EXPECT_TRUE(sh->output.ends_with("status=0\r\n" + prompt)) << sh->output;
	}

	std::optional<session> sh;
	pid_t det4 = -1;
	termios shell_modes{};
};

// Ctrl-Z gives the shell back a terminal that echoes, and fg brings the
// pause back, asking again and waiting for its key; and so again at a
// second Ctrl-Z.
TEST_F(Shell, CtrlZAtThePauseThenFgTwice)
{
	ASSERT_NO_FATAL_FAILURE(start(dash));
	sh->send("\x1a"); // Ctrl-Z
	ASSERT_TRUE(sh->expect("Stopped")) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	expect_shell_modes();
	sh->send("fg\n");
	ASSERT_TRUE(sh->expect(expected::press_any_key)) << sh->output;
	ASSERT_TRUE(sh->waits_for(300ms)) << sh->output;
	EXPECT_EQ(sh->modes().c_lflag & tcflag_t(ECHO | ICANON), 0u);
	sh->send("\x1a");
	ASSERT_TRUE(sh->expect("Stopped")) << sh->output;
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
	ASSERT_TRUE(sh->expect("Stopped")) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	ASSERT_NO_FATAL_FAILURE(run("bg"));
	// dash tells of the stop before a prompt, once it has seen it.
	const auto told = sh->output.size();
	for (int tries = 0; tries < 100 && sh->output.find("Stopped", told) == std::string::npos; ++tries) {
		std::this_thread::sleep_for(50ms);
		ASSERT_NO_FATAL_FAILURE(run(":"));
	}
	ASSERT_EQ(state(det4), 'T') << sh->output;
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
	ASSERT_EQ(kill(det4, SIGSTOP), 0);
	ASSERT_TRUE(sh->expect("Stopped")) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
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
	ASSERT_TRUE(sh->expect("Stopped")) << sh->output;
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
	ASSERT_EQ(kill(det4, SIGSTOP), 0);
	ASSERT_TRUE(sh->expect("Stopped")) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	ASSERT_NO_FATAL_FAILURE(run("bg"));
	// dash tells of the stop before a prompt, once it has seen it.
	const auto told = sh->output.size();
	for (int tries = 0; tries < 100 && sh->output.find("Stopped", told) == std::string::npos; ++tries) {
		std::this_thread::sleep_for(50ms);
		ASSERT_NO_FATAL_FAILURE(run(":"));
	}
	ASSERT_EQ(state(det4), 'T') << sh->output;
	expect_shell_modes();
	ASSERT_NO_FATAL_FAILURE(expect_asked_again_after_fg("\r\n"));
}

// Killed while stopped at the pause, det4 ends at once: bash's kill sends
// the signal and then SIGCONT, and det4 acts on the signal before it would
// touch the terminal, which the shell owns meanwhile.
struct stopped_case {
	const char *name;
	bool from_elsewhere; // SIGSTOP, which det4 cannot catch, instead of Ctrl-Z
	const char *kill;
};

class KilledWhileStopped : public Shell, public testing::WithParamInterface<stopped_case> {};

TEST_P(KilledWhileStopped, EndsAtOnce)
{
	const auto &c = GetParam();
	ASSERT_NO_FATAL_FAILURE(start(bash));
	if (c.from_elsewhere)
		ASSERT_EQ(kill(det4, SIGSTOP), 0);
	else
		sh->send("\x1a");
	ASSERT_TRUE(sh->expect("Stopped")) << sh->output;
	ASSERT_TRUE(sh->expect(prompt)) << sh->output;
	ASSERT_TRUE(soon([&] { return state(det4) == 'T'; })) << "det4 is " << state(det4);
	ASSERT_NO_FATAL_FAILURE(run(c.kill));
	EXPECT_TRUE(soon([&] { return ended(det4); })) << "det4 is " << state(det4);
}

INSTANTIATE_TEST_SUITE_P(Bash, KilledWhileStopped,
			 testing::Values(stopped_case{"CtrlZThenKill", false, "kill %1"},
					 stopped_case{"CtrlZThenKillHup", false, "kill -HUP %1"},
					 stopped_case{"StoppedFromElsewhereThenKill", true, "kill %1"}),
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

// The shim's path as LD_PRELOAD can take it: the loader splits the list at
// blanks and colons, so where the path holds one, a link stands in.
std::string preloadable(const std::string &shim)
{
	auto fits = [](const std::string &path) { return path.find_first_of(" \t:") == std::string::npos; };
	if (fits(shim))
		return shim;
	std::filesystem::path folder = std::filesystem::temp_directory_path();
	if (!fits(folder.string()))
		folder = "/tmp";
	auto link = folder / ("det4-eintr-shim-" + std::to_string(getpid()) + ".so");
	std::error_code ignored;
	std::filesystem::remove(link, ignored);
	std::filesystem::create_symlink(shim, link);
	return link.string();
}

// The file that the shim makes when it fires.
std::string fired(const char *name)
{
	return (std::filesystem::temp_directory_path() / ("det4-shim-" + std::to_string(getpid()) + "-" + name))
		.string();
}

harness::env shimmed(const interrupted_case &c)
{
	// AddressSanitizer would have its own library loaded first; its other
	// options stay as the test run set them.
	std::error_code ignored;
	std::filesystem::remove(fired(c.name), ignored); // left by an earlier run
	const char *asan = std::getenv("ASAN_OPTIONS");
	return {"LC_ALL=C.UTF-8",
		"LD_PRELOAD=" + preloadable(DET4_SHIM),
		"DET4_SHIM_SIGNAL=" + std::to_string(c.sig),
		"DET4_SHIM_ERRNO=" + std::to_string(c.error),
		std::string("DET4_SHIM_CALL=") + c.call,
		"DET4_SHIM_FIRED=" + fired(c.name),
		std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
}

class TerminalInterrupted : public Terminal, public testing::WithParamInterface<interrupted_case> {
protected:
	TerminalInterrupted() : Terminal(shimmed(GetParam()))
	{
	}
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
	expect_modes_restored();
	EXPECT_TRUE(std::filesystem::remove(fired(GetParam().name))) << "the shim never fired";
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
	session det4{session::kind::pipes, shimmed(c), {.nonblocking = true}};
	EXPECT_EQ(det4.finish(), c.ending);
	EXPECT_EQ(det4.input_flags(), det4.input_flags_at_start);
	EXPECT_TRUE(std::filesystem::remove(fired(c.name))) << "the shim never fired";
}

} // namespace
