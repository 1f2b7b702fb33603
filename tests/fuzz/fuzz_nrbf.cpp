// libFuzzer target for the save-file reader. Any input must either read as a record or be
// refused with NrbfError; a record that was read must write out and read back to the same
// bytes. Anything else (another exception, a sanitizer report, a huge allocation) is a bug.
//
// Seeds: tests/data/golden/*.binary. Run by CTest briefly (see CMakeLists.txt); for a longer
// session: build/tests/fuzz/fuzz_nrbf build/tests/fuzz/corpus tests/data/golden
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/nrbf/SaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const qv::SaveRecord record = qv::nrbf::DecodeRecord(bytes);
        const std::string written = qv::nrbf::EncodeRecord(record);
        if (qv::nrbf::EncodeRecord(qv::nrbf::DecodeRecord(written)) != written) __builtin_trap();
    } catch (const qv::nrbf::NrbfError&) {
        // A refused stream: the expected answer to damage.
    }
    return 0;
}
