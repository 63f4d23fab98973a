#pragma once

// Runs the built det4 the way its users do: through pipes, with hostile
// standard streams, or at a pseudo-terminal, in a chosen locale.

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace harness {

using namespace std::chrono_literals;
using env = std::vector<std::string>; // NAME=value settings for one run

// The program under test: $DET4, or else the det4 of this build. A Windows
// program (a .exe) runs under wine64, in this build's wine prefix, with the
// i386 Windows DLLs that a 32-bit one needs.
std::string det4();
bool windows(const std::string &program = det4());
// This build's own det4, whatever DET4 names.
std::string built();
// The command that runs a det4: itself, or wine64 with it.
std::vector<std::string> program(const std::string &det4 = harness::det4());
// Every build of det4 that this test run has, for the tests that compare
// them: this build's own, and those that $DET4_BUILDS lists, separated by
// colons.
std::vector<std::string> builds();

// How a run ended, as a word for assertions: "exit 0", "signal 2", "timeout".
std::string ending(int wait_status);

// Text converted between two encodings by iconv(1); throws if it can't be.
std::string convert(std::string_view text, const char *from, const char *to);

// Settings for one of the locales that the build compiles, with the tests,
// into a folder of its own (test/locales.sh): zh_CN.GBK, zh_CN.UTF-8, and
// two whose names give no codeset, zh_CN in UTF-8 and zh_SG in GBK.
env compiled_locale(const char *name);
// The settings of a test case: those of the compiled locale it names, if
// any, else its own.
env case_locale(const env &settings, const char *compiled);

// With input::file, `in` names the file that is standard input.
enum class input { pipe, file, closed, directory };
enum class output { pipe, closed, dev_full, no_reader };

struct result {
	std::string out;
	std::string ended;
	long peak_kib = 0; // det4's peak resident set size
};

// One whole run of `command` with `in` on standard input.
result run(std::string_view in, const env &settings, input = input::pipe, output = output::pipe,
	   std::vector<std::string> command = program());

// A det4 driven step by step, as a person or a script would.
class session {
public:
	enum class kind { pipes, terminal };

	// How a session starts, beyond the locale.
	struct options {
		// Terminal only: what runs at the terminal, det4 itself or a
		// shell that the test has start det4.
		std::vector<std::string> command = program();
		// Standard input's open file is left non-blocking, as a
		// program that crashed may leave it, or as an event loop hands
		// its own pipe or terminal over.
		bool nonblocking = false;
		// Terminal only: whether it is det4's controlling terminal, or
		// only a terminal that its standard streams are open on.
		bool controlling = true;
	};

	session(kind how, const env &settings);
	session(kind how, const env &settings, const options &how_to_start);
	~session();
	session(const session &) = delete;
	session &operator=(const session &) = delete;

	void send(std::string_view bytes);
	void close_input(); // pipes only: the end of standard input
	// Reads until `text` appears after what earlier calls matched.
	bool expect(std::string_view text, std::chrono::milliseconds limit = 30s);
	// True if det4 is still running (and has written nothing more) after `wait`.
	bool waits_for(std::chrono::milliseconds wait);
	// Waits for det4 to end and reads what is left; returns ending().
	std::string finish();
	void signal(int sig) const;
	// det4's process, or -1 once it has ended and been collected.
	pid_t process() const;

	// Terminal only: the terminal's modes now, and the input left in
	// its queue that no one has read.
	termios modes() const;
	std::string unread() const;
	// The file status flags (O_NONBLOCK...) of det4's standard input's
	// open file, which this session shares with det4: now, and as det4
	// was started.
	int input_flags() const;
	int input_flags_at_start = 0;

	std::string output; // everything det4 wrote so far

private:
	bool read_some(std::chrono::milliseconds limit);
	bool reaped(); // whether det4 has ended; collects its status once

	pid_t pid = -1; // -1 once det4 has ended and been reaped
	int to = -1;    // det4's standard input
	int from = -1;  // det4's standard output
	int slave = -1; // the terminal's own side, kept open to inspect it
	int input = -1; // det4's standard input's open file, shared with det4
	std::size_t matched = 0;
	int status = 0;
};

bool same_modes(const termios &a, const termios &b);

} // namespace harness
