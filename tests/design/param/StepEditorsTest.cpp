// The editors of every step type: each fixture comes back from OK as it was
// stored, damaged ones show the header only and are never written, and the
// particular rows, checks and refusals of the editors.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <wx/spinctrl.h>

#include "design/grading/SingleYardGridDlg.h"
#include "design/grading/SingleYardGridWnd.h"
#include "design/param/StepFields.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmFree.h"
#include "tests/design/param/ParamFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
// The five sizes of the garment. Table builds values around M, so Table(0.5f) gives -1, -0.5, 0,
// 0.5, 1 for XS to XL.
const std::vector<std::string> kSizes = {"XS", "S", "M", "L", "XL"};

// A payload written field by field, with where its counts (of groups and
// of texts) stand.
class Fields
{
public:
    // I, F and B append one value each through Put and record no offset.
    Fields& I(int32_t v) { return Put(v); }
    Fields& F(float v) { return Put(v); }
    Fields& B(bool v) { return Put(v); }
    Fields& S(const wxString& v)
    {
        // Records the byte offset at which this string starts, before its bytes are appended.
        counts.push_back(m_bytes.size());
        return Put(v);
    }
    Fields& N(int32_t v)
    {
        // A count of the entries that follow. Its starting offset is recorded so that the
        // damaged-step test can overwrite the four bytes there.
        counts.push_back(m_bytes.size());
        return Put(v);
    }
    Fields& T(const CGrid& table)
    {
        // The table saves itself into a memory file, and that file's bytes are appended unchanged.
        CMemFile f;
        table.Save(&f);
        m_bytes += Steps::Bytes(f);
        return *this;
    }
    Fields& M(const CPtGenMethod& method)
    {
        CMemFile f;
        method.Save(&f);
        m_bytes += Steps::Bytes(f);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

    // Byte offsets of every S and N value, in the order they were written. The damaged-step test
    // writes the largest int32, bytes FF FF FF 7F, over the four bytes at each offset.
    std::vector<size_t> counts;

private:
    template <class V> Fields& Put(const V& v)
    {
        // Each value goes into its own CMemFile, so the appended bytes are exactly what
        // CMemFile::Write produces for the type V.
        CMemFile f;
        f.Write(v);
        m_bytes += Steps::Bytes(f);
        return *this;
    }
    std::string m_bytes;
};

struct Fixture
{
    // The record type stored for the step; name is only used to label the failure trace.
    int type;
    std::string name;
    Fields fields;
};

class StepEditorsTest : public ParamTest
{
protected:
    // A garment of five sizes, M the base, with one step whose type and
    // payload the cases set.
    void SetUp() override
    {
        // Skipped runs return before any history is built, so every test checks IsSkipped again
        // before using it.
        ParamTest::SetUp();
        if (IsSkipped())
            return;
        Open(kSizes, "M");
        // Three line records give steps 0 to 2. Store overwrites the type and payload of an
        // existing record, so the cases may only use steps 1 and 2. The lines run from (0,0) to
        // (1,1), (2,1) and (3,1).
        for (int i = 0; i < 3; ++i)
        {
            const std::string line = Steps::Line(0, 0, float(i + 1), 1);
            ASSERT_TRUE(History()->AddRecord(2, line.data(), int(line.size())));
        }
    }

    void Store(int step, int type, const std::string& bytes)
    {
        // Only the type is replaced; the record must already exist at that index.
        History()->GetRecord(step)->type = type;
        SetPayload(step, bytes);
    }

    static CGrid Table(float step) { return ParamTest::Table(kSizes, "M", {-2 * step, -step, 0, step, 2 * step}); }

    static CPtGenMethod Scaled(float ratio, float tail)
    {
        CPtGenMethod m;
        // SetKind returns the parameter block of the new kind, which is filled in through the
        // cast. dx is set to 0.5 so that a nonzero offset is part of what must read back.
        pgmCapObjScale* p = static_cast<pgmCapObjScale*>(m.SetKind(pgmCapObjScale::Kind));
        p->ratio = ratio;
        p->addition = tail;
        p->dx = 0.5f;
        return m;
    }

    // A payload of each type that has an editor, with values that read
    // back as they are and pass the editor's checks.
    static std::vector<Fixture> All()
    {
        // Three tables with different steps, so that a table written back in the wrong place would
        // change the bytes.
        const CGrid a = Table(0.5f), b = Table(0.25f), c = Table(1);
        Fields spline;
        // A count of 18 entries, then one per kind 1 to 18: two floats and a method. Even kinds
        // get the flag set, so both forms of each kind are covered.
        spline.N(18);
        for (int kind = 1; kind <= 18; ++kind)
            spline.F(float(kind)).F(-0.5f).M(Method(kind, kind % 2 == 0));
        Fields spline2;
        spline2.N(2).F(1).F(2).M(Steps::Free(1, 2)).F(3).F(4).M(Method(pgmDirLen::Kind));
        // Types 90 and 91 appear twice. Where the first flag is true a float follows the
        // expression; where it is false a table follows. Types 44 and 76 have no editable field.
        return {
            {1, "rectangle", Fields().M(Steps::Free(1.5f, 2.25f)).S(wxS("10")).S(wxS("W+2")).T(a).T(b)},
            {2, "segment", Fields().M(Steps::Free(0.5f, 1)).M(Method(pgmAngleLen2::Kind))},
            {3, "spline", spline},
            {8, "adjust length", Fields().I(7).B(true).S(wxS("1.5"))},
            {9, "offset point", Fields().I(3).I(4).M(Method(pgmAngleLen::Kind))},
            {12, "insert point", Fields().I(3).I(2).F(0.25f)},
            {13, "spline length", Fields().I(3).I(1).F(1.5f).F(-2).S(wxS("Bust/4")).T(a)},
            {15, "split by point", Fields().I(3).M(Method(pgmDivider::Kind))},
            {17, "edge slot", Fields().B(true).F(0.75f).N(2).I(5).I(6)},
            {18, "edge slot 2", Fields().B(false).F(0.5f).F(1.25f).N(2).I(5).B(true).I(6).B(false)},
            {24, "double dividers", Fields().I(1).I(2).I(-1).S(wxS("3")).S(wxS("4.5")).T(a).T(b)},
            {27, "average expand",
             Fields().I(3).F(0.5f).T(a).F(-0.25f).T(b).B(true).B(false).B(true).B(false).B(true).N(2).I(1).I(2).N(
                 1).I(3)},
            {28, "frame dart", Fields().I(1).I(2).F(1.5f).T(a).I(2)},
            {30, "inner dart", Fields().I(1).I(2).F(2).T(a).F(0.5f).F(0.75f).B(true)},
            {31, "translate dart and cut", Fields().I(1).I(2).I(3).F(0.5f).N(2).I(4).I(5)},
            {32, "translate dart", Fields().I(1).I(2).I(3).F(0.25f).I(1).N(1).I(4)},
            {35, "water shrinkage", Fields().S(wxS("Front")).F(0.015f).F(0.02f).B(false)},
            {40, "circle by two points", Fields().M(Steps::Free(1, 1)).M(Method(pgmApeak::Kind))},
            {41, "circle by radius", Fields().M(Scaled(0.25f, 1.5f)).S(wxS("5")).T(a)},
            {42, "cirque", Fields().I(1).B(true).S(wxS("2")).T(a).I(2).B(false).S(wxS("3")).T(b)},
            {43, "move piece", Fields().S(wxS("Back")).F(1.5f).F(-2.5f)},
            {44, "spline point count", Fields().I(9).I(20)},
            {45, "spline length 2", Fields().I(9).S(wxS("L")).T(a)},
            {47, "adjust length 2", Fields().I(9).B(false).S(wxS("0.5")).T(a)},
            {48, "parallel", Fields().I(9).I(1).S(wxS("2")).T(a).I(3)},
            {57, "line type", Fields().I(3).N(2).I(1).I(2)},
            {58, "welt", Fields().I(1).I(2).I(3).I(-1).S(wxS("1.25")).T(a)},
            {61, "draw point", Fields().F(1).F(2)},
            {63, "stretch", Fields().F(0.5f).F(-1).N(2).I(1).I(2).N(1).I(3)},
            {75, "plait",
             Fields().F(2).T(a).F(3).T(b).I(1).F(0.5f).T(c).I(2).B(true).B(false).B(false).B(true).B(true).S(
                 wxS("Front")).N(1).I(4).B(true)},
            {76, "equal divide", Fields().I(4).N(2).I(1).I(2)},
            {77, "spline 2", spline2},
            {80, "line color", Fields().I(0x00336699).N(1).I(1)},
            {90, "cut flag by scale", Fields().B(true).B(false).S(wxS("0.5")).F(0.25f).N(1).I(1).B(true)},
            {90, "cut flag by length", Fields().B(false).B(true).S(wxS("3")).T(a).N(1).I(1).B(false)},
            {91, "modify cut flag by scale", Fields().I(2).B(true).B(true).S(wxS("0.5")).F(0.75f)},
            {91, "modify cut flag by length", Fields().I(2).B(false).B(false).S(wxS("2")).T(b)},
        };
    }

    // OK on the step as it was shown; returns how the dialog ended.
    int PressOk(int step, std::vector<std::string>* shown = nullptr)
    {
        return Edit(
            step,
            [&](CModifyParamDlg* dlg) {
                // The shown text is captured before any button is pressed, while the dialog still
                // holds the step.
                if (shown)
                    *shown = Shown(dlg);
                // OK only where the step is editable, otherwise Cancel. A show-only step therefore
                // ends with wxID_CANCEL and writes nothing.
                PressButton(dlg, dlg->IsEditable() ? wxID_OK : wxID_CANCEL);
            },
            false);
    }

    // The fields of the step as stored.
    CStepFields Stored(int step)
    {
        CStepFields fields;
        // The test fails if CStepFields cannot parse the record's payload, and the returned fields
        // are then empty.
        EXPECT_TRUE(fields.Read(History()->GetRecord(step)));
        return fields;
    }

    // The float at the byte offset of the bytes.
    static float FloatAt(const std::string& bytes, size_t at)
    {
        float v = 0;
        // Fewer than four bytes left gives 0 instead of reading past the end. memcpy avoids an
        // unaligned float read.
        if (at + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
};
} // namespace

TEST_F(StepEditorsTest, EveryEditorWritesItsStepBackAsItWasStored)
{
    if (IsSkipped())
        return;
    // The water shrinkage and the plait fixtures name "Front"; a piece of that name with a
    // material must exist for their rows.
    History()->GetDM()->AddPiece(wxS("Front"))->SetMaterial(wxString::FromUTF8("面布"));
    for (const Fixture& f : All())
    {
        SCOPED_TRACE(f.name);
        const std::string bytes = f.fields.Bytes();
        Store(1, f.type, bytes);
        std::vector<std::string> shown;
        // The two show-only types are expected to end through Cancel.
        const bool editable = f.type != 44 && f.type != 76;
        EXPECT_EQ(PressOk(1, &shown), editable ? wxID_OK : wxID_CANCEL);
        // More than the two header entries: every fixture, being whole, shows at least one row.
        EXPECT_GT(shown.size(), 2u);
        if (f.type != 35)
        {
            EXPECT_EQ(Payload(1), bytes);
            continue;
        }
        // The shrinkage goes through percent: the fractions come back
        // within float rounding.
        const std::string back = Payload(1);
        // The name takes bytes 0 to 8, so the two fractions sit at offsets 9 and 13 and the flag
        // starts at 17. Only the floats may differ.
        ASSERT_EQ(back.size(), bytes.size());
        EXPECT_EQ(back.substr(0, 9), bytes.substr(0, 9));
        EXPECT_NEAR(FloatAt(back, 9), 0.015f, 1e-6);
        EXPECT_NEAR(FloatAt(back, 13), 0.02f, 1e-6);
        EXPECT_EQ(back.substr(17), bytes.substr(17));
    }

    // A parallel stored without its number of copies gains one.
    const std::string older = Fields().I(9).I(-1).S(wxS("2")).T(Table(1)).Bytes();
    // The older parallel stops after its table. After OK the payload must end with the four bytes
    // 01 00 00 00.
    Store(1, 48, older);
    EXPECT_EQ(PressOk(1), wxID_OK);
    EXPECT_EQ(Payload(1), older + std::string("\x01\0\0\0", 4));

    // A rectangle whose corner and tables are stored in older encodings and
    // with flag bytes other than 0 and 1 comes back as it was stored.
    const int32_t beforeUnit = CGrid::VersionWithUnit - 1;
    // Built by hand with the Steps helpers at table versions older than the current ones. OK must
    // reproduce every byte, not write the corner and tables again at the current version.
    const std::string stored =
        Steps::StoredLength(0x08, Steps::StoredTable(beforeUnit)) + Fields().S(wxS("W")).S(wxS("H")).Bytes() +
        Steps::StoredTable(beforeUnit, 0x7a, "2") + Steps::StoredTable(CGrid::VersionWithoutColumnType, 0x7a, "3");
    Store(1, 1, stored);
    EXPECT_EQ(PressOk(1), wxID_OK);
    EXPECT_EQ(Payload(1), stored);
}

TEST_F(StepEditorsTest, ADamagedStepOfAnyTypeShowsTheHeaderOnlyAndKeepsItsBytes)
{
    if (IsSkipped())
        return;
    // One dialog is reused for every damaged payload, so each SetStep must replace whatever the
    // last step built.
    CModifyParamDlg dlg(m_canvas, CModifyParamDlg::ID, wxS("CModifyParamDlg"));
    for (const Fixture& f : All())
    {
        SCOPED_TRACE(f.name);
        const std::string whole = f.fields.Bytes();
        std::vector<std::string> damaged;
        // Every proper prefix, from zero bytes up to one byte short of the whole payload.
        for (size_t n = 0; n < whole.size(); ++n)
            // An older parallel ends before its count, and is whole.
            if (!(f.type == 48 && n == whole.size() - 4))
                damaged.push_back(whole.substr(0, n));
        for (size_t at : f.fields.counts)
        {
            std::string d = whole;
            d.replace(at, 4, std::string("\xFF\xFF\xFF\x7F", 4));
            damaged.push_back(d);
        }
        for (const std::string& bytes : damaged)
        {
            SCOPED_TRACE(bytes.size());
            Store(1, f.type, bytes);
            dlg.SetStep(History(), 1);
            // Only the header, exactly two entries, and no row of the step.
            ASSERT_EQ(Shown(&dlg).size(), 2u);
            EXPECT_FALSE(dlg.IsEditable());
            // Even after BuildEditor is called with false, the record must still hold the damaged
            // bytes as stored.
            dlg.BuildEditor(false);
            EXPECT_EQ(Payload(1), bytes);
        }
    }
}

TEST_F(StepEditorsTest, APlaitKeepsALengthStoredAsZeroAndRefusesANewZero)
{
    if (IsSkipped())
        return;
    // Length A is stored as 0, and the group count at the end is 0, so no objects follow.
    Store(1, 75,
        Fields()
            .F(0)
            .T(Table(0.5f))
            .F(3)
            .T(Table(0.25f))
            .I(1)
            .F(0.5f)
            .T(Table(1))
            .I(2)
            .B(true)
            .B(false)
            .B(false)
            .B(true)
            .B(true)
            .S(wxS("Front"))
            .N(0)
            .Bytes());
    MessageBoxRecorder boxes;
    EXPECT_EQ(Edit(
                  1,
                  [&](CModifyParamDlg* dlg) {
                      const std::vector<std::string> shown = Shown(dlg);
                      // Entries 2 to 6 are the Length A row, its table field and a further
                      // control. All of them are disabled because the stored length is zero.
                      EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.begin() + 7),
                                (std::vector<std::string>{"Length A", "[-0.000000]", "Yard data", "[-]", "#"}));
                      EXPECT_FALSE(After(dlg, wxS("Length A"))->IsEnabled());
                      EXPECT_FALSE(After(dlg, wxS("Yard data"))->IsEnabled());
                      EXPECT_FALSE(After(dlg, wxS("Yard data"), 1)->IsEnabled());
                      EXPECT_TRUE(After(dlg, wxS("Length B"))->IsEnabled());
                      // Typing 0 into Length B is refused with one message, while the depth typed
                      // next is still written. The stored floats become 0 (kept), 3 (kept) and
                      // 0.75 (was 0.5).
                      Put(After(dlg, wxS("Length B")), wxS("0"));
                      Put(After(dlg, wxS("PlaitDepth")), wxS("0.75"));
                      PressButton(dlg, wxID_OK);
                  },
                  false),
              wxID_OK);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Can not modify this value to zero!"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(Stored(1).floats, (std::vector<float>{0, 3, 0.75f}));
}

TEST_F(StepEditorsTest, AnAverageExpandRefusesBothZerosAndEditsEachTableApart)
{
    if (IsSkipped())
        return;
    const CGrid a = Table(0.5f), b = Table(0.25f);
    Store(1, 27, Fields().I(3).F(0.5f).T(a).F(-0.25f).T(b).B(true).B(false).B(true).B(false).B(true).N(1).I(1).N(
                   1).I(2).Bytes());
    MessageBoxRecorder boxes;
    EXPECT_EQ(Edit(
                  1,
                  [&](CModifyParamDlg* dlg) {
                      // The stored count 3 is shown as "(-3)", a label rather than a field.
                      EXPECT_EQ(Shown(dlg)[2], "ExpandNum");
                      EXPECT_EQ(Shown(dlg)[3], "(-3)");
                      Put(After(dlg, wxS("Expand A")), wxS("0"));
                      // "1-1" is an expression whose value is zero, so it is refused like the
                      // plain 0, giving two messages in all.
                      Put(After(dlg, wxS("Expand B")), wxS("1-1"));
                      // Table B in the popup.
                      ModalDialogDriver popup([&](wxDialog* d) {
                          // Cell (0,0) is the XS value of table B; the popup changes it from -0.5
                          // to 7.
                          static_cast<CSingleYardGridDlg*>(d)->GetGridWnd()->SetAsFloat(0, 0, 7);
                          PressButton(d, wxID_OK);
                      });
                      // The third control after "Expand B" is the button that opens table B. Table
                      // A must stay as stored.
                      PressButton(dlg, After(dlg, wxS("Expand B"), 3)->GetId());
                      PressButton(dlg, wxID_OK);
                  },
                  false),
              wxID_OK);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.text, wxS("Can not modify this value to zero!"));
    const CStepFields stored = Stored(1);
    // Both refused values keep the stored 0.5 and -0.25.
    EXPECT_EQ(stored.floats, (std::vector<float>{0.5f, -0.25f}));
    EXPECT_EQ(Values(stored.tables[0]), Values(a));
    EXPECT_EQ(Values(stored.tables[1]), (std::vector<std::string>{"7", "-0.25", "0", "0.25", "0.5"}));
}

TEST_F(StepEditorsTest, AValueTheStepCannotTakeIsSaidAndTheDialogStaysWithTheStepAsItWas)
{
    if (IsSkipped())
        return;
    const struct
    {
        int type;
        std::string bytes;
        const char* label;
        const char* refused;
        const char* taken;
        float written;
    } cases[] = {
        {28, Fields().I(1).I(2).F(1.5f).T(Table(1)).I(0).Bytes(), "Dart width", "0.05", "0.5", 0.5f},
        {30, Fields().I(1).I(2).F(2).T(Table(1)).F(0.5f).F(0.75f).B(true).Bytes(), "Waist width", "-3", "0.1", 0.1f},
        {31, Fields().I(1).I(2).I(3).F(1).N(0).Bytes(), "Trans scale", "0.5", "1", 1},
        {31, Fields().I(1).I(2).I(3).F(0.5f).N(0).Bytes(), "Trans scale", "0", "0.8", 0.8f},
        {32, Fields().I(1).I(2).I(3).F(0).I(1).N(0).Bytes(), "Trans scale", "1", "0", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label + std::string(" ") + c.refused);
        Store(1, c.type, c.bytes);
        MessageBoxRecorder boxes;
        EXPECT_EQ(Edit(
                      1,
                      [&](CModifyParamDlg* dlg) {
                          Put(After(dlg, wxString(c.label)), wxString(c.refused));
                          // For a frame dart the open method is also changed. The new choice 2
                          // must survive the refusals and lands in ints[2], where 0 was stored.
                          if (c.type == 28)
                              dynamic_cast<wxChoice*>(After(dlg, wxS("Open method")))->SetSelection(2);
                          // Apply and OK are each refused. The dialog stays open and the payload
                          // stays as stored after each, which gives the two messages per case.
                          for (int button : {int(CModifyParamDlg::ID_APPLY), int(wxID_OK)})
                          {
                              PressButton(dlg, button);
                              EXPECT_TRUE(dlg->IsModal());
                              EXPECT_EQ(Payload(1), c.bytes);
                          }
                          // A value it takes, and the dialog closes.
                          Put(After(dlg, wxString(c.label)), wxString(c.taken));
                          PressButton(dlg, wxID_OK);
                      },
                      false),
                  wxID_OK);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Can not modify this value!"));
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
        const CStepFields stored = Stored(1);
        // The taken value is the first float of each payload.
        EXPECT_EQ(stored.floats[0], c.written);
        if (c.type == 28)
        {
            EXPECT_EQ(stored.ints[2], 2);
        }
    }
}

TEST_F(StepEditorsTest, ShrinkageLineTypeColourCutFlagAndCircleRows)
{
    if (IsSkipped())
        return;
    History()->GetDM()->AddPiece(wxS("Front"))->SetMaterial(wxString::FromUTF8("面布"));

    // Shrinkage in percent, with the material of the piece shown.
    Store(1, 35, Fields().S(wxS("Front")).F(0.015f).F(0.02f).B(false).Bytes());
    EXPECT_EQ(Edit(
                  1,
                  [&](CModifyParamDlg* dlg) {
                      const std::vector<std::string> shown = Shown(dlg);
                      // The fractions are shown as percent: 0.015 becomes "[1.500000]" and 0.02
                      // becomes "[2.000000]". The piece's name comes with its material.
                      EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()),
                                (std::vector<std::string>{
                                    "", "Front : 面布", "Warpwise", "[1.500000]", "%", "Broadwise", "[2.000000]", "%",
                                    "", "[ ] Apply the water shrinkage to all piece with this material"}));
                      Put(After(dlg, wxS("Warpwise")), wxS("2"));
                      // The last control is the check box of applying the shrinkage to all pieces
                      // of the material; it becomes the stored flag.
                      dynamic_cast<wxCheckBox*>(Controls(dlg).back())->SetValue(true);
                      PressButton(dlg, wxID_OK);
                  },
                  false),
              wxID_OK);
    CStepFields stored = Stored(1);
    // Warpwise 2 percent is written back as the fraction 0.02.
    EXPECT_NEAR(stored.floats[0], 0.02f, 1e-7);
    EXPECT_EQ(stored.bools, (std::vector<bool>{true}));
    // A piece the size lacks: its name alone.
    Store(1, 35, Fields().S(wxS("Back")).F(0.015f).F(0.02f).B(false).Bytes());
    Edit(1, [&](CModifyParamDlg* dlg) {
        EXPECT_EQ(Shown(dlg)[3], "Back");
        PressButton(dlg, wxID_CANCEL);
    });

    // "Wave line" is the fifth line type.
    Store(1, 57, Fields().I(1).N(1).I(4).Bytes());
    // Line type 1 is shown as "<Solid line>"; picking "Wave line" must write 5.
    Edit(
        1,
        [&](CModifyParamDlg* dlg) {
            EXPECT_EQ(Shown(dlg)[3], "<Solid line>");
            wxChoice* types = dynamic_cast<wxChoice*>(After(dlg, wxS("Line type")));
            ASSERT_NE(types, nullptr);
            types->SetStringSelection(wxS("Wave line"));
            PressButton(dlg, wxID_OK);
        },
        false);
    EXPECT_EQ(Payload(1), Fields().I(5).N(1).I(4).Bytes());

    // Red in the lowest byte.
    Store(1, 80, Fields().I(0x00336699).N(0).Bytes());
    Edit(
        1,
        [&](CModifyParamDlg* dlg) {
            // 0x00336699 holds 99, 66 and 33 from the lowest byte up, shown as "#996633". Red
            // therefore writes 0x000000FF.
            EXPECT_EQ(Shown(dlg)[3], "#996633");
            dynamic_cast<wxColourPickerCtrl*>(After(dlg, wxS("Line color")))->SetColour(*wxRED);
            PressButton(dlg, wxID_OK);
        },
        false);
    EXPECT_EQ(Payload(1), Fields().I(0x000000FF).N(0).Bytes());

    // A cut flag placed by length keeps its table and writes no scale; by
    // scale it writes the scale and no table.
    const std::string byLength = Fields().B(false).B(true).S(wxS("3")).T(Table(1)).N(0).Bytes();
    Store(1, 90, byLength);
    Edit(
        1,
        [&](CModifyParamDlg* dlg) {
            const std::vector<std::string> shown = Shown(dlg);
            // Placed by length, only the expression and its table are shown; typing 4 changes the
            // expression alone.
            EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()),
                      (std::vector<std::string>{"Length1", "{3}", "[]", "#"}));
            Put(After(dlg, wxS("Length1")), wxS("4"));
            PressButton(dlg, wxID_OK);
        },
        false);
    EXPECT_EQ(Payload(1), Fields().B(false).B(true).S(wxS("4")).T(Table(1)).N(0).Bytes());
    Store(1, 91, Fields().I(2).B(true).B(false).S(wxS("0.5")).F(0.25f).Bytes());
    Edit(
        1,
        [&](CModifyParamDlg* dlg) {
            const std::vector<std::string> shown = Shown(dlg);
            // The scale is shown with three decimals, "[0.250]", unlike the six of the other float
            // fields.
            EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()),
                      (std::vector<std::string>{"Scale1", "{0.5}", "[0.250]"}));
            Put(After(dlg, wxS("Scale1")), wxS("W"));
            Put(After(dlg, wxS("Scale1"), 1), wxS("0.375"));
            PressButton(dlg, wxID_OK);
        },
        false);
    EXPECT_EQ(Payload(1), Fields().I(2).B(true).B(false).S(wxS("W")).F(0.375f).Bytes());

    // The centre's row comes before the radius, and is read first.
    Store(1, 41, Fields().M(Steps::Free(1, 2)).S(wxS("5")).T(Table(1)).Bytes());
    Edit(
        1,
        [&](CModifyParamDlg* dlg) {
            const std::vector<std::string> shown = Shown(dlg);
            EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()),
                      (std::vector<std::string>{"Point:Free", "X", "[1.000000]", "Y", "[2.000000]", "Radius", "{5}",
                                                "Yard data", "[]", "#"}));
            // The centre's Y goes from 2 to 3, and the radius expression from "5" to "6".
            Put(After(dlg, wxS("Y")), wxS("3"));
            Put(After(dlg, wxS("Radius")), wxS("6"));
            PressButton(dlg, wxID_OK);
        },
        false);
    EXPECT_EQ(Payload(1), Fields().M(Steps::Free(1, 3)).S(wxS("6")).T(Table(1)).Bytes());
}

TEST_F(StepEditorsTest, StepsThatOnlyShowAndStepsOfOneNameWithTwoEditors)
{
    if (IsSkipped())
        return;
    // Shown only: OK and Apply stay off, walking still works.
    Store(1, 44, Fields().I(9).I(20).Bytes());
    Store(2, 76, Fields().I(4).N(0).Bytes());
    const std::string count = Payload(1), divide = Payload(2);
    Edit(1, [&](CModifyParamDlg* dlg) {
        // The header numbers steps from 1, so step index 1 shows as "No. 2 step".
        EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"No. 2 step", "Reset spline point count", "Point count",
                                                        "[-20]"}));
        EXPECT_FALSE(Enabled(dlg, wxID_OK));
        EXPECT_FALSE(Enabled(dlg, CModifyParamDlg::ID_APPLY));
        EXPECT_TRUE(Enabled(dlg, CModifyParamDlg::ID_PREVIOUS));
        PressButton(dlg, CModifyParamDlg::ID_NEXT);
        EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"No. 3 step", "Equal divide", "Divide num", "(-4)"}));
        EXPECT_FALSE(Enabled(dlg, wxID_OK));
        // OK is off, so pressing it does not close the dialog. Two steps back from step 2 reach
        // step 0.
        PressButton(dlg, wxID_OK);
        EXPECT_TRUE(dlg->IsModal());
        PressButton(dlg, CModifyParamDlg::ID_PREVIOUS);
        PressButton(dlg, CModifyParamDlg::ID_PREVIOUS);
        EXPECT_EQ(dlg->GetStep(), 0);
        PressButton(dlg, wxID_CANCEL);
    });
    EXPECT_EQ(Payload(1), count);
    EXPECT_EQ(Payload(2), divide);

    const struct
    {
        int type;
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {8, Fields().I(7).B(true).S(wxS("1.5")).Bytes(), {"Adjust1", "{1.5}"}},
        {47,
         Fields().I(7).B(true).S(wxS("1.5")).T(Table(1)).Bytes(),
         {"Length1", "{1.5}", "Yard data", "[]", "#"}},
        {17, Fields().B(true).F(0.75f).N(0).Bytes(), {"Edge slot", "[0.750000]"}},
        {18, Fields().B(true).F(0.75f).F(1).N(0).Bytes(), {"Edge A", "[0.750000]", "Edge B", "[1.000000]"}},
        {3, Fields().N(0).Bytes(), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Store(1, c.type, c.bytes);
        Edit(1, [&](CModifyParamDlg* dlg) {
            const std::vector<std::string> shown = Shown(dlg);
            EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()), c.rows);
            EXPECT_EQ(Enabled(dlg, wxID_OK), !c.rows.empty());
            PressButton(dlg, wxID_CANCEL);
        });
    }
}

TEST_F(StepEditorsTest, NumbersAreShownAndReadWithADecimalPointWhateverTheLocale)
{
    if (IsSkipped())
        return;
    // A locale that writes a decimal comma: the machine's, or one made in a
    // folder of the test's own.
    TempDir dir;
    // The current numeric locale is kept so that it can be restored before the results are
    // checked.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Where de_DE.UTF-8 is missing, a locale is compiled into the temporary folder with localedef.
    // It copies POSIX for every other category and uses a comma as the decimal point. LOCPATH
    // makes setlocale look there.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    {
        std::string source;
        for (const char* category : {"LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_TIME", "LC_MESSAGES"})
            source += category + std::string("\ncopy \"POSIX\"\nEND ") + category + "\n";
        source += "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        dir.Write("comma.def", source);
        std::system(("localedef -c -i '" + dir.File("comma.def") + "' -f ANSI_X3.4-1968 '" + dir.File("comma") +
                     "' >/dev/null 2>&1")
                        .c_str());
        setenv("LOCPATH", dir.Path().c_str(), 1);
        std::setlocale(LC_NUMERIC, "comma");
    }
    char written[16];
    // Prints 0.5 to see whether the numeric locale actually writes a comma. The outcome is only
    // checked at the end, after the locale is restored.
    std::snprintf(written, sizeof written, "%.1f", 0.5);
    const bool comma = std::string(written) == "0,5";

    Store(1, 30, Fields().I(1).I(2).F(2.5f).T(Table(1)).F(0.5f).F(0.75f).B(true).Bytes());
    Store(2, 90, Fields().B(true).B(false).S(wxS("0.5")).F(0.25f).N(0).Bytes());
    std::vector<std::string> scale;
    // The cut flag's row is captured under the comma locale and checked at the end.
    Edit(2, [&](CModifyParamDlg* dlg) {
        scale = Shown(dlg);
        PressButton(dlg, wxID_CANCEL);
    });
    Edit(
        1,
        [&](CModifyParamDlg* dlg) {
            // The stored 2.5 must still be shown with a point.
            EXPECT_EQ(Shown(dlg)[3], "[2.500000]");
            Put(After(dlg, wxS("Up width")), wxS("1.25"));
            PressButton(dlg, wxID_OK);
        },
        false);
    // Restored before any check, so that a failing check does not leave later tests in the comma
    // locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    unsetenv("LOCPATH");
    EXPECT_TRUE(comma) << "no locale with a decimal comma: the case ran in " << before;
    // "1.25" was read with a point, giving the second float; the other two stay as stored.
    EXPECT_EQ(Stored(1).floats, (std::vector<float>{2.5f, 1.25f, 0.75f}));
    EXPECT_EQ(scale.back(), "[0.250]");
}

TEST_F(StepEditorsTest, AnEditedRectangleAndParallelAreReplayed)
{
    if (IsSkipped())
        return;
    // A rectangle at the origin, 10 wide and 5 high. After its width becomes 20, the replayed
    // piece has a point at (20,5) and none at (10,5).
    Record({{1, Steps::Rect(0, 0, wxS("10"), wxS("5"))}});
    EXPECT_EQ(Edit(0,
                   [&](CModifyParamDlg* dlg) {
                       Put(After(dlg, wxS("Width1")), wxS("20"));
                       PressButton(dlg, wxID_OK);
                   }),
              wxID_OK);
    EXPECT_NE(History()->GetDM()->HitPoint(true, 20, 5, 0.001f), nullptr);
    EXPECT_EQ(History()->GetDM()->HitPoint(true, 10, 5, 0.001f), nullptr);

    // A parallel two to the left of a line, then three.
    Record({{2, Steps::Line(0, 0, 10, 0)}});
    unsigned long cursor = 0;
    const int line = History()->GetDM()->GetFirstObject(cursor)->GetID();
    // The parallel payload holds the line's ID, direction 1, distance "2", a table of zeros and
    // one copy.
    const std::string parallel = Fields().I(line).I(1).S(wxS("2")).T(Steps::SizeValues(0, 0, 0)).I(1).Bytes();
    ASSERT_TRUE(History()->AddRecord(48, parallel.data(), int(parallel.size())));
    const int before = History()->GetDM()->GetObjectCount();
    EXPECT_EQ(Edit(1,
                   [&](CModifyParamDlg* dlg) {
                       const std::vector<std::string> shown = Shown(dlg);
                       EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.begin() + 7),
                                 (std::vector<std::string>{"Object ID", std::to_string(line), "Direct", "Left",
                                                           "Distance"}));
                       Put(After(dlg, wxS("Distance")), wxS("3"));
                       PressButton(dlg, wxID_OK);
                   }),
              wxID_OK);
    // Editing the step must not add objects; the replay replaces the old parallel.
    EXPECT_EQ(History()->GetDM()->GetObjectCount(), before);
    CDataManage* store = History()->GetDM();
    // Both sides of the line are tried, so the check does not depend on which side direction 1
    // means.
    auto at = [&](float y) { return store->HitPoint(true, 10, y, 0.001f) || store->HitPoint(true, 10, -y, 0.001f); };
    EXPECT_TRUE(at(3));
    EXPECT_FALSE(at(2));
    // Only the distance expression changes in the stored payload.
    EXPECT_EQ(Payload(1), Fields().I(line).I(1).S(wxS("3")).T(Steps::SizeValues(0, 0, 0)).I(1).Bytes());
}
