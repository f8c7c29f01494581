#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

#include "output/OutputExport.h"

class CPolylineFArray;

// Laser job files (.cmf, .caf): one page of lines in centimetres with their
// cut flags, as a laser cutter takes it. Little-endian: the tag "PLFA", the
// version 1 and the number of polylines (uint32 each); per polyline its flag
// byte, its number of points (uint32) and the points as float x, y.
// The files travel over the network: the reader trusts nothing in them.

// Writes the lines to path, replacing the file whole or not at all. False
// when it could not be written.
OUTPUT_API bool SavePolylineFArray(const wxString& path, const CPolylineFArray& lines);
// Reads a job file into lines (emptied first). False, lines empty, when
// the file cannot be read or is not a whole job file: a wrong tag or
// version, counts beyond its bytes, bytes after its last polyline.
OUTPUT_API bool LoadPolylineFArray(const wxString& path, CPolylineFArray& lines);

// The same in memory.
OUTPUT_API std::string WritePolylineFArray(const CPolylineFArray& lines);
OUTPUT_API bool ReadPolylineFArray(const void* data, size_t size, CPolylineFArray& lines);
