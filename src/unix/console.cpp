#include "console.hpp"
#include "console_stdio.hpp"
#include "locale_name.hpp"
#include "read_row.hpp"
#include "stdin_flags.hpp"

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

namespace {

bool utf8 = false; // the texts go out as UTF-8, else as the GBK bytes

const char *bytes(const texts::text &t)
{
	return utf8 ? t.utf8 : t.gbk;
}

// What the locale itself says of its character set, for a name that does
// not say it. A locale that the C library cannot load leaves det4 in the C
// locale. LC_CTYPE is put back to C, so the reads keep the C locale's rules.
locale_name loaded()
{
	if (std::setlocale(LC_CTYPE, "") == nullptr)
		return locale_name::plain;
	bool yes = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
	(void)std::setlocale(LC_CTYPE, "C");
	return yes ? locale_name::utf8 : locale_name::other;
}

// Whether the texts should go out as UTF-8. The C and POSIX locales say
// nothing about the terminal's encoding: a terminal today takes UTF-8,
// while a file or a pipe gets the GBK bytes, so that scripts read the
// texts as they are. A name such as en_US.UTF-8 or zh_CN.GBK says itself,
// installed or not; only a name without a codeset (zh_CN) has the locale
// itself asked.
bool wants_utf8()
{
	locale_name says = locale_name_says(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
	if (says == locale_name::no_codeset)
		says = loaded();
	return says == locale_name::utf8 || (says == locale_name::plain && isatty(STDOUT_FILENO) != 0);
}

} // namespace

void console::open()
{
	// A reader that has gone away makes a write fail, as it does on
	// Windows, instead of killing the program.
	struct sigaction ignore = {};
	ignore.sa_handler = SIG_IGN;
	(void)sigaction(SIGPIPE, &ignore, nullptr);
	// Where standard input was left non-blocking, every read would fail at
	// once instead of waiting for the rows.
	stdin_wait();
	utf8 = wants_utf8();
}

void console::line(const texts::text &t)
{
	stdio::line(bytes(t));
}

void console::say(const texts::text &t)
{
	stdio::say(bytes(t));
}

void console::say(const texts::text &t, int value)
{
	stdio::say(bytes(t), value);
}

void console::read(int (&row)[4])
{
	// texts::row as msvcrt.dll's scanf reads it; glibc's %d would leave a
	// number beyond int undefined.
	(void)read_row(stdin, row);
}
