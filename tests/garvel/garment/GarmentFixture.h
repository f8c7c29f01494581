#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "garvel/garment/Garment.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/support/TempDir.h"

// Garment documents in a folder of the test's own, read and patched as
// bytes.
class GarmentFileTest : public TempFolderTest
{
protected:
    static int32_t I32(const std::string& bytes, size_t at)
    {
        int32_t v = 0;
        if (at + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    static void SetI32(std::string& bytes, size_t at, int32_t v) { std::memcpy(&bytes[at], &v, 4); }
    // The bytes of section i (0 size table, 1 history, 2 preview, 3 piece
    // data) as the header places them.
    static std::string SectionOf(const std::string& file, int i)
    {
        const int32_t at = I32(file, size_t(12 + 8 * i));
        const int32_t n = I32(file, size_t(16 + 8 * i));
        return n > 0 ? file.substr(size_t(at), size_t(n)) : std::string();
    }
    // The file with its piece-data section replaced by the bytes.
    static std::string WithPieceData(std::string file, const std::string& pieces)
    {
        file.resize(size_t(I32(file, 36)));
        SetI32(file, 40, int32_t(pieces.size()));
        return file + pieces;
    }

    wxString Path(const std::string& name = "g.zid") const { return dir.WxFile(name); }

    // A parametric design on the sizes S, M (the base) and L of a new
    // document: a row "W" of the size table, a rectangle sized from it, a
    // segment, a free point, all replayed for every size, and a grading
    // rule.
    static void Design(CGarment& g)
    {
        CGrid* table = g.GetSizeGrid();
        table->AddRow("W", 20);
        table->SetAsFloat(0, 0, 60);
        table->SetAsFloat(0, 1, 64);
        table->SetAsFloat(0, 2, 68);
        CActionList* h = g.GetActionList();
        auto add = [h](int type, const std::string& payload) {
            ASSERT_TRUE(h->AddRecord(type, payload.data(), int(payload.size())));
        };
        add(1, Steps::Rect(Steps::Free(1, 1), "W/4", "20", Steps::SizeValues(-1, 0, 1), Steps::SizeValues(0, 0, 2)));
        add(2, Steps::Line(Steps::Caught(3), Steps::Free(30, 30)));
        add(61, Steps::Point(-5, 7));
        h->RefreshAllData();
        h->GetYM()->NewYard(3)->SetX("0.5");
    }

    // Every size gets a piece framed by its first object, with a notch on
    // it.
    static void PiecesAndFlags(CGarment& g)
    {
        for (const auto& entry : g.GetActionList()->GetSizeData())
        {
            CDataManage* store = entry.second;
            unsigned long cursor = 0;
            CDataObj* first = store->GetFirstObject(cursor);
            ASSERT_NE(first, nullptr);
            CPiece* piece = store->AddPiece("P");
            piece->AddObject(CPiece::FRAME, first);
            CFlag* notch = new CFlag(store);
            notch->SetEdge(first->GetID());
            notch->SetType(1);
            notch->SetPos(0.5f);
            store->GetFlags().AddFlag(notch);
        }
    }
};
