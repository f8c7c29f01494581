#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/garvel/marker/MarkPieces.h"

// Marker projects for the tests: project files written field by field from
// tasks and piece sets, as the marker program would have saved them, and
// the grain marks of the rows' sizes.
namespace ProjectFixture
{
inline wxString WithGrain(const char* size)
{
    return wxString::FromUTF8(size) + wxString::FromUTF8("\xE9\xA1\xBA");
}

inline wxString AgainstGrain(const char* size)
{
    return wxString::FromUTF8(size) + wxString::FromUTF8("\xE9\x80\x86");
}

inline MARKTABLE Row(const wxString& file, const wxString& size, int sets)
{
    MARKTABLE row;
    row.file = file;
    row.size = size;
    row.sets = sets;
    return row;
}

// A stored piece of a garment: a w x h rectangle of that size and name,
// cut num times and its mirrored twin invNum times per set.
inline CPieceData Piece(const wxString& file, const char* size, const char* name, float w, float h, int num = 1,
                        int invNum = 0, const char* material = "")
{
    CPieceData p;
    MarkPieces::Rectangle(p, "", size, name, w, h);
    p.SetFile(file);
    p.SetNum(num);
    p.SetInvNum(invNum);
    p.SetMaterial(wxString::FromUTF8(material));
    p.SetTextHeight(1);
    return p;
}

using Sets = std::vector<std::pair<wxString, const CPieceDataManage*>>;

// A task record as a project of that version holds it: versions below 2
// lack the last two view flags, which stand before the paging (a byte and
// a float).
inline std::string TaskBytes(const CMarkData& task, uint32_t version)
{
    CMemFile f;
    task.Save(&f);
    std::string bytes = RecordBytes::Of(f);
    if (version < 2)
        bytes.erase(bytes.size() - 7, 2);
    return bytes;
}

// A whole project file: header, the tasks, the stored sets in the order
// given.
inline std::string ProjectBytes(uint32_t version, const std::vector<const CMarkData*>& tasks, const Sets& sets)
{
    CMemFile f;
    f.Write(int32_t(0x404B4D54));
    f.Write(version);
    f.Write(uint8_t(0));
    f.Write(int32_t(tasks.size()));
    std::string bytes = RecordBytes::Of(f);
    for (const CMarkData* task : tasks)
        bytes += TaskBytes(*task, version);
    CMemFile tail;
    tail.Write(int32_t(sets.size()));
    for (const auto& set : sets)
    {
        tail.Write(set.first);
        set.second->Save(&tail);
    }
    return bytes + RecordBytes::Of(tail);
}
} // namespace ProjectFixture
