// A total order on reals, NaNs and infinities included, so that sorting and
// keyed lookups stay consistent whatever the values:
//   negative NaNs < -infinity < finite values < +infinity < positive NaNs.
// +0 and -0 compare equal; a NaN equals only the same bit pattern.
#pragma once

#include <cstdint>

namespace Quorlin {

// -1, 0 or 1.
int32_t ComparerDoubles(double A, double B);
bool DoublesEgaux(double A, double B);
uint64_t DoubleEnBits(double A);
double ValeurDouble(const void* AAdresse);

} // namespace Quorlin
