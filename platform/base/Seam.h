#pragma once

// A test seam for a platform service: production code calls the service through a function
// that a test may replace for the lifetime of a ScopedSeam. One replaceable function per Tag.

#include <functional>
#include <utility>

template <typename Tag, typename Signature>
struct Seam {
    using Function = std::function<Signature>;
    static Function& Override()
    {
        static Function function;
        return function;
    }
};

template <typename SeamType>
class ScopedSeam {
public:
    explicit ScopedSeam(typename SeamType::Function replacement)
        : previous_(std::exchange(SeamType::Override(), std::move(replacement)))
    {
    }
    ~ScopedSeam() { SeamType::Override() = std::move(previous_); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    typename SeamType::Function previous_;
};
