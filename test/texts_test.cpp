// The texts: each GBK form is its UTF-8 twin, and each fits the Windows
// console's buffers.
// A unit test: it runs for every Linux build of det4, for the other
// architectures under qemu-user.

#include "harness.hpp"
#include "texts.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The GBK bytes are what a Chinese console shows; the UTF-8 twin must be the
// very same text, so that converted to GBK it gives those bytes exactly.
TEST(Texts, EveryGbkFormIsItsUtf8TwinInGbk)
{
	for (const texts::text *t : texts::all)
		EXPECT_EQ(harness::convert(t->utf8, "UTF-8", "GBK"), t->gbk) << t->utf8;
}

// The Windows console formats a text into texts::utf8_room bytes, and
// converts it into as many UTF-16 units: the longest text, formatted here
// with the widest ints, must fit in both with its NUL.
TEST(Texts, EveryOneFormattedFitsTheConsolesRoom)
{
	std::size_t bytes = 0, units = 0;
	for (const texts::text *t : texts::all) {
		for (int value : {INT_MIN, INT_MAX, 0}) {
			char formatted[512];
			int n = std::snprintf(formatted, sizeof formatted, t->utf8, value);
			ASSERT_GE(n, 0);
			ASSERT_LT(static_cast<std::size_t>(n), sizeof formatted);
			bytes = std::max(bytes, static_cast<std::size_t>(n));
			units = std::max(units, harness::convert(formatted, "UTF-8", "UTF-16LE").size() / 2);
		}
	}
	EXPECT_LE(bytes + 1, texts::utf8_room);
	EXPECT_LE(units + 1, texts::utf8_room);
}

} // namespace
