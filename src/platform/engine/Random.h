#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seeded random numbers, so a run with the same seed repeats exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : m_generator(seed) {}

    void Seed(std::uint64_t seed) { m_generator.seed(seed); }

    // An integer in [min, max); min when the range is empty.
    int Range(int min, int max)
    {
        if (max <= min) {
            return min;
        }
        std::uniform_int_distribution<int> distribution(min, max - 1);
        return distribution(m_generator);
    }

    // A float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }

    // A float in [0, 1].
    float Value()
    {
        return static_cast<float>(m_generator() - m_generator.min()) /
               static_cast<float>(m_generator.max() - m_generator.min());
    }

private:
    std::mt19937_64 m_generator;
};

}  // namespace engine
