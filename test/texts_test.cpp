// The texts: each GBK form is its UTF-8 twin, and each fits the Windows
// console's buffers.
// A unit test: it runs for every Linux build of det4, for the other
// architectures under qemu-user.

#include "harness.hpp"
#include "texts.hpp"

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

// The Windows console's buffers are sized by longest_utf8: every text,
// formatted with the longest int, must fit.
TEST(Texts, EveryOneFitsTheLongest)
{
	for (const texts::text *t : texts::all) {
		char formatted[256];
		int n = std::snprintf(formatted, sizeof formatted, t->utf8, -2147483647 - 1);
		EXPECT_LE(static_cast<std::size_t>(n), texts::longest_utf8) << t->utf8;
	}
}

} // namespace
