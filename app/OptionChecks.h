#pragma once

#include <CLI/CLI.hpp>

namespace app {

// Checks for option values that CLI11 does not have built in. Each names what is wrong; CLI11 puts the
// option's name in front.

// Refuses the empty string (`--data ""` must not mean "the default folder") and an option's name,
// which is what a value that was left out leaves in its place (`--data --levels 1`).
CLI::Validator AValue();
// A whole number of 0 or more, digits only ("-1" would wrap round in an unsigned option).
CLI::Validator Digits();
// A folder that exists (CLI11's check, without repeating DIR in the help).
CLI::Validator ExistingFolder();
// 1 to 64 letters, digits, '-' or '_' (a profile name becomes part of a file name).
CLI::Validator ProfileName();
// A finite number in [lo, hi]: "nan" and "inf" are refused, which a plain range lets through.
CLI::Validator FiniteRange(double lo, double hi);

}  // namespace app
