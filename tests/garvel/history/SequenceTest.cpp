// Whatever steps a user records, good and failing, with Undo and Redo
// between them, the base size holds what replaying its records up to the
// current one builds, and that replay does not fail: "Generate all sizes
// data" and a reopened garment show what was shown. Seeded random
// sequences (every second one with flag steps: notches, labels free or of
// pieces, direction and cutter marks, deletions of flags) of the
// operations that the fuzz target HistorySequenceFuzz
// reads from its bytes (tests/fuzz/garvel/HistorySequence.h), so that every
// test run goes beyond that target's saved inputs.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/garvel/HistorySequence.h"
#include "tests/garvel/history/EditFixture.h"

namespace {
class HistorySequences : public EditTest
{
protected:
    MessageBoxRecorder boxes;
};

TEST_F(HistorySequences, TheBaseSizeIsAlwaysWhatItsRecordsReplayTo)
{
    std::mt19937 random(20240611);
    int failures = 0;
    for (int n = 0; n < 300 && failures < 5; ++n)
    {
        std::vector<uint8_t> bytes(size_t(16 + random() % 160));
        for (uint8_t& b : bytes)
            b = uint8_t(random() & 0xFF);
        // Every second sequence has flag steps among its operations.
        bytes[0] = uint8_t((bytes[0] & ~2) | (n % 2 ? 2 : 0));
        const std::string broken = HistorySequence::Run(bytes.data(), bytes.size());
        if (!broken.empty())
        {
            ++failures;
            ADD_FAILURE() << "sequence " << n << ": " << broken;
        }
        boxes.Clear();
    }
}
} // namespace
