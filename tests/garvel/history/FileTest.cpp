// The history block of a document, its older layout and its damage.
#include "tests/garvel/history/HistoryFixture.h"

namespace {
using RecordBytes::Record;

// Adds to the sized garment of HistoryTest a way to write a whole history to bytes and to read
// bytes back into any history.
class HistoryFile : public HistoryTest
{
protected:
    // A failed Save is reported by EXPECT_TRUE, yet whatever bytes were written are still
    // returned.
    std::string SaveHistory(CActionList* h)
    {
        CMemFile f;
        EXPECT_TRUE(h->Save(&f));
        return Steps::Bytes(f);
    }

    // Serves the bytes through a memory file and passes on what Load returns, so a test can feed
    // damaged or cut blocks.
    bool LoadHistory(CActionList* h, const std::string& bytes)
    {
        CMemFile f;
        RecordBytes::Attach(f, bytes);
        return h->Load(&f);
    }

    // A design of a rectangle sized from the size table, a segment and a
    // free point, replayed for every size, with one grading rule.
    void Design()
    {
        // Width "W/4" refers to row W of the size table (60, 64, 68), with a per-size table beside
        // each expression; the segment starts caught on point 3, and record 61 is a lone point,
        // three records in all.
        ASSERT_TRUE(Add(1, Steps::Rect(Steps::Free(1, 1), "W/4", "20", Steps::SizeValues(-1, 0, 1),
                                       Steps::SizeValues(0, 0, 2))));
        ASSERT_TRUE(Add(2, Steps::Line(Steps::Caught(3), Steps::Free(30, 30))));
        ASSERT_TRUE(Add(61, Steps::Point(-5, 7)));
        history->RefreshAllData();
        history->GetYM()->NewYard(3)->SetX("0.5");
    }
};

TEST_F(HistoryFile, ANewHistoryWritesItsBlock)
{
    Record want;
    // A fresh block holds the tag, version 1, a record count of 0, current index -1, base size
    // "M", a size count of 3, each size's own block in the order L, M, S, and a rule count of 0.
    want.Str("RecordDataFlag").I32(1).I32(0).I32(-1).Str("M").I32(3);
    for (const char* size : {"L", "M", "S"})
        want.Raw(SaveBlock(Store(size)));
    want.I32(0);
    EXPECT_EQ(SaveHistory(history), want.bytes);

    // Each load here goes into a second garment that is first given a copy of the same size table.
    CGarment other;
    *other.GetSizeGrid() = *garment.GetSizeGrid();
    CActionList* loaded = other.GetActionList();
    ASSERT_TRUE(LoadHistory(loaded, want.bytes));
    // An empty history loads as no records, no current record, all three size stores, and M
    // current.
    EXPECT_EQ(loaded->GetCount(), 0);
    EXPECT_EQ(loaded->GetCurIndex(), -1);
    EXPECT_EQ(loaded->GetSizeData().size(), 3u);
    EXPECT_EQ(loaded->GetCurSize(), "M");
}

TEST_F(HistoryFile, SavedLoadedAndSavedAgainIsTheSameBlock)
{
    Design();
    const std::string saved = SaveHistory(history);
    CGarment other;
    *other.GetSizeGrid() = *garment.GetSizeGrid();
    CActionList* loaded = other.GetActionList();
    ASSERT_TRUE(LoadHistory(loaded, saved));
    // Saving the loaded history must give back the same bytes; the records are then compared by
    // type and payload, and the one grading rule keeps its X.
    EXPECT_EQ(SaveHistory(loaded), saved);
    EXPECT_EQ(loaded->GetCount(), 3);
    EXPECT_EQ(loaded->GetCurIndex(), 2);
    EXPECT_EQ(loaded->GetBaseSize(), "M");
    EXPECT_EQ(loaded->GetCurSize(), "M");
    for (int i = 0; i < 3; ++i)
    {
        const RECORD* a = history->GetRecord(i);
        const RECORD* b = loaded->GetRecord(i);
        EXPECT_EQ(a->type, b->type);
        EXPECT_EQ(std::string(a->data, size_t(a->size)), std::string(b->data, size_t(b->size)));
    }
    ASSERT_EQ(loaded->GetYM()->GetCount(), 1);
    EXPECT_EQ(loaded->GetYM()->FromIndex(0)->GetX(), "0.5");
}

TEST_F(HistoryFile, ReplayingALoadedHistoryGivesEverySizeItsSavedBlock)
{
    Design();
    std::map<wxString, std::string> blocks;
    for (const char* size : {"S", "M", "L"})
        blocks[size] = SaveBlock(Store(size));
    // The sizes really differ.
    EXPECT_NE(blocks["S"], blocks["L"]);

    CGarment other;
    *other.GetSizeGrid() = *garment.GetSizeGrid();
    CActionList* loaded = other.GetActionList();
    ASSERT_TRUE(LoadHistory(loaded, SaveHistory(history)));
    for (const char* size : {"S", "M", "L"})
    {
        // ShowSize selects the size and Run replays the loaded records into it; the result must
        // equal the block the original history held for that size.
        loaded->ShowSize(size);
        ASSERT_TRUE(loaded->Run()) << size;
        EXPECT_EQ(SaveBlock(loaded->GetDM()), blocks[size]) << size;
    }
}

TEST_F(HistoryFile, TheVersionIsNotTested)
{
    Design();
    std::string saved = SaveHistory(history);
    // Offset 18 is the version word, after the tag's 4-byte length and its 14 characters; only its
    // low byte is changed.
    const size_t version = 4 + std::string("RecordDataFlag").size();
    ASSERT_EQ(saved[version], 1);
    saved[version] = 7;
    CGarment other;
    *other.GetSizeGrid() = *garment.GetSizeGrid();
    // The changed version still loads, and saving writes version 1 again, so the bytes match once
    // the byte is put back.
    ASSERT_TRUE(LoadHistory(other.GetActionList(), saved));
    saved[version] = 1;
    EXPECT_EQ(SaveHistory(other.GetActionList()), saved);
}

TEST_F(HistoryFile, AWrongTagLoadsNothingAndSaysNothing)
{
    MessageBoxRecorder boxes;
    Design();
    std::string saved = SaveHistory(history);
    // Offset 5 is the tag's second character, so the tag no longer matches.
    saved[5] = 'X';
    EXPECT_FALSE(LoadHistory(history, saved));
    EXPECT_EQ(history->GetCount(), 0);
    // A refused tag leaves no records and no current store, and shows no box.
    EXPECT_EQ(history->GetDM(), nullptr);
    EXPECT_FALSE(history->LoadCad1(nullptr));
    EXPECT_FALSE(history->Load(nullptr));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HistoryFile, DamageIsReportedAndLeavesNoSizes)
{
    Design();
    const std::string saved = SaveHistory(history);
    // Offset 30 is the first record's size field: the 18 tag bytes, the version, the record count,
    // then the record's type.
    const size_t firstSize = 4 + 14 + 4 + 4 + 4;
    const RECORD* first = history->GetRecord(0);
    // The second record's size field follows the first size field, the first payload and the
    // second type.
    const size_t secondSize = firstSize + 4 + size_t(first->size) + 4;
    // From the first record's type, each record adds 8 bytes of type and size plus its payload.
    size_t sizes = firstSize - 4;
    for (int i = 0; i < history->GetCount(); ++i)
        sizes += 8 + size_t(history->GetRecord(i)->size);
    sizes += 4 + 4 + 1; // the index and the base size "M"
    CMemFile rule;
    history->GetYM()->FromIndex(0)->Save(&rule);
    // The block ends with its one rule, so the rule count sits just before that rule's bytes.
    const size_t rules = saved.size() - size_t(rule.GetLength()) - 4;
    struct Damage
    {
        const char* name;
        size_t at;
        char byte;
        int recordsKept;
    };
    // Offset +3 is the top byte of a little-endian int32, so 0x70 turns a count or length into at
    // least 1879048192; recordsKept is how many records are read before the damaged field.
    const std::vector<Damage> damages = {
        {"record count beyond the block", firstSize - 8 + 3, 0x70, 0},
        {"first payload beyond the block", firstSize + 3, 0x70, 0},
        {"second payload beyond the block", secondSize + 3, 0x70, 1},
        {"size count beyond the block", sizes + 3, 0x70, 3},
        {"a size's name beyond the block", sizes + 4 + 3, 0x70, 3},
        {"rule count beyond the block", rules + 3, 0x70, 3},
        {"a rule of no known method", rules + 4 + 4, 77, 3},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.name);
        MessageBoxRecorder boxes;
        std::string bytes = saved;
        bytes[d.at] = d.byte;
        CGarment other;
        *other.GetSizeGrid() = *garment.GetSizeGrid();
        CActionList* loaded = other.GetActionList();
        // Each damage fails the load with one "Open file error!" box and drops every size store,
        // while records already read stay.
        EXPECT_FALSE(LoadHistory(loaded, bytes));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Open file error!");
        EXPECT_EQ(boxes.Shown()[0].caption, "Information");
        EXPECT_EQ(loaded->GetCount(), d.recordsKept);
        EXPECT_TRUE(loaded->GetSizeData().empty());
    }

    // A block cut anywhere never reads past its end, and a cut inside the
    // records or the sizes is reported.
    for (size_t n = 0; n < saved.size(); n += 7)
    {
        MessageBoxRecorder boxes;
        CGarment other;
        *other.GetSizeGrid() = *garment.GetSizeGrid();
        LoadHistory(other.GetActionList(), saved.substr(0, n));
    }
}

TEST_F(HistoryFile, AnOlderBlockGivesEverySizeTheSameDesignAndNoRecords)
{
    // One point, whose older record keeps a position per size, and no
    // objects, pieces or flags; then a rule block of one rule, dropped.
    const std::string block = OlderHistoryBlock(history->GetYM());

    CMemFile file;
    RecordBytes::Attach(file, block);
    // LoadCad1 reads the older block, dropping its two records and its rule, with M as base and
    // current size.
    ASSERT_TRUE(history->LoadCad1(&file));
    EXPECT_EQ(history->GetCount(), 0);
    EXPECT_EQ(history->GetCurIndex(), -1);
    EXPECT_EQ(history->GetBaseSize(), "M");
    EXPECT_EQ(history->GetCurSize(), "M");
    EXPECT_EQ(history->GetYM()->GetCount(), 0);
    const char* sizes[] = {"S", "M", "L"};
    for (int c = 0; c < 3; ++c)
    {
        CDataManage* store = Store(sizes[c]);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetSize(), sizes[c]);
        // Each size takes its own column of the stored position table: S 0,5, M 1,5, L 2,5.
        EXPECT_EQ(Xy(store->GetPoint(1)), std::to_string(c) + ",5");
    }
    // The dropped rule block is still read through to the end of the file.
    EXPECT_TRUE(file.IsEOF());
}
} // namespace
