// "Global.dat", the message printed on every bill, read from any bytes.
// Promises: no exception; a message the file can hold (no double quote) saved and read
// again is the same message, cut to its 80 characters, line breaks made spaces.

#include "billing/messages.h"
#include "fuzz/fuzz_support.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"

#include <string>

namespace {

std::size_t characters(const std::string& utf8)
{
    std::size_t n = 0;
    for (const char c : utf8) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = rw::fuzz::freshFolder();
    rw::fuzz::writeFile(folder / rw::files::kGlobal, rw::fuzz::asText(data, size));

    const std::string message = rw::readGlobalMessage(folder);
    rw::ScriptedPrompter prompter;
    const bool saved = rw::saveGlobalMessage(folder, message, prompter);
    RW_FUZZ_CHECK(saved == (message.find('"') == std::string::npos));
    if (!saved)
        return 0;
    const std::string reread = rw::readGlobalMessage(folder);
    RW_FUZZ_CHECK(characters(reread) <= rw::kGlobalMessageMax);
    RW_FUZZ_CHECK(reread.find_first_of("\r\n") == std::string::npos);
    if (characters(message) <= rw::kGlobalMessageMax &&
        message.find_first_of("\r\n") == std::string::npos)
        RW_FUZZ_CHECK(reread == message);
    // Saved once more, it stays as it is.
    RW_FUZZ_CHECK(rw::saveGlobalMessage(folder, reread, prompter));
    RW_FUZZ_CHECK(rw::readGlobalMessage(folder) == reread);
    return 0;
}
