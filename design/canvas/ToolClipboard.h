#pragma once

#include <cstddef>
#include <string>

#include <wx/dynarray.h>
#include <wx/string.h>

class CDataManage;
class CGarment;
class CMemFile;

// The block of drawing objects that the copy tool puts on the clipboard and
// the paste tool records as one step: the points the objects use (with the
// x and y values of their grading rules), then the objects, which refer to
// the points by their index in that list. Little endian, bools one byte:
//
//   int32 N, N x (float x, y, grade x, grade y)
//   int32 M, M x object:
//     int32 type (1 line, 2 curve, 3 circle)
//     line: int32 start, end;  circle: int32 centre, float radius;
//     curve: int32 K, K x int32, bool only-use-points
//     int32 line type, bool cut, bool own colour, uint32 colour, bool slot,
//     the cut-slot record (int32, 4 x float, uint32 marker, bool)
//
// A point an object uses that is missing from the list is index -1.
namespace ToolClipboard
{
// The name of the clipboard format.
wxString FormatName();

// Writes the block of the objects (ids of the store, in that order; ids
// the store does not hold are left out) into an empty stream. The grading
// values come from rules made for the garment for the time of the copy.
// False when nothing was written.
bool WriteBlock(CDataManage* store, CGarment* garment, const wxArrayInt& ids, CMemFile& out);

// The block read through before it is recorded: every count fits in the
// bytes left, types are 1 to 3, indexes lie in [-1, N), every number is a
// model coordinate, and nothing follows the last object. With missing, it
// tells whether an object refers to a missing point (index -1).
bool CheckBlock(const char* data, size_t size, bool* missing = nullptr);

// The grading text's value as the C library's atof reads it in the C
// locale: the leading decimal number, 0 when there is none (or when it is
// not finite).
float GradeValue(const wxString& text);

// The block as the only data of the clipboard, flushed so that a clipboard
// manager may keep it after the program ends; the clipboard watches ask
// again. False when the clipboard could not be opened (also while a copy or
// paste has it open) or did not take it.
bool Put(const CMemFile& block);
// The clipboard's block of this format; false when the clipboard cannot be
// opened (also while a copy or paste has it open) or holds none.
bool Take(std::string& bytes);
} // namespace ToolClipboard
