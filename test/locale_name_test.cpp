// What the environment's locale name says of the character set the texts
// go out in. A unit test of the POSIX console: it runs for every Linux
// build of det4, for the other architectures under qemu-user.

#include "cases.hpp"
#include "unix/locale_name.hpp"

#include <gtest/gtest.h>

namespace {

struct name_case {
	const char *name;
	// Each pointer is one environment variable's value, null when it is unset; the cases expect an
	// empty value to count as unset too.
	const char *lc_all, *lc_ctype, *lang;
	locale_name says;
};

class LocaleName : public testing::TestWithParam<name_case> {};

TEST_P(LocaleName, SaysItsCharacterSet)
{
	const auto &c = GetParam();
	// The three values go in the order LC_ALL, LC_CTYPE, LANG, which is also their precedence.
	EXPECT_EQ(locale_name_says(c.lc_all, c.lc_ctype, c.lang), c.says);
}

using enum locale_name;

// A non-empty LC_ALL wins even over a UTF-8 LC_CTYPE: "C" with "C.UTF-8" gives plain, while "",
// "C.UTF-8", "C" gives utf8.
INSTANTIATE_TEST_SUITE_P(Environment, LocaleName,
			 testing::Values(name_case{"NothingSet", nullptr, nullptr, nullptr, plain},
					 name_case{"AllOverridesCtypeAndLang", "C", "C.UTF-8", "zh_CN.GBK", plain},
					 name_case{"EmptyAllFallsToCtype", "", "C.UTF-8", "C", utf8},
					 name_case{"EmptyAllAndCtypeFallToLang", "", "", "zh_CN.GBK", other},
					 name_case{"AllEmpty", "", "", "", plain}),
			 by_name);

// Only LANG is set here. The codeset after the dot and before any @modifier counts as utf8 only
// when it spells UTF-8 exactly, in either case, with or without the dash: "UTF-80" and "UTF-7"
// give other. No dot gives no_codeset.
INSTANTIATE_TEST_SUITE_P(Names, LocaleName,
			 testing::Values(name_case{"C", nullptr, nullptr, "C", plain},
					 name_case{"Posix", nullptr, nullptr, "POSIX", plain},
					 name_case{"NoCodeset", nullptr, nullptr, "zh_CN", no_codeset},
					 name_case{"NoCodesetWithModifier", nullptr, nullptr, "de_DE@euro", no_codeset},
					 name_case{"Utf8Upper", nullptr, nullptr, "en_US.UTF-8", utf8},
					 name_case{"Utf8Lower", nullptr, nullptr, "en_US.utf-8", utf8},
					 name_case{"Utf8NoDash", nullptr, nullptr, "en_US.utf8", utf8},
					 name_case{"Utf8NoDashUpper", nullptr, nullptr, "en_US.UTF8", utf8},
					 name_case{"CUtf8", nullptr, nullptr, "C.UTF-8", utf8},
					 name_case{"Utf8WithModifier", nullptr, nullptr, "de_DE.utf8@euro", utf8},
					 name_case{"ModifierNotCodeset", nullptr, nullptr, "de_DE.ISO-8859-15@euro",
						   other},
					 name_case{"Utf7", nullptr, nullptr, "xx_YY.UTF-7", other},
					 name_case{"Utf8Prefix", nullptr, nullptr, "xx_YY.UTF-80", other},
					 name_case{"Gb18030", nullptr, nullptr, "zh_CN.GB18030", other},
					 name_case{"Gbk", nullptr, nullptr, "zh_CN.GBK", other}),
			 by_name);

} // namespace
