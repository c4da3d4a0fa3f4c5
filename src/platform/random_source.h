#pragma once

#include <cstdint>
#include <random>

namespace kvl {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number from `low` to `high`, both included.
    virtual int Between(int low, int high) = 0;
};

// A Mersenne twister: seeded from the system for the programs, from a fixed
// number for tests and generated sample data.
class SeededRandom : public RandomSource {
public:
    SeededRandom() : engine_(std::random_device{}()) {}
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}
    int Between(int low, int high) override {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }

private:
    std::mt19937 engine_;
};

} // namespace kvl
