// Plot jobs for the tests of the programs' plot threads: a plotter of the
// test's (its port a file or a pipe), spool files written as the output
// dialogs write them, and what a job gives the plotter when played alone.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "output/PolylineIArray.h"
#include "platform/ProfileFile.h"
#include "tests/support/TempDir.h"

namespace PlotJobs {
// The one plotter of "Devices.ini" in the working folder writes to the port.
inline void UsePlotterPort(const std::string& port)
{
    const wxString file = wxS("Devices.ini");
    CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Count"), wxS("1"));
    CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Default"), wxS("Test plotter"));
    CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Name"), wxS("Test plotter"));
    CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Port"), wxString::FromUTF8(port));
    ASSERT_TRUE(InitDevices());
}

// The command set the programs play with when no server answers.
inline wxString Commands()
{
    return CPlotter::MakeCommand(wxString(), wxString(), wxString(), wxString(), wxS("SP"));
}

// A plot job at the path: a zigzag of that many points.
inline void Spool(const std::string& path, int points, int seed)
{
    PLOTTERCONFIG config = *GetPlotter();
    config.m_nLanguage = PLOT_LANGUAGE_HPGL;
    config.m_nResolution = 1000;
    config.m_fWidth = 1.0f;
    config.m_fBlockLength = 10.0f;
    CPolylineIArray lines;
    CPolylineI line;
    for (int i = 0; i < points; ++i)
        line.AddPoint(10 + (i * 7 + seed) % 30000, 10 + (i % 2) * (1000 + seed));
    line.SetPenNo(1);
    lines.AddPolyline(line);
    PLOTFILE header;
    header.Init();
    header.SetName(wxString::FromUTF8(path));
    header.m_nFirstBlock = 0;
    header.m_nLastBlock = 0;
    CPlotter plotter;
    EXPECT_TRUE(plotter.Open(config, wxString::FromUTF8(path), Commands(), Commands(), false));
    plotter.SendData(&header, int(sizeof header));
    plotter.SendData(&config, int(sizeof config));
    plotter.Begin();
    lines.Draw(&plotter);
    plotter.End();
    EXPECT_TRUE(plotter.Close());
}

// What the plotter gets for the job played alone; the plotter's port is
// then "reference.out" of the folder.
inline std::string PlayedAlone(const TempDir& dir, const std::string& path)
{
    std::filesystem::copy_file(path, dir.File("reference.cpf"), std::filesystem::copy_options::overwrite_existing);
    UsePlotterPort(dir.File("reference.out"));
    EXPECT_TRUE(
        PlotterFileWithConfig(dir.WxFile("reference.cpf"), nullptr, nullptr, nullptr, Commands(), Commands()));
    const std::string played = dir.Read("reference.out");
    std::filesystem::remove(dir.File("reference.out"));
    return played;
}
} // namespace PlotJobs
