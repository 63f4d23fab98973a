#pragma once

// What det4 should make of its input, worked out independently of det4's
// code: the tests and the fuzz target hold every build to it. It needs
// nothing but the C++ library.

#include <string_view>

namespace reference {

// The determinant, reduced modulo 2^32, of the matrix that four reads of
// "%d %d %d %d" fill from `in`, as msvcrt.dll reads them: each number
// taken modulo 2^32, entries not filled 0. Both the reading and the
// arithmetic (the 24-term Leibniz sum) are independent of det4's.
// `filled`, where given, gets the count of entries the reads filled.
long long determinant(std::string_view in, int *filled = nullptr);

} // namespace reference
