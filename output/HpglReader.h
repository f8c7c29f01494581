#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "output/OutputExport.h"
#include "output/PolylineI.h"

class CPolylineIArray;

// Reads the drawing of an HPGL plot file into integer polylines in the
// file's own plot units, each with the pen that drew it.
//
// Understood: IN and DF (defaults), SP (pen), PU and PD (pen up and down,
// with or without points), PA and PR (absolute and relative points), and
// the arcs and circles AA, AR and CI (chords of 5 degrees unless given).
// Every other instruction is read past with its parameters; labels (LB, and
// BL and WD) are read past up to their terminator, which DT sets; PE data,
// quoted strings, device-control and printer escapes (ESC . x, ESC % ...,
// ESC & and the like) and job-language lines (@PJL) are skipped. Scaling
// instructions are not applied: points stay in the units the file gives.
// Instructions may be written in either case, with or without ';'.
class OUTPUT_API CHpglReader
{
public:
    // The most points one file may give; a file that would give more is
    // refused rather than taking the machine's memory.
    static constexpr long long MaxPoints = 50000000;

    // Appends the polylines the bytes draw to out. True when the bytes drew
    // at least one polyline and stayed within MaxPoints.
    static bool Read(const char* data, size_t size, CPolylineIArray& out);

private:
    CHpglReader(const char* data, size_t size, CPolylineIArray& out);
    bool Run();

    // ---- the bytes
    bool AtLetterPair() const;
    void SkipEscape();
    void SkipLine();
    void SkipPast(char terminator);
    // Numbers (quoted strings are read past) up to the next instruction;
    // a ';' after them is taken too.
    void ReadParameters(std::vector<double>& values);
    bool ReadNumber(double& value);

    // ---- the drawing
    void Execute(char a, char b, const std::vector<double>& p);
    void MoveTo(double x, double y);
    void Points(const std::vector<double>& p);
    void Arc(double cx, double cy, double sweep, double chord);
    void Circle(double radius, double chord);
    void AddPoint(double x, double y);
    void EndPolyline();

    const char* m_data;
    size_t m_size;
    size_t m_at = 0;
    CPolylineIArray& m_out;

    double m_x = 0;
    double m_y = 0;
    bool m_down = false;
    bool m_relative = false;
    int m_pen = 1;
    char m_terminator = 0x03;
    CPolylineI m_line;
    bool m_drawing = false;
    long long m_points = 0;
    bool m_tooLarge = false;
    bool m_drew = false;
};
