#include "reference.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace reference {

long long determinant(std::string_view in, int *filled)
{
	// The reads, modelled on the text itself: a position in it and the
	// wrap rule, not the C library.
	int m[4][4] = {};
	int count = 0;
	std::size_t at = 0;
	auto blank = [&] { return at < in.size() && std::string_view(" \t\n\v\f\r").find(in[at]) != in.npos; };
	auto digit = [&] { return at < in.size() && in[at] >= '0' && in[at] <= '9'; };
	for (auto &row : m) {
		for (int &entry : row) {
			while (blank())
				++at;
			bool negative = at < in.size() && in[at] == '-';
			if (at < in.size() && (in[at] == '-' || in[at] == '+'))
				++at; // gone, even where no digit follows
			if (!digit())
				break; // this row ends here; the next starts where it stopped
			std::uint64_t value = 0;
			for (; digit(); ++at)
				value = (value * 10 + static_cast<std::uint64_t>(in[at] - '0')) %
					(std::uint64_t(1) << 32);
			entry = static_cast<std::int32_t>(
				static_cast<std::uint32_t>(negative ? (1ull << 32) - value : value));
			++count;
		}
	}
	if (filled != nullptr)
		*filled = count;

	std::uint32_t det = 0;
	int p[4] = {0, 1, 2, 3};
	do {
		int inversions = 0;
		for (int i = 0; i < 4; ++i)
			for (int j = i + 1; j < 4; ++j)
				inversions += p[i] > p[j];
		std::uint32_t term = inversions % 2 ? ~0u : 1u;
		for (int r = 0; r < 4; ++r)
			term *= static_cast<std::uint32_t>(m[r][p[r]]);
		det += term;
	} while (std::next_permutation(p, p + 4));
	return static_cast<std::int32_t>(det);
}

} // namespace reference
