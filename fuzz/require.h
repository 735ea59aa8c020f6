#pragma once

#include <cstdlib>

// A property that must hold for every input: a crash the fuzzer reports.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
