#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace rw {

// Thrown by the store when a file cannot be read or written. Callers that follow the
// "skip the failing step" rule catch it at the step; screens show its text.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rw

namespace rw {

// Runs one step of a sequence whose failing file steps are skipped (start-up, upgrade,
// backup): a StoreError or filesystem error ends the step, the caller goes on.
// Returns false when the step failed; `reason`, when given, then holds the error's text so
// the caller can log what was skipped.
template <class F>
bool skippingFileErrors(F&& step, std::string* reason = nullptr)
{
    try {
        step();
        return true;
    } catch (const StoreError& e) {
        if (reason)
            *reason = e.what();
        return false;
    } catch (const std::filesystem::filesystem_error& e) {
        if (reason)
            *reason = e.what();
        return false;
    }
}

}  // namespace rw
