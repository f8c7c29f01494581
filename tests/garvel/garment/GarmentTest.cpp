// The garment document and its ".zid" file: new documents, saving and
// loading, the lock, and damaged files.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>

#include "garvel/piece/LabelFlag.h"
#include "tests/garvel/garment/GarmentFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/OrdinaryUser.h"

namespace {
using Doc = GarmentFileTest;

TEST_F(Doc, ANewDocumentIsWrittenAtOnce)
{
    CGarment g;
    // An empty path is refused before anything is written, and the document stays invalid.
    EXPECT_FALSE(g.New(wxString()));
    EXPECT_FALSE(g.IsValid());
    ASSERT_TRUE(g.New(Path()));
    EXPECT_TRUE(g.IsValid());
    EXPECT_EQ(g.GetFile(), Path());

    // The header is 96 bytes. Offsets 12/16, 20/24, 28/32 and 36/40 hold offset and length pairs
    // for the size table, the history, the preview and the piece data. The password field starts
    // at 44, and byte 94 holds the DXF mark.
    const std::string file = dir.Read("g.zid");
    ASSERT_GE(file.size(), 96u);
    EXPECT_EQ(I32(file, 0), 0x40415054);
    EXPECT_EQ(I32(file, 4), 0x00010003);
    EXPECT_EQ(file.substr(8, 4), std::string("\0\1\0\0", 4)) << "zero, parametric, two zeros";
    EXPECT_EQ(I32(file, 12), 96);
    // Sections lie back to back after the header. For i = 1, the history offset at 20 must equal
    // the size-table offset at 12 plus its length at 16.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(I32(file, size_t(12 + 8 * i)), I32(file, size_t(4 + 8 * i)) + I32(file, size_t(8 + 8 * i)))
            << "section " << i << " follows the one before";
    // A preview record is a 4-byte width and a 4-byte height before its pixels, so 8 bytes means a
    // 0 x 0 picture.
    EXPECT_EQ(I32(file, 32), 8);
    EXPECT_EQ(SectionOf(file, 2), std::string(8, '\0')) << "a preview of 0 x 0";
    EXPECT_EQ(I32(file, 40), 0);
    // Piece data has length 0 at offset 40, so its offset at 36 is the end of the file.
    EXPECT_EQ(size_t(I32(file, 36)), file.size()) << "the empty piece data ends the file";
    EXPECT_EQ(file.substr(44, 52), std::string(52, '\0')) << "no password, not from DXF, zero";

    // Sections 0 and 1 are byte for byte what the size grid and the history write through their
    // own Save.
    CMemFile table, history;
    g.GetSizeGrid()->Save(&table);
    g.GetActionList()->Save(&history);
    EXPECT_EQ(SectionOf(file, 0), RecordBytes::Of(table));
    EXPECT_EQ(SectionOf(file, 1), RecordBytes::Of(history));

    // A freshly made document loads back with the default four sizes, their colours and width 60,
    // and M as primary and base size.
    CGarment loaded;
    ASSERT_TRUE(loaded.Load(Path()));
    CGrid* sizes = loaded.GetSizeGrid();
    ASSERT_EQ(sizes->GetColumnCount(), 4);
    const struct
    {
        const char* name;
        uint32_t colour;
    } want[] = {{"S", 0x0000FF}, {"M", 0x00FF00}, {"L", 0xFF0000}, {"...", 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(sizes->GetColumn(i)->GetName(), want[i].name);
        EXPECT_EQ(sizes->GetColumn(i)->GetColor(), want[i].colour);
        EXPECT_EQ(sizes->GetColumn(i)->GetWidth(), 60);
    }
    EXPECT_EQ(sizes->GetRowCount(), 0);
    EXPECT_EQ(sizes->GetPrimary(false), "M");
    EXPECT_EQ(loaded.GetActionList()->GetBaseSize(), "M");
    EXPECT_EQ(loaded.GetActionList()->GetSizeData().size(), 3u);
    EXPECT_TRUE(loaded.IsUseActList());
    EXPECT_FALSE(loaded.IsReadOnly());
    EXPECT_FALSE(loaded.IsDxfFile());
    EXPECT_FALSE(loaded.GetPreview().IsOk());
    // IsValidData accepts the new file, yet GetGarmentPrev gives no image because the stored
    // preview is 0 x 0.
    EXPECT_TRUE(CGarment::IsValidData(Path()));
    EXPECT_TRUE(CGarment::GetGarmentPrev(Path()).IsOk() == false);
}

TEST_F(Doc, ThePieceDataOfTheFileOnDiskIsKept)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    const std::string pieces = "PieceDataFileFlag and the pieces as they were generated";
    // The file on disk gets a piece-data section the document never made.
    dir.Write("g.zid", WithPieceData(dir.Read("g.zid"), pieces));

    // Saved again, and made new over the file: its pieces stay.
    ASSERT_TRUE(g.Save(false, false));
    EXPECT_EQ(SectionOf(dir.Read("g.zid"), 3), pieces);
    CGarment other;
    ASSERT_TRUE(other.New(Path()));
    EXPECT_EQ(SectionOf(dir.Read("g.zid"), 3), pieces);

    // A file of another kind, or one whose section lies beyond its end,
    // gives none.
    dir.Write("other.zid", "not a garment document at all, but long enough to hold a header of ninety-six bytes..");
    ASSERT_TRUE(other.New(Path("other.zid")));
    EXPECT_EQ(I32(dir.Read("other.zid"), 40), 0);
    // Dropping the last byte makes section 3 end one byte past the file, so the next save treats
    // it as absent and writes an empty section.
    std::string beyond = WithPieceData(dir.Read("g.zid"), pieces);
    beyond.resize(beyond.size() - 1);
    dir.Write("g.zid", beyond);
    ASSERT_TRUE(g.Save(false, false));
    EXPECT_EQ(I32(dir.Read("g.zid"), 40), 0);
}

// A save compares the file on disk with the document: the same bytes are
// left where they are (the file is not replaced), any other bytes, a byte
// changed at either end or one missing, are replaced by the document.
TEST_F(Doc, OnlyAFileThatDiffersFromTheDocumentIsWrittenAgain)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    PiecesAndFlags(g);
    g.GetActionList()->ShowSize("M");
    ASSERT_TRUE(g.Save(false, false));
    const std::string once = dir.Read("g.zid");
    ASSERT_GT(once.size(), 100u);
    // The inode number shows whether the path now names a different file: an untouched file keeps
    // it, a replaced one gets a new one. A failed stat gives 0.
    auto inode = [&] {
        struct stat st;
        return stat(Path().utf8_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t first = inode();
    ASSERT_TRUE(g.Save(false, false));
    EXPECT_EQ(inode(), first) << "the same bytes are not written again";

    // Three near copies of the good bytes: the first byte flipped, the last byte flipped, and one
    // byte short. Each must be detected and rewritten to exactly the document's bytes.
    std::string firstByte = once, lastByte = once, shorter = once;
    firstByte[0] = char(firstByte[0] ^ 1);
    lastByte.back() = char(lastByte.back() ^ 1);
    shorter.pop_back();
    for (const std::string* other : {&firstByte, &lastByte, &shorter})
    {
        dir.Write("g.zid", *other);
        const ino_t before = inode();
        ASSERT_TRUE(g.Save(false, false));
        EXPECT_EQ(dir.Read("g.zid"), once);
        EXPECT_NE(inode(), before) << "replaced";
    }
}

TEST_F(Doc, ADocumentSavedLoadedAndSavedAgainIsTheSameFile)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    PiecesAndFlags(g);
    g.GetActionList()->ShowSize("M");
    ASSERT_TRUE(g.Save(false, false));
    const std::string once = dir.Read("g.zid");
    // A preview length above 8 means width, height and pixels were stored for the drawn objects.
    EXPECT_GT(I32(once, 32), 8) << "a preview of the objects";

    CGarment loaded;
    ASSERT_TRUE(loaded.Load(Path()));
    CActionList* h = loaded.GetActionList();
    // The three records made by Design come back with the current index on the last of them (2).
    // Every size gets its piece "P" and one flag.
    EXPECT_EQ(h->GetCount(), 3);
    EXPECT_EQ(h->GetCurIndex(), 2);
    EXPECT_EQ(h->GetSizeData().size(), 3u);
    EXPECT_EQ(h->GetYM()->GetCount(), 1);
    for (const char* size : {"S", "M", "L"})
    {
        ASSERT_NE(h->GetDM(size), nullptr);
        EXPECT_NE(h->GetDM(size)->GetPiece("P"), nullptr) << size;
        EXPECT_EQ(h->GetDM(size)->GetFlags().GetCount(), 1) << size;
    }
    ASSERT_TRUE(loaded.GetPreview().IsOk());
    EXPECT_EQ(loaded.GetPreview().GetHeight(), 103);
    // Saving the loaded document reproduces the file exactly, so nothing is lost or reordered by a
    // load.
    ASSERT_TRUE(loaded.Save(false, false));
    EXPECT_EQ(dir.Read("g.zid"), once);
}

TEST_F(Doc, ReplayingALoadedDocumentGivesEverySizeWhatWasSaved)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    ASSERT_TRUE(g.Save(false, false));

    CGarment loaded;
    ASSERT_TRUE(loaded.Load(Path()));
    CActionList* h = loaded.GetActionList();
    for (const char* size : {"S", "M", "L"})
    {
        // Each size's stored data is serialised first, then the history is replayed for that size
        // up to its last record. The two byte strings must match, so what the file holds per size
        // equals what replay regenerates.
        CMemFile saved;
        ASSERT_TRUE(h->GetDM(size)->Save(&saved));
        h->ShowSize(size);
        ASSERT_TRUE(h->RunTo(h->GetCount() - 1)) << size;
        CMemFile replayed;
        ASSERT_TRUE(h->GetDM(size)->Save(&replayed));
        EXPECT_EQ(RecordBytes::Of(replayed), RecordBytes::Of(saved)) << size;
        EXPECT_GE(h->GetDM(size)->GetObjectCount(), 5) << size;
    }
}

TEST_F(Doc, TheHeaderDecidesWhatOpens)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    // These two switches set byte 9 to 0 and byte 94 to 1, as the checks below show.
    g.UseActList(false);
    g.DxfFile(true);
    ASSERT_TRUE(g.Save(false, false));
    const std::string file = dir.Read("g.zid");
    EXPECT_EQ(file[9], 0);
    EXPECT_EQ(file[94], 1);

    // The second magic value also opens, and byte 8 is ignored, so the 7 written there changes
    // nothing.
    std::string older = file;
    SetI32(older, 0, 0x40505440);
    older[8] = 7; // ignored
    dir.Write("older.zid", older);
    // Any version above 0x00010003 is refused with the "higher version" message.
    std::string newer = file;
    SetI32(newer, 4, 0x00010004);
    dir.Write("newer.zid", newer);
    // A version with the high bit set is refused as newer too. Read as a signed int it would be
    // negative, so a signed less-than check would have let it open.
    std::string highBit = file;
    SetI32(highBit, 4, int32_t(0x80000000u));
    dir.Write("high.zid", highBit);
    // A magic off by one is refused as a foreign format, with its own message.
    std::string wrong = file;
    SetI32(wrong, 0, 0x40415055);
    dir.Write("wrong.zid", wrong);
    dir.Write("empty.zid", "");

    const struct
    {
        const char* name;
        bool opens;
        const char* message;
    } cases[] = {
        {"older.zid", true, nullptr},
        {"newer.zid", false, "无法打开高版本数据！"},
        {"high.zid", false, "无法打开高版本数据！"},
        {"wrong.zid", false, "Not correct file format!"},
        {"empty.zid", false, nullptr},
        {"missing.zid", false, nullptr},
    };
    for (const auto& c : cases)
    {
        MessageBoxRecorder boxes;
        CGarment doc;
        // Each case starts from a valid document so that the result of a failed load is visible. A
        // file that exists but is refused empties the document, while a missing file leaves it as
        // it was.
        ASSERT_TRUE(doc.New(Path("previous.zid")));
        EXPECT_EQ(doc.Load(Path(c.name)), c.opens) << c.name;
        if (c.opens)
        {
            EXPECT_FALSE(doc.IsUseActList());
            EXPECT_TRUE(doc.IsDxfFile());
            EXPECT_EQ(doc.GetActionList()->GetCount(), 3);
            EXPECT_EQ(doc.GetFile(), Path(c.name));
        }
        else if (c.name != std::string("missing.zid"))
        {
            EXPECT_FALSE(doc.IsValid()) << c.name;
            EXPECT_EQ(doc.GetSizeGrid()->GetColumnCount(), 0) << c.name;
            EXPECT_TRUE(doc.GetActionList()->GetSizeData().empty()) << c.name;
        }
        else
            EXPECT_EQ(doc.GetFile(), Path("previous.zid")) << "a missing file changes nothing";
        // The two refusals with text show exactly one information box. An empty file and a missing
        // file fail silently.
        if (c.message)
        {
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Shown()[0].text, wxString::FromUTF8(c.message));
            EXPECT_EQ(boxes.Shown()[0].caption, "Information");
            EXPECT_TRUE(boxes.Shown()[0].style & wxICON_INFORMATION);
        }
        else
            EXPECT_TRUE(boxes.Shown().empty()) << c.name;
    }
    // IsValidData accepts both magics and even the newer version that Load refuses, and rejects
    // the rest.
    EXPECT_TRUE(CGarment::IsValidData(Path("older.zid")));
    EXPECT_TRUE(CGarment::IsValidData(Path("newer.zid")));
    EXPECT_FALSE(CGarment::IsValidData(Path("wrong.zid")));
    EXPECT_FALSE(CGarment::IsValidData(Path("empty.zid")));
    EXPECT_FALSE(CGarment::IsValidData(Path("missing.zid")));
    EXPECT_FALSE(CGarment::IsValidData(wxString()));
}

TEST_F(Doc, ALockedDocumentIsReadOnlyUntilItsPasswordIsGiven)
{
    // The second password is non-ASCII and longer than the 50-byte field, so only a fixed-length
    // hash of it can fit.
    for (const char* password : {"secret", "密码 with spaces and a long tail of letters that runs past fifty bytes"})
    {
        const wxString text = wxString::FromUTF8(password);
        CGarment g;
        ASSERT_TRUE(g.New(Path()));
        // Decrypt on a document without a lock succeeds whatever text is given.
        EXPECT_TRUE(g.Decrypt("anything")) << "not locked";
        ASSERT_TRUE(g.Encrypt(text));
        // Encrypt does not lock the document that set the password; the lock only holds from the
        // next load.
        EXPECT_FALSE(g.IsReadOnly()) << "the lock holds from the next opening";
        ASSERT_TRUE(g.Save(false, false));

        // The field holds a salted hash as text, never the password.
        const std::string file = dir.Read("g.zid");
        // The field is 50 bytes from offset 44: a text with the "$1$" prefix of the crypt MD5
        // format, ended by a NUL and padded with zeros.
        const std::string field = file.substr(44, 50);
        const std::string stored = field.substr(0, field.find('\0'));
        EXPECT_EQ(stored.compare(0, 3, "$1$"), 0) << stored;
        EXPECT_LT(stored.size(), 50u);
        EXPECT_EQ(field.find_first_not_of('\0', stored.size()), std::string::npos);
        EXPECT_EQ(file.find("secret"), std::string::npos);
        EXPECT_EQ(wxString::FromUTF8(stored.c_str()), g.GetPassword());

        // A locked load refuses to save and to change or drop the password, and a wrong password
        // fails even when only its case differs. The file stays byte for byte, and no box appears.
        CGarment locked;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(locked.Load(Path()));
        EXPECT_TRUE(locked.IsReadOnly());
        EXPECT_FALSE(locked.Save(false, false));
        EXPECT_FALSE(locked.Encrypt(""));
        EXPECT_FALSE(locked.Decrypt("Secret"));
        EXPECT_FALSE(locked.Decrypt(""));
        EXPECT_TRUE(locked.IsReadOnly());
        EXPECT_EQ(dir.Read("g.zid"), file);
        EXPECT_TRUE(boxes.Shown().empty());
        ASSERT_TRUE(locked.Decrypt(text));
        EXPECT_FALSE(locked.IsReadOnly());
        ASSERT_TRUE(locked.Save(false, false));
        // Unlocking only lifts read-only for this session; the saved field keeps the same hash.
        EXPECT_EQ(dir.Read("g.zid").substr(44, 50), field) << "the password stays";

        CGarment again;
        ASSERT_TRUE(again.Load(Path()));
        EXPECT_TRUE(again.IsReadOnly());
        ASSERT_TRUE(again.Decrypt(text));
        // After unlocking, Encrypt with an empty text removes the lock: the field is zeroed, and
        // the next load is writable with no password.
        ASSERT_TRUE(again.Encrypt(""));
        ASSERT_TRUE(again.Save(false, false));
        EXPECT_EQ(dir.Read("g.zid").substr(44, 50), std::string(50, '\0'));
        CGarment open;
        ASSERT_TRUE(open.Load(Path()));
        EXPECT_FALSE(open.IsReadOnly());
        EXPECT_TRUE(open.GetPassword().empty());
    }

    // The same password twice gives two different salts.
    CGarment a, b;
    ASSERT_TRUE(a.Encrypt("same"));
    ASSERT_TRUE(b.Encrypt("same"));
    EXPECT_NE(a.GetPassword(), b.GetPassword());
}

TEST_F(Doc, ALockThatIsNoHashOfOursNeverOpens)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    ASSERT_TRUE(g.Save(false, false));
    std::string file = dir.Read("g.zid");
    for (const char* stored : {"plain", "$1$", "$1$AAAA$BBBB", "$1$AAAAAAAAAAAAAAAAAAAAAA$BBBBBBBBBBBBBBBBBBBBBB"})
    {
        // Each candidate is written into the zeroed 50-byte field. The document still loads
        // read-only, and neither the stored text itself nor an empty password unlocks it.
        file.replace(44, 50, std::string(50, '\0'));
        file.replace(44, std::strlen(stored), stored);
        dir.Write("g.zid", file);
        CGarment locked;
        ASSERT_TRUE(locked.Load(Path()));
        EXPECT_TRUE(locked.IsReadOnly()) << stored;
        EXPECT_FALSE(locked.Decrypt(stored)) << stored;
        EXPECT_FALSE(locked.Decrypt("")) << stored;
    }
}

// A document cut off anywhere, or with a section that does not read whole,
// is refused with one message and leaves no document behind, so that no
// later save can write the remains over the good file.
TEST_F(Doc, ADamagedDocumentIsRefusedWhole)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    PiecesAndFlags(g);
    ASSERT_TRUE(g.Save(false, false));
    // The good file gets a small piece section, so cuts and patches also reach section 3.
    const std::string whole = WithPieceData(dir.Read("g.zid"), "pieces");
    dir.Write("good.zid", whole);

    // A refused load must empty every part and make Save fail, so the bad file is never
    // overwritten. A non-empty file gets exactly one box: under 4 bytes even the magic cannot be
    // read, so it is the format message, otherwise a "damaged" one.
    auto refused = [&](const std::string& bytes, const std::string& what) {
        dir.Write("bad.zid", bytes);
        MessageBoxRecorder boxes;
        CGarment doc;
        EXPECT_FALSE(doc.Load(Path("bad.zid"))) << what;
        EXPECT_FALSE(doc.IsValid()) << what;
        EXPECT_EQ(doc.GetSizeGrid()->GetColumnCount(), 0) << what;
        EXPECT_EQ(doc.GetActionList()->GetCount(), 0) << what;
        EXPECT_TRUE(doc.GetActionList()->GetSizeData().empty()) << what;
        EXPECT_FALSE(doc.GetPreview().IsOk()) << what;
        EXPECT_FALSE(doc.Save(false, false)) << what;
        if (!bytes.empty())
        {
            ASSERT_EQ(boxes.Shown().size(), 1u) << what;
            const wxString text = boxes.Shown()[0].text;
            EXPECT_TRUE(bytes.size() < 4 ? text == "Not correct file format!" : text.Contains("is damaged")) << what;
        }
        EXPECT_EQ(dir.Read("bad.zid"), bytes) << what;
    };

    // Cuts every 97 bytes from 0. The empty file at n = 0 is refused with no box.
    for (size_t n = 0; n < whole.size(); n += 97)
        refused(whole.substr(0, n), "cut at " + std::to_string(n));
    refused(whole.substr(0, whole.size() - 1), "the last byte missing");

    // The preview offset locates its record: the width sits at that offset and the height 4 bytes
    // later.
    const int32_t preview = I32(whole, 28);
    const struct
    {
        const char* what;
        size_t at;
        int32_t value;
    } patches[] = {
        {"a size table longer than the file", 16, 0x7FFFFFF0},
        {"a size table that ends early", 16, I32(whole, 16) - 4},
        {"a history section inside the header", 20, 40},
        {"a negative length", 24, -5},
        {"a preview without its size", 32, 4},
        {"a preview wider than its pixels", size_t(preview), I32(whole, size_t(preview)) + 1},
        {"a preview of negative size", size_t(preview) + 4, -I32(whole, size_t(preview) + 4)},
        {"piece data beyond the end", 40, 1000},
    };
    for (const auto& p : patches)
    {
        std::string bytes = whole;
        SetI32(bytes, p.at, p.value);
        refused(bytes, p.what);
    }

    // A history whose record count runs beyond its section.
    std::string records = whole;
    // The count lies after the section's first 4 bytes, the tag text "RecordDataFlag" and 4 more
    // bytes. A count of a million records cannot fit in the section.
    const size_t count = size_t(I32(whole, 20)) + 4 + std::strlen("RecordDataFlag") + 4;
    SetI32(records, count, 1000000);
    refused(records, "a record count beyond the file");

    // The good file still opens.
    CGarment doc;
    EXPECT_TRUE(doc.Load(Path("good.zid")));
}

TEST_F(Doc, AFailedSaveSaysSoAndLeavesTheFileAsItWas)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    // The added row makes the document differ from the file, so the save really has to write.
    g.GetSizeGrid()->AddRow("W", 20);
    const std::string before = dir.Read("g.zid");
    // The folder is made read-only, and the save runs as an ordinary user, because a superuser
    // could write despite the mode.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    const std::string seen = AsOrdinaryUser([&] {
        MessageBoxRecorder boxes;
        std::string result = g.Save(false, false) ? "saved" : "refused";
        for (const auto& box : boxes.Shown())
            result += "; " + std::string(box.text.utf8_str());
        return result;
    });
    // The mode is restored before any check, so the folder is writable again whatever the outcome.
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(seen.rfind("refused; Cannot save the file \"", 0), 0u) << seen;
    EXPECT_NE(seen.find("as it was"), std::string::npos) << seen;
    EXPECT_EQ(dir.Read("g.zid"), before);
    // A failed save leaves no temporary file in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // Nothing open, or a folder that is not there: no message for the
    // first, one for the second.
    MessageBoxRecorder boxes;
    // A document never opened refuses to save without a box, while New into a folder that does not
    // exist fails with one box.
    CGarment none;
    EXPECT_FALSE(none.Save(false, false));
    EXPECT_TRUE(boxes.Shown().empty());
    CGarment lost;
    EXPECT_FALSE(lost.New(Path("no such folder/g.zid")));
    EXPECT_FALSE(lost.IsValid());
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(Doc, DestroyEmptiesTheDocumentButKeepsTheUnit)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    Design(g);
    // These settings differ from a fresh document's. Destroy resets them all except the unit of
    // the size grid.
    g.GetSizeGrid()->SetUnit(UNIT_MM);
    ASSERT_TRUE(g.Encrypt("x"));
    g.DxfFile(true);
    g.UseActList(false);
    g.Destroy();
    EXPECT_FALSE(g.IsValid());
    EXPECT_EQ(g.GetSizeGrid()->GetColumnCount(), 0);
    EXPECT_EQ(g.GetSizeGrid()->GetUnit(), UNIT_MM);
    EXPECT_EQ(g.GetActionList()->GetCount(), 0);
    EXPECT_TRUE(g.IsUseActList());
    EXPECT_FALSE(g.IsDxfFile());
    EXPECT_TRUE(g.GetPassword().empty());

    // A unit change reaches the geometry only in free-hand mode.
    ASSERT_TRUE(g.New(Path()));
    g.GetActionList()->AddRecord(2, Steps::Line(0, 0, 10, 0).data(), int(Steps::Line(0, 0, 10, 0).size()));
    CMemFile before;
    g.GetActionList()->GetDM()->Save(&before);
    g.ChangeUnit(UNIT_CM, UNIT_MM);
    CMemFile after;
    g.GetActionList()->GetDM()->Save(&after);
    EXPECT_EQ(RecordBytes::Of(after), RecordBytes::Of(before));
    g.UseActList(false);
    g.ChangeUnit(UNIT_CM, UNIT_MM);
    CMemFile converted;
    g.GetActionList()->GetDM()->Save(&converted);
    EXPECT_NE(RecordBytes::Of(converted), RecordBytes::Of(before));
}

// Stand-alone points make a drawing that is not empty: a second point does
// not start the history afresh, and both come back after save and reopen.
TEST_F(Doc, StandAlonePointsAreKeptAcrossSaveAndReopen)
{
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    CActionList* h = g.GetActionList();
    // Record type 61 adds a point. Each point after the first is appended, and the history keeps
    // all three.
    for (const auto& p : {Steps::Point(1, 2), Steps::Point(3, 4), Steps::Point(5, 6)})
        ASSERT_TRUE(h->AddRecord(61, p.data(), int(p.size())));
    EXPECT_EQ(h->GetCount(), 3);
    ASSERT_TRUE(g.Save(false, false));

    CGarment loaded;
    ASSERT_TRUE(loaded.Load(Path()));
    CActionList* back = loaded.GetActionList();
    EXPECT_EQ(back->GetCount(), 3);
    // Replaying the loaded history to its last record rebuilds all three points.
    ASSERT_TRUE(back->RunTo(back->GetCount() - 1));
    EXPECT_EQ(back->GetDM()->GetPM()->GetPointCount(), 3);
}

// The free labels of a size (their texts, in flag order).
std::vector<std::string> FreeLabels(CDataManage* store)
{
    // Only label flags with an empty piece name count as free; piece labels are skipped.
    std::vector<std::string> out;
    CFlagGroup& flags = store->GetFlags();
    for (int i = 0; i < flags.GetCount(); ++i)
        if (flags.GetFlag(i)->IsLabel())
        {
            const CLabelFlag* label = static_cast<const CLabelFlag*>(flags.GetFlag(i));
            if (label->GetPieceName().empty())
                out.push_back(std::string(label->GetLabel().utf8_str()));
        }
    return out;
}

std::string FreeLabel(const wxString& text, float x, float y)
{
    // The label has no owner and is not tied to a piece. Its saved bytes form the payload of a
    // type-87 record.
    CLabelFlag label(nullptr);
    label.SetLabel(text);
    label.SetX(x);
    label.SetY(y);
    label.SetHeight(1.5f);
    CMemFile f;
    label.Save(&f);
    return Steps::Bytes(f);
}

// After "Generate all sizes data" (nothing said): every size holds the free
// label "Front" and one object.
void ExpectTheLabelAndOneObjectInEverySize(CActionList* h, const MessageBoxRecorder& boxes)
{
    // The replay of every size must raise no box and give each size exactly the label "Front" and
    // one object.
    EXPECT_TRUE(boxes.Shown().empty());
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(FreeLabels(h->GetDM(size)), std::vector<std::string>{"Front"});
        EXPECT_EQ(h->GetDM(size)->GetObjectCount(), 1);
    }
}

// A garment begun with its title (a free label: the label tool places one
// wherever the user anchors it, also on an empty drawing) and then its
// outline keeps both: the label is a step of the history like the line,
// every size shows it after "Generate all sizes data", and the saved
// garment opens with both.
TEST_F(Doc, AGarmentBegunWithAFreeLabelKeepsItThroughEverySizeAndTheFile)
{
    MessageBoxRecorder boxes;
    CGarment g;
    ASSERT_TRUE(g.New(Path()));
    CActionList* h = g.GetActionList();
    auto add = [h](int type, const std::string& payload) {
        return h->AddRecord(type, payload.data(), int(payload.size()));
    };
    // The label comes first on an empty drawing and is kept as record 0; the line follows as
    // record 1 and becomes current.
    ASSERT_TRUE(add(87, FreeLabel("Front", 3, 4)));
    ASSERT_TRUE(add(2, Steps::Line(0, 0, 10, 0)));
    EXPECT_EQ(h->GetCount(), 2);
    EXPECT_EQ(h->GetCurIndex(), 1);
    ASSERT_EQ(h->GetRecord(0)->type, 87);

    // RefreshAllData replays the history for every size, and the reloaded document must give the
    // same result.
    h->RefreshAllData();
    ExpectTheLabelAndOneObjectInEverySize(h, boxes);
    ASSERT_TRUE(g.Save(false, false));

    CGarment loaded;
    ASSERT_TRUE(loaded.Load(Path()));
    CActionList* back = loaded.GetActionList();
    ASSERT_EQ(back->GetCount(), 2);
    EXPECT_EQ(back->GetRecord(0)->type, 87);
    EXPECT_EQ(back->GetRecord(1)->type, 2);
    EXPECT_EQ(back->GetCurIndex(), 1);
    back->RefreshAllData();
    ExpectTheLabelAndOneObjectInEverySize(back, boxes);
}

// A label that stays when the last object of the drawing goes (a free one,
// or the label of a piece whose outline is deleted, which becomes free
// where it stands) keeps the drawing from being empty: the next line goes
// on with the history, and the label survives the replay of every size.
TEST_F(Doc, ALabelLeftAloneByTheLastDeletionKeepsTheHistoryGoing)
{
    const struct
    {
        const char* what;
        // Draws, labels and deletes; the number of records it leaves.
        std::function<int(CActionList*)> make;
    } cases[] = {
        {"a free label beside a deleted line",
         [](CActionList* h) {
             // Line, free label, then deletion of object 1: the line goes and the label stays,
             // giving 3 records.
             for (const auto& step : {std::make_pair(2, Steps::Line(0, 0, 10, 0)),
                                      std::make_pair(87, FreeLabel("Front", 3, 4)),
                                      std::make_pair(4, Steps::Delete({1}))})
                 EXPECT_TRUE(h->AddRecord(step.first, step.second.data(), int(step.second.size())));
             return 3;
         }},
        {"the label of a piece whose outline is deleted",
         [](CActionList* h) {
             // A piece "Back" whose frame holds objects 1 to 4, labelled "Front"; the rectangle
             // record comes first. Deleting those four objects removes the outline and leaves the
             // label free.
             CPiece piece(nullptr);
             piece.SetName("Back");
             piece.SaveOldObj(false);
             for (int id : {1, 2, 3, 4})
                 piece.GetFrame().Add(id);
             CMemFile made;
             piece.Save(&made);
             CLabelFlag label(nullptr);
             label.SetLabel("Front");
             label.SetPieceName("Back");
             label.SetHeight(1.5f);
             CMemFile labelled;
             label.Save(&labelled);
             for (const auto& step : {std::make_pair(1, Steps::Rect(0, 0, "10", "10")),
                                      std::make_pair(16, Steps::Bytes(made)),
                                      std::make_pair(87, Steps::Bytes(labelled)),
                                      std::make_pair(4, Steps::Delete({1, 2, 3, 4}))})
                 EXPECT_TRUE(h->AddRecord(step.first, step.second.data(), int(step.second.size())));
             return 4;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MessageBoxRecorder boxes;
        CGarment g;
        ASSERT_TRUE(g.New(Path()));
        CActionList* h = g.GetActionList();
        const int records = c.make(h);
        ASSERT_EQ(h->GetCount(), records);
        CDataManage* shown = h->GetDM();
        // After the deletion only the free label is left, with no object, point or piece.
        ASSERT_EQ(shown->GetObjectCount(), 0);
        ASSERT_EQ(shown->GetPM()->GetPointCount(), 0);
        ASSERT_EQ(shown->GetPieceCount(), 0);
        ASSERT_EQ(FreeLabels(shown), std::vector<std::string>{"Front"});

        // The new line is appended after the existing records and becomes current, instead of
        // starting a fresh history.
        const std::string line = Steps::Line(20, 0, 30, 0);
        ASSERT_TRUE(h->AddRecord(2, line.data(), int(line.size())));
        EXPECT_EQ(h->GetCount(), records + 1);
        EXPECT_EQ(h->GetCurIndex(), records);
        h->RefreshAllData();
        ExpectTheLabelAndOneObjectInEverySize(h, boxes);
    }
}
} // namespace
