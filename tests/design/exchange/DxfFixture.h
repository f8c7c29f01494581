#pragma once

#include <string>
#include <cstdio>
#include <vector>

// A DXF file in the AAMA manner written as text, group by group: pieces as
// blocks with their polylines, points, lines and texts, and the texts of
// the ENTITIES section.
class DxfFixture
{
public:
    struct Vertex
    {
        double x;
        double y;
        // The vertex record (group 999); none when empty.
        std::string record;
    };

    void Group(int code, const std::string& value)
    {
        m_text += std::to_string(code) + "\n" + value + "\n";
    }
    void Number(int code, double value)
    {
        char text[64];
        snprintf(text, sizeof text, "%.4f", value);
        Group(code, text);
    }

    void BeginBlock(const std::string& name)
    {
        Blocks();
        Group(0, "BLOCK");
        Group(8, "1");
        Group(2, name);
        Group(70, "0");
        Number(10, 0);
        Number(20, 0);
        Number(30, 0);
        Group(3, name);
    }
    void EndBlock() { Group(0, "ENDBLK"); }

    void Polyline(const std::string& layer, const std::vector<Vertex>& vertices, bool closedFlag)
    {
        Group(0, "POLYLINE");
        Group(8, layer);
        Group(66, "1");
        Group(70, closedFlag ? "1" : "0");
        for (const Vertex& v : vertices)
        {
            Group(0, "VERTEX");
            Group(8, layer);
            Number(10, v.x);
            Number(20, v.y);
            if (!v.record.empty())
                Group(999, v.record);
        }
        Group(0, "SEQEND");
        Group(8, layer);
    }
    void Point(const std::string& layer, double x, double y)
    {
        Group(0, "POINT");
        Group(8, layer);
        Number(10, x);
        Number(20, y);
    }
    // A POINT and a TEXT whose place is written as given, such as "20.33".
    void WrittenPoint(const std::string& layer, const std::string& x, const std::string& y)
    {
        Group(0, "POINT");
        Group(8, layer);
        Group(10, x);
        Group(20, y);
    }
    void WrittenText(const std::string& text, const std::string& x, const std::string& y,
                     const std::string& layer = "1")
    {
        Group(0, "TEXT");
        Group(8, layer);
        Group(10, x);
        Group(20, y);
        Number(40, 1);
        Group(1, text);
    }
    void Line(const std::string& layer, double x1, double y1, double x2, double y2)
    {
        Group(0, "LINE");
        Group(8, layer);
        Number(10, x1);
        Number(20, y1);
        Number(11, x2);
        Number(21, y2);
    }
    void Text(const std::string& text, double x = 0, double y = 0, const std::string& layer = "1")
    {
        Group(0, "TEXT");
        Group(8, layer);
        Number(10, x);
        Number(20, y);
        Number(40, 1);
        Group(1, text);
    }

    // A variable of the HEADER section, which must come first.
    void Header(const std::string& variable, int code, const std::string& value)
    {
        if (m_section != "HEADER")
        {
            EndSection();
            Section("HEADER");
        }
        Group(9, variable);
        Group(code, value);
    }

    // Everything after this goes into the ENTITIES section.
    void Entities()
    {
        if (m_section == "ENTITIES")
            return;
        EndSection();
        Section("ENTITIES");
    }

    // The whole file.
    std::string Dxf()
    {
        EndSection();
        return m_text + "0\nEOF\n";
    }

private:
    void Blocks()
    {
        if (m_section == "BLOCKS")
            return;
        EndSection();
        Section("BLOCKS");
    }
    void Section(const std::string& name)
    {
        Group(0, "SECTION");
        Group(2, name);
        m_section = name;
    }
    void EndSection()
    {
        if (!m_section.empty())
            Group(0, "ENDSEC");
        m_section.clear();
    }

    std::string m_text = "999\nAAMA-DXF test file\n";
    std::string m_section;
};
