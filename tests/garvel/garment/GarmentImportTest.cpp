// Older garment files (".gmt"): the flat layout and the compound file.
#include "tests/garvel/garment/GarmentFixture.h"
#include "tests/support/CompoundFileWriter.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
using CompoundFileWriter::Stream;
using RecordBytes::Record;

// The readers of the two layouts, called as LoadCad1 would.
class Importer : public CGarment
{
public:
    using CGarment::LoadCad1_New;
    using CGarment::LoadCad1_Old;
};

class Import : public GarmentFileTest
{
protected:
    // The size table of an older file: S, M (primary), L and a last column
    // of its own name.
    static std::string SizeTable()
    {
        CGrid table;
        for (const char* size : {"S", "M", "L", "XXL"})
            table.AddColumn(size, 60);
        table.SetPrimary(false, "M");
        CMemFile f;
        table.Save(&f);
        return RecordBytes::Of(f);
    }

    // An older history block: two records (dropped), one point that keeps
    // a position per size, and one grading rule (dropped too).
    std::string History()
    {
        CGarment owner;
        return OlderHistoryBlock(owner.GetActionList()->GetYM());
    }

    // A picture record: width, height, RGB pixels.
    static std::string Image(int width, int height)
    {
        Record r;
        r.I32(width).I32(height);
        for (int i = 0; i < width * height * 3; ++i)
            r.U8(uint8_t(10 * i + 1));
        return r.bytes;
    }

    // A flat file: the signature in a 440-byte header, then the image, the
    // size table and the history where the header says.
    std::string Flat(const std::string& signature, const std::string& image)
    {
        std::string head(440, '\0');
        head.replace(0, signature.size(), signature);
        const std::string table = SizeTable();
        const std::string history = History();
        SetI32(head, 376, 440);
        SetI32(head, 380, int32_t(image.size()));
        SetI32(head, 360, int32_t(440 + image.size()));
        SetI32(head, 368, int32_t(440 + image.size() + table.size()));
        return head + image + table + history;
    }

    // A compound file of the given streams.
    std::string Compound(const std::vector<CompoundFileWriter::Entry>& streams)
    {
        const std::string path = dir.File("compound.tmp");
        EXPECT_TRUE(CompoundFileWriter::Write(path, streams));
        return dir.Read("compound.tmp");
    }
    std::vector<CompoundFileWriter::Entry> AllStreams(const std::string& flag, const std::string& image)
    {
        return {Stream("GarmentFileFlag", flag), Stream("Version", std::string("\1\0\0\0", 4)),
                Stream("ImageData", image), Stream("SizeGrid", SizeTable()), Stream("ActionList", History())};
    }

    // What an import gives: sizes S, M, L and "...", M primary, free-hand,
    // no steps, the one point in every size at its own position.
    void ExpectImported(CGarment& g, const wxString& newPath)
    {
        EXPECT_EQ(g.GetFile(), newPath);
        EXPECT_FALSE(g.IsUseActList());
        EXPECT_FALSE(g.IsReadOnly());
        EXPECT_FALSE(g.IsDxfFile());
        CGrid* table = g.GetSizeGrid();
        ASSERT_EQ(table->GetColumnCount(), 4);
        const char* names[] = {"S", "M", "L", "..."};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(table->GetColumn(i)->GetName(), names[i]);
        EXPECT_EQ(table->GetPrimary(false), "M");
        CActionList* h = g.GetActionList();
        EXPECT_EQ(h->GetCount(), 0);
        EXPECT_EQ(h->GetCurIndex(), -1);
        EXPECT_EQ(h->GetBaseSize(), "M");
        for (int c = 0; c < 3; ++c)
        {
            CDataManage* store = h->GetDM(names[c]);
            ASSERT_NE(store, nullptr) << names[c];
            ASSERT_NE(store->GetPoint(1), nullptr) << names[c];
            EXPECT_EQ(store->GetPoint(1)->x(), float(c));
            EXPECT_EQ(store->GetPoint(1)->y(), 5.0f);
        }
    }

    static std::string Pixels(const wxImage& image)
    {
        return image.IsOk() ? std::string(reinterpret_cast<const char*>(image.GetData()),
                                          size_t(image.GetWidth() * image.GetHeight() * 3))
                            : std::string();
    }
};

TEST_F(Import, FlatFilesOfBothSignatures)
{
    for (const char* signature : {"GarmentDataFile", "GarmentUpdateDataFile_2"})
    {
        dir.Write("old.gmt", Flat(signature, Image(2, 1)));
        if (wxFileExists(Path("new.zid")))
            wxRemoveFile(Path("new.zid"));
        MessageBoxRecorder boxes;
        CGarment g;
        ASSERT_TRUE(g.New(Path("before.zid")));
        ASSERT_TRUE(g.LoadCad1(Path("old.gmt"), Path("new.zid"))) << signature;
        ExpectImported(g, Path("new.zid"));
        ASSERT_TRUE(g.GetPreview().IsOk());
        EXPECT_EQ(g.GetPreview().GetWidth(), 2);
        EXPECT_EQ(g.GetPreview().GetHeight(), 1);
        EXPECT_EQ(Pixels(g.GetPreview()), Image(2, 1).substr(8));
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(Pixels(CGarment::GetGarmentPrev(Path("old.gmt"))), Image(2, 1).substr(8));
        EXPECT_FALSE(wxFileExists(Path("new.zid"))) << "nothing is written";

        // Saved where it is to go, it starts a document of its own.
        ASSERT_TRUE(g.Save(false, false));
        CGarment saved;
        ASSERT_TRUE(saved.Load(Path("new.zid")));
        EXPECT_EQ(I32(dir.Read("new.zid"), 40), 0);
        EXPECT_FALSE(saved.IsUseActList());
        EXPECT_EQ(saved.GetSizeGrid()->GetColumnCount(), 4);
    }
}

TEST_F(Import, CompoundFiles)
{
    dir.Write("old.gmt", Compound(AllStreams("GarmentDataFile", Image(1, 2))));
    CGarment g;
    ASSERT_TRUE(g.LoadCad1(Path("old.gmt"), Path("new.zid")));
    ExpectImported(g, Path("new.zid"));
    EXPECT_EQ(Pixels(g.GetPreview()), Image(1, 2).substr(8));
    EXPECT_EQ(Pixels(CGarment::GetGarmentPrev(Path("old.gmt"))), Image(1, 2).substr(8));

    // An image stream of 8 bytes, and missing parts, leave those parts out.
    dir.Write("old.gmt", Compound(AllStreams("GarmentDataFile", Image(0, 0))));
    ASSERT_TRUE(g.LoadCad1(Path("old.gmt"), Path("new.zid")));
    EXPECT_FALSE(g.GetPreview().IsOk());
    EXPECT_EQ(g.GetSizeGrid()->GetColumnCount(), 4);
    EXPECT_FALSE(CGarment::GetGarmentPrev(Path("old.gmt")).IsOk());
    dir.Write("old.gmt", Compound({Stream("GarmentFileFlag", "GarmentDataFile")}));
    ASSERT_TRUE(g.LoadCad1(Path("old.gmt"), Path("new.zid")));
    EXPECT_EQ(g.GetSizeGrid()->GetColumnCount(), 0);
    EXPECT_TRUE(g.GetActionList()->GetSizeData().empty());
    EXPECT_FALSE(g.IsUseActList());
    EXPECT_EQ(g.GetFile(), Path("new.zid"));
}

TEST_F(Import, FilesOfAnotherKindAreRefused)
{
    const std::string flat = Flat("GarmentDataFile", Image(2, 1));
    std::string longer = flat;
    longer.replace(0, 16, "GarmentDataFileX");
    std::string shortFlat = flat.substr(0, 440);
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a longer signature, which is no compound file", longer},
        {"a flat file of its header alone", shortFlat},
        {"a compound file of a foreign flag", Compound(AllStreams("GarmentUpdateDataFile_2", Image(1, 1)))},
        {"a compound file without its flag", Compound({Stream("SizeGrid", SizeTable())})},
        {"a compound file with an empty flag", Compound(AllStreams("", Image(1, 1)))},
        {"a text file", "just some text"},
        {"an empty file", ""},
    };
    for (const auto& c : cases)
    {
        dir.Write("old.gmt", c.bytes);
        MessageBoxRecorder boxes;
        CGarment g;
        ASSERT_TRUE(g.New(Path("before.zid")));
        EXPECT_FALSE(g.LoadCad1(Path("old.gmt"), Path("new.zid"))) << c.what;
        EXPECT_FALSE(g.IsValid()) << c.what << ": the document was emptied";
        EXPECT_TRUE(boxes.Shown().empty()) << c.what;
    }

    CGarment g;
    EXPECT_FALSE(g.LoadCad1(Path("missing.gmt"), Path("new.zid")));
    dir.Write("old.gmt", flat);
    EXPECT_FALSE(g.LoadCad1(Path("old.gmt"), wxString()));
    EXPECT_FALSE(g.LoadCad1(wxString(), Path("new.zid")));

    // The flat reader checks the signature again, and says so.
    dir.Write("old.gmt", longer);
    MessageBoxRecorder boxes;
    Importer importer;
    EXPECT_FALSE(importer.LoadCad1_New(Path("old.gmt"), Path("new.zid")));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxString::FromUTF8("非法文件！"));
    EXPECT_EQ(boxes.Shown()[0].caption, "Information");
    EXPECT_FALSE(importer.LoadCad1_Old(Path("old.gmt"), Path("new.zid")));
}

TEST_F(Import, ImagesThatDoNotFitGiveNoPreview)
{
    std::string noWidth = Flat("GarmentDataFile", Image(0, 3));
    std::string tooShort = Flat("GarmentDataFile", Image(2, 1));
    SetI32(tooShort, 440, 100000); // pixels beyond the end of the file
    std::string outside = Flat("GarmentDataFile", Image(2, 1));
    SetI32(outside, 376, 1 << 30);
    for (const std::string& bytes : {noWidth, tooShort, outside})
    {
        dir.Write("old.gmt", bytes);
        CGarment g;
        ASSERT_TRUE(g.LoadCad1(Path("old.gmt"), Path("new.zid")));
        EXPECT_FALSE(g.GetPreview().IsOk());
        EXPECT_EQ(g.GetSizeGrid()->GetColumnCount(), 4);
        EXPECT_FALSE(CGarment::GetGarmentPrev(Path("old.gmt")).IsOk());
    }
}

// Older files cut off anywhere import what they still hold, or are refused,
// without harm.
TEST_F(Import, CutOffFilesDoNoHarm)
{
    const std::string files[] = {Flat("GarmentDataFile", Image(2, 1)),
                                 Compound(AllStreams("GarmentDataFile", Image(3, 3)))};
    for (const std::string& whole : files)
        for (size_t n = 0; n < whole.size(); n += 97)
        {
            dir.Write("old.gmt", whole.substr(0, n));
            MessageBoxRecorder boxes;
            CGarment g;
            g.LoadCad1(Path("old.gmt"), Path("new.zid"));
            CGarment::GetGarmentPrev(Path("old.gmt"));
        }
}
} // namespace
