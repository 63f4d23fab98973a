#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Every table of test cases names its cases, by a member `name`: each case's
// test is named after it, and gtest prints it for the case.
inline constexpr auto by_name = [](const auto &info) { return std::string(info.param.name); };

// The tables' cases live in their test file's unnamed namespace, which is
// this one, so gtest finds the printer by argument-dependent lookup.
namespace {

template <class Case>
requires requires(const Case &c)
{
	std::string_view(c.name);
}
void PrintTo(const Case &c, std::ostream *os)
{
	*os << c.name;
}

} // namespace
