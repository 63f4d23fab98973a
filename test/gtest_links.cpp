// Whether GoogleTest links with this build's compiler and flags: a test that
// hands the library a std::string, whose layout and names differ from one
// C++ library or ABI to another.
#include <string>

#include <gtest/gtest.h>

TEST(GTest, Links)
{
	EXPECT_EQ(std::string("det") + "4", std::string("det4"));
}
