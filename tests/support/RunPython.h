#pragma once

#include <string>

class TempDir;

// What a script printed, standard output and error together, and how it
// ended.
struct PythonResult
{
    std::string output;
    // As pclose reports it: 0 when the script ended well, -1 when python
    // could not be started.
    int status = -1;

    // The output with "[exit status N]" added when the script did not end
    // well: one text to compare.
    std::string Text() const;
};

// Runs the script with Debian's own interpreter, /usr/bin/python3, and the
// modules Debian packages for it: a reader or writer that knows nothing of
// ours. The script is saved as "script.py" in dir; argument is its one
// argument.
PythonResult RunPython(const TempDir& dir, const std::string& script, const std::string& argument);

// For RunPython with a workbook's path: its author, sheet names and every
// cell that holds something, one a line ("Sheet!A1='text'"), read with
// openpyxl.
inline const char* const WorkbookDumpScript = R"PY(
import sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
lines = ["author=%s" % wb.properties.creator, "sheets=%s" % "|".join(wb.sheetnames)]
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is not None:
                lines.append("%s!%s=%r" % (ws.title, cell.coordinate, cell.value))
sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
)PY";
