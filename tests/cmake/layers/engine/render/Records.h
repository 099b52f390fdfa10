/*
 * Holds empty records in a vector type that also scopes a nested Impl.
 */
#pragma once
#include <vector>
namespace engine {
struct Record {};
struct Records : std::vector<Record> {
    struct Impl;
};
/* Derives from Record, not from the Records that encloses it. */
struct Records::Impl : Record {};
}
