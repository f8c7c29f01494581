#pragma once

#include <functional>

class CMemFile;
class wxFile;

// Reads one record at an open file's position through a stream reader: the
// rest of the file is read into memory and handed to the reader, and the file
// is left where the reader stopped.
bool ReadRecordFromFile(wxFile* file, const std::function<bool(CMemFile&)>& read);
// Writes one record at an open file's position: the writer fills a stream
// first, so a writer that fails writes nothing to the file.
bool WriteRecordToFile(wxFile* file, const std::function<bool(CMemFile&)>& write);
