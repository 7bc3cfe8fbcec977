// The block reader, the ledger entry view and the run's appender, each against the
// record file's own reading and appending.

#include "ledger/ledger.h"
#include "store/codec.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace rw {
namespace {

using test::TempFolder;

// Ledger-sized records of arbitrary bytes: NULs, spaces and 1252 characters included.
std::vector<std::string> randomRecords(std::size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    const char alphabet[] = {'\0', ' ', ' ', 'A', 'b', '7', '.', '\x80', '\xe9', '\xff', '\x01'};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string r(HistoryRecord::kLength, ' ');
        for (auto& c : r)
            c = alphabet[rng() % sizeof alphabet];
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::string> streamAll(const std::filesystem::path& file, std::size_t block,
                                   std::int32_t* count)
{
    RecordStream stream(file, HistoryRecord::kLength, block);
    *count = stream.count();
    std::vector<std::string> out;
    while (const auto r = stream.next())
        out.emplace_back(*r);
    return out;
}

TEST(RecordStream, SameRecordsAndCountAsTheRecordReaderWhateverTheTail)
{
    const TempFolder dir;
    const auto records = randomRecords(41, 7u);
    // Tails under, at and over half a record, after an odd and an even number of records.
    const std::size_t tails[] = {0, 1, 84, 85, 86, 169};
    const std::size_t wholes[] = {0, 1, 39, 40};
    // A block of whole records, one that does not divide by the record, one under a record.
    const std::size_t blocks[] = {RecordStream::kBlockSize, 170 * 3 + 7, 100};
    for (const auto whole : wholes) {
        for (const auto tail : tails) {
            std::string bytes;
            for (std::size_t i = 0; i < whole; ++i)
                bytes += records[i];
            bytes += records[whole].substr(0, tail);
            dir.write("History.dat", bytes);
            const RecordFile file(dir.path(), "History.dat", HistoryRecord::kLength);
            const auto expected = file.readAllRaw();
            ASSERT_EQ(static_cast<std::int32_t>(expected.size()), file.count());
            for (const auto block : blocks) {
                std::int32_t count = -1;
                const auto got = streamAll(dir / "History.dat", block, &count);
                EXPECT_EQ(count, file.count()) << whole << "+" << tail << " block " << block;
                EXPECT_EQ(got, expected) << whole << "+" << tail << " block " << block;
            }
        }
    }
    std::int32_t count = -1;
    EXPECT_TRUE(streamAll(dir / "missing.dat", RecordStream::kBlockSize, &count).empty());
    EXPECT_EQ(count, 0);
}

TEST(HistoryView, EachFieldAndTheMarkerAsTheDecodedRecordHasThem)
{
    // Description bytes: the marker, and texts that differ from it in the ways decoding sees.
    const std::string marker(kBillProcessed);
    const std::string descriptions[] = {
        marker,
        marker + " for March",
        marker + std::string(1, '\0') + "x",
        std::string(1, '\0') + marker.substr(1),
        " " + marker,
        marker.substr(0, 19),
        marker.substr(0, 19) + "D",
        marker.substr(0, 5) + "\xe9" + marker.substr(6),
        std::string(30, '\0'),
        "Receipt",
    };
    auto records = randomRecords(200, 11u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i % 2 == 0) {
            const auto& d = descriptions[(i / 2) % std::size(descriptions)];
            std::string field = d.substr(0, 30);
            field.resize(30, ' ');
            records[i].replace(30, 30, field);
        }
        // Plain Singles in most entries, raw bytes (NaNs included) in the rest.
        if (i % 3 != 0) {
            putSingle(records[i], 60, static_cast<float>(i) * 1.25f);
            putSingle(records[i], 68, static_cast<float>(i) / 8.0f);
            putSingle(records[i], 72, -static_cast<float>(i) * 0.01f);
        }
    }
    int markers = 0;
    for (const auto& bytes : records) {
        const HistoryView view(bytes);
        const HistoryRecord r = HistoryRecord::decode(bytes);
        EXPECT_EQ(view.PropertyCode(), r.PropertyCode);
        EXPECT_EQ(view.EntryDate(), r.EntryDate);
        EXPECT_EQ(view.Description(), r.Description);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(view.Charged()),
                  std::bit_cast<std::uint32_t>(r.Charged));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(view.TaxCharged()),
                  std::bit_cast<std::uint32_t>(r.TaxCharged));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(view.Received()),
                  std::bit_cast<std::uint32_t>(r.Received));
        EXPECT_EQ(view.descriptionStartsWith(kBillProcessed), isBillMarker(r))
            << "description '" << r.Description << "'";
        markers += isBillMarker(r) ? 1 : 0;
    }
    // The table does hold markers (the first three descriptions) and near misses.
    EXPECT_GT(markers, 0);
    EXPECT_LT(markers, 100);
}

TEST(RecordWriter, WritesWhatAppendingOneRecordAtATimeWrites)
{
    const auto records = randomRecords(6, 3u);
    // Records as callers give them: short ones padded with spaces, long ones cut.
    const std::vector<std::string> first = {records[1], "short", records[2] + "overflow"};
    const std::vector<std::string> second = {records[3]};
    for (const std::size_t tail : {0u, 60u, 100u}) {
        const TempFolder one;
        const TempFolder each;
        std::string start = records[0] + records[4].substr(0, tail);
        one.write("history.DAT", start);  // another spelling is used, not a new file
        each.write("history.DAT", start);

        RecordWriter appender(one.path(), "History.dat", HistoryRecord::kLength);
        EXPECT_EQ(appender.count(), recordCount(start.size(), HistoryRecord::kLength));
        appender.append(first);
        const std::int32_t returned = appender.append(second);
        EXPECT_EQ(returned, appender.count());
        const RecordFile file(each.path(), "History.dat", HistoryRecord::kLength);
        for (const auto& r : first)
            file.appendRaw(r);
        const std::int32_t n = file.appendRaw(second[0]);

        EXPECT_EQ(appender.count(), n) << tail;
        EXPECT_EQ(one.read("history.DAT"), each.read("history.DAT")) << tail;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(one.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
    // A missing file is created under its canonical name.
    const TempFolder dir;
    RecordWriter appender(dir.path(), "History.dat", HistoryRecord::kLength);
    EXPECT_EQ(appender.append(second), 1);
    EXPECT_EQ(dir.read("History.dat"), records[3]);
}

}  // namespace
}  // namespace rw
