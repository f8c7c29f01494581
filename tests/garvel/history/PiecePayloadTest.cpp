// Damaged payloads of the piece, seam, flag and fill steps: cut short at
// every length or with a count no payload can hold, each fails and leaves
// the drawing as it was.
#include "tests/garvel/history/PieceFixture.h"

namespace {
using PieceSteps::NoTable;

// The square piece "Front" (lines 1 to 4) with a free line 5 and a line 6
// sharing its end, a notch (flag 0), a label (1), a cutter mark (2) and a
// fill.
class PiecePayloads : public PieceTest
{
protected:
    // Every flag, the cutter mark and the fill are added through Add, so a damaged payload of each
    // step kind meets a drawing that already holds the objects it names.
    void SetUp() override
    {
        PieceTest::SetUp();
        Square();
        ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0)));
        ASSERT_TRUE(Add(2, Steps::Line(Steps::Caught(6), Steps::Free(30, 5))));
        // FrontPiece is called with keepOld false, and it refreshes every size before the flags
        // are added.
        FrontPiece();
        CFlag notch(Store());
        notch.SetEdge(1);
        notch.SetPos(2);
        // The notch sits on edge 1 at position 2, and its position and step tables are both empty.
        ASSERT_TRUE(Add(85, PieceSteps::Notch(notch)));
        ASSERT_TRUE(Add(87, Label()));
        // With scale false the position "2" is a distance, so the empty table is written and no
        // tail.
        ASSERT_TRUE(Add(90, PieceSteps::CutFlags(false, true, "2", 0, NoTable(), {{1, true}})));
        ASSERT_TRUE(Add(52, PieceSteps::Fill("Front", 1)));
    }

    std::string Label()
    {
        CLabelFlag label(Store());
        label.SetPieceName("Front");
        label.SetLabel("Front");
        return PieceSteps::FlagRecord(label);
    }

    // Writes a count as four bytes, the way CMemFile writes an int32_t, so counts can be spliced
    // into hand-built payloads.
    static std::string Int(int32_t v)
    {
        CMemFile f;
        f.Write(v);
        return Steps::Bytes(f);
    }
};

TEST_F(PiecePayloads, EveryPayloadCutShortFailsAndChangesNothing)
{
    PieceSteps::PieceForm piece;
    piece.name = "Back";
    piece.frame = {5, 6};
    MULEDGE section;
    section.edgeId = 1;
    section.cornerType = MULEDGE::BEVEL;
    section.cornerDist = 0.5f;
    section.edgeLength = 0.2f;
    CFlag notch(Store());
    notch.SetEdge(2);
    CDirFlag mark(Store());
    mark.SetEdge(1);
    mark.SetSecond(5);
    const std::string made = PieceSteps::Piece(piece);
    // Type 16 carries eight extra zero bytes marked as an optional tail, so only cuts inside the
    // piece record itself are tried; every other payload is cut at each length from 0 up to one
    // byte short.
    const std::vector<Payload> payloads = {
        {16, made + std::string(8, '\0'), 8},
        {17, PieceSteps::SameWidth(true, 2, {1, 2})},
        {18, PieceSteps::TwoWidths(true, 1, 2, {{1, true}})},
        {19, PieceSteps::Corner(3, 0.5f, {{1, true}})},
        {20, PieceSteps::Section("Front", section)},
        {21, PieceSteps::RemoveSection("Front", 1)},
        {74, PieceSteps::Suture({{1, false, 2, true, 0.5f}}, {{5, false, true, {{0, 0}, {1, 1}, {2, 0}}}})},
        {85, PieceSteps::Notch(notch)},
        {86, PieceSteps::Indexed(0, PieceSteps::Notch(notch))},
        {87, Label()},
        {88, PieceSteps::Indexed(1, Label())},
        {89, PieceSteps::FlagRecord(mark)},
        {23, PieceSteps::Indexed(1, "")},
        {92, PieceSteps::Indexes({0, 2})},
        {59, PieceSteps::Grain("Front", 0, 0, 5, 30)},
        {60, PieceSteps::Grain("Front", 0, 0, 5, 30, 1)},
        {33, PieceSteps::ModifyPiece("Front", piece)},
        {34, PieceSteps::Name("Front")},
        {35, PieceSteps::Shrink("Front", 1, 2, true)},
        {37, PieceSteps::Adjust("Front", false)},
        {38, PieceSteps::PieceIds("Front", {5})},
        {39, PieceSteps::PieceIds("Front", {1})},
        {43, PieceSteps::OffsetPiece("Front", 1, 2)},
        {46, PieceSteps::Name("Front")},
        {65, PieceSteps::Name("")},
        {52, PieceSteps::Fill("Front", 2)},
        {53, PieceSteps::Name("Front")},
        {54, PieceSteps::Fill("Front", 2)},
        {55, PieceSteps::Name("Front")},
        {90, PieceSteps::CutFlags(true, true, "0.5", 1, NoTable(), {{1, true}, {5, false}})},
        {91, PieceSteps::ModifyCutFlag(2, false, true, "3", 0)},
    };
    ExpectEveryCutShortPayloadFails(payloads);
}

TEST_F(PiecePayloads, CountsNoPayloadCanHoldFailAndTheStepIsUndone)
{
    // 0x7FFFFFFF is the largest int32_t, so no payload here has enough bytes to hold that many
    // entries or characters.
    const std::string huge = Int(0x7FFFFFFF);
    CMemFile f;
    f.Write(true);
    f.Write(2.0f);
    // These five bytes match the resetCorners flag and the width that SameWidth and TwoWidths
    // write before their counts.
    const std::string flagAndWidth = Steps::Bytes(f);
    const std::string name = PieceSteps::Name("Front");
    // For type 19, the value 2 and four zero bytes fill the corner type and value ahead of the
    // count. For type 90, the bytes are scale and single set, the position "1", a zero tail, and
    // then the edge count. For types 21 and 59, the huge number falls where the piece name's
    // length is read.
    const std::vector<Payload> payloads = {
        {17, flagAndWidth + huge},
        {18, flagAndWidth + Int(0) + huge},
        {19, Int(2) + Int(0) + huge},
        {74, huge},
        {74, Int(0) + huge},
        // A shape of that many points.
        {74, Int(0) + Int(1) + Int(5) + std::string(1, '\0') + std::string(1, '\0') + huge},
        {92, huge},
        {38, name + huge},
        {39, name + huge},
        {90, std::string(1, '\1') + std::string(1, '\1') + PieceSteps::Name("1") + Int(0) + huge},
        // Texts of that many bytes.
        {34, huge},
        {33, huge},
        {21, huge + Int(1)},
        {59, huge + std::string(16, '\0')},
    };
    ExpectEachPayloadFailsAndChangesNothing(payloads);
}
} // namespace
