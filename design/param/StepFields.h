#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "garvel/garment/Grid.h"
#include "garvel/piece/PtGenMethod.h"

class CMemFile;
struct RECORD;

// The fields of a recorded step's payload, in stored order, as the step
// editors read and write them; nothing here needs a window.
//
// A layout names the fields one letter each: i int32, f float32, b bool,
// s text, t per-size table, m point definition, o an int32 that older
// records end before (read as 1 when missing, always written), n(...) an
// int32 count followed by that many of the group in brackets, and
// ?k(...)(...) the first group when the payload's kth bool (k a digit,
// counted from 0) is set, else the second. Read puts every field
// into the list of its sort, in stored order (the counts into counts); an
// editor changes the fields it offers and Write puts them all back in the
// same order, so a field without a control is written exactly as read (a
// bool byte other than 0 and 1 too, as long as its meaning is kept; a
// table or a point definition, whatever version and bytes it was stored
// in, as long as its value is kept). A field whose value the editor
// changed is written in the current encoding.
//
// Payloads come from documents: reading is bounded by the record's bytes
// and stops at the first read that fails; a count is taken only when the
// bytes left can hold that many of its group. A payload that does not read
// whole, or that has bytes left after its last field, is refused: the
// editor then shows nothing of it and never writes it back.
class CStepFields
{
public:
    // The layout of a step type's payload; null for a type without an
    // editor.
    static const char* LayoutOf(int type);

    // Reads the record's payload by the layout of its type, in place: the
    // record keeps its bytes whatever happens. False, with the lists left
    // empty, when the type has no layout or the payload does not read whole.
    bool Read(const RECORD* record);
    bool Read(const RECORD* record, const char* layout);
    // Writes the fields by the layout last read; false when nothing was
    // read or a field cannot be written.
    bool Write(CMemFile& out) const;

    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<bool> bools;
    std::vector<wxString> texts;
    std::vector<CGrid> tables;
    std::vector<CPtGenMethod> methods;
    std::vector<int32_t> counts;

private:
    class Reader;
    class Writer;

    // A nested field (a table, a point definition) as it was read: the
    // bytes it came from, and what its value then wrote in the current
    // encoding (written false when it could not be written).
    struct READ_AS
    {
        std::string bytes;
        std::string current;
        bool written = false;
    };

    void Clear();

    const char* m_layout = nullptr;
    // The bytes the bools were read from: a bool still meaning what its
    // byte meant is written back as that byte.
    std::vector<unsigned char> m_boolBytes;
    // The tables and point definitions as read, one for each in the lists
    // above: one whose value still writes what it wrote when read is
    // written back as the bytes it was read from.
    std::vector<READ_AS> m_tablesRead;
    std::vector<READ_AS> m_methodsRead;
};
