// The 3x3 determinant, against a table of cases and against the exact
// determinant reduced modulo 2^32.
// A unit test: it runs for every Linux build of det4, for the other
// architectures under qemu-user.

#include "cases.hpp"
#include "sj.hpp"

#include <array>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

struct case3 {
	const char *name;
	std::array<int, 9> m; // row by row
	int det;
};

class Sj : public testing::TestWithParam<case3> {};

TEST_P(Sj, GivesTheDeterminantModulo2To32)
{
	const auto &m = GetParam().m;
	EXPECT_EQ(sj(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]), GetParam().det);
}

constexpr int p15 = 1 << 15, p16 = 1 << 16;

INSTANTIATE_TEST_SUITE_P(
	Cases, Sj,
	testing::Values(case3{"Mixed", {1, 2, 3, 4, 5, 6, 7, 8, 10}, -3},
			case3{"EveryTermCounts", {2, -3, 1, 2, 0, -1, 1, 4, 5}, 49},
			case3{"Identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
			case3{"RowsExchanged", {0, 1, 0, 1, 0, 0, 0, 0, 1}, -1},
			case3{"EqualRows", {4, 5, 6, 7, 8, 9, 4, 5, 6}, 0},
			case3{"TwoTo32WrapsToZero", {p16, 0, 0, 0, p16, 0, 0, 0, 1}, 0},
			case3{"TwoTo31WrapsToMostNegative", {p16, 0, 0, 0, p15, 0, 0, 0, 1}, INT_MIN},
			case3{"ExactThoughAProductOverflows", {p16, p16, 0, p16, p16 + 1, 0, 0, 0, 1}, p16},
			case3{"LargestSquaredWrapsToOne", {INT_MAX, 0, 0, 0, INT_MAX, 0, 0, 0, 1}, 1},
			case3{"MostNegativeNegated", {INT_MIN, 0, 0, 0, -1, 0, 0, 0, 1}, INT_MIN}),
	by_name);

// The six-term Leibniz sum, exact modulo 2^32: each product is reduced
// modulo 2^32 as it is formed, in 64-bit unsigned arithmetic, where no step
// can overflow, and so is the sum.
int leibniz(const std::array<int, 9> &e)
{
	constexpr std::uint64_t two_to_32 = std::uint64_t(1) << 32;
	auto product = [&](std::size_t i, std::size_t j, std::size_t k) {
		std::uint64_t p = 1;
		for (std::size_t at : {i, j, k})
			p = p * static_cast<std::uint32_t>(e[at]) % two_to_32;
		return p;
	};
	std::uint64_t plus = product(0, 4, 8) + product(1, 5, 6) + product(2, 3, 7);
	std::uint64_t minus = product(2, 4, 6) + product(1, 3, 8) + product(0, 5, 7);
	return static_cast<int>(static_cast<std::uint32_t>((plus + 3 * two_to_32 - minus) % two_to_32));
}

// Against the Leibniz sum, over full-range entries.
TEST(Sj, MatchesTheExactDeterminantReducedModulo2To32)
{
	std::mt19937 gen(20261210);
	std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
	for (int n = 0; n < 10000; ++n) {
		std::array<int, 9> e;
		for (int &x : e)
			x = any(gen);
		ASSERT_EQ(sj(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]), leibniz(e)) << "matrix " << n;
	}
}

} // namespace
