// The chart report on any bytes, both of its outputs: what `mivocats-chart` and the
// chart reader make of a file, classification and warnings included.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <span>
#include <streambuf>

#include "chart/chart_report.h"
#include "fuzz_support.h"

namespace {

// Counts what is written, keeps nothing.
class CountingBuffer : public std::streambuf {
public:
    std::size_t written = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        written += static_cast<std::size_t>(count);
        return count;
    }
    int_type overflow(int_type ch) override {
        ++written;
        return traits_type::not_eof(ch);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const mivo::ChartReport report = mivo::ChartReport::FromBytes(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!report.Readable()) return 0;
    if (report.Formats().size() != report.Content().notes.size()) std::abort();
    CountingBuffer buffer;
    std::ostream out(&buffer);
    report.WriteJson(out);
    report.WriteTable(out);
    if (buffer.written == 0) std::abort();
    return 0;
}
