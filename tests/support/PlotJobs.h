// Plot jobs for the tests of the programs' plot threads: a plotter of the
// test's (its port a file or a pipe), spool files written as the output
// dialogs write them, what a job gives the plotter when played alone, and
// files for net plots.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/dir.h>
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

// A plot job at the path: a zigzag of that many points, played with the
// command sets given (those of no server by default).
inline void Spool(const std::string& path, int points, int seed, const wxString& hpgl = Commands(),
                  const wxString& dmpl = Commands())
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
    EXPECT_TRUE(plotter.Open(config, wxString::FromUTF8(path), hpgl, dmpl, false));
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
// The spool files ("*.cpf") of the folder in the order it lists them.
inline std::vector<std::string> Listed(const std::string& folder)
{
    std::vector<std::string> names;
    wxDir dir(wxString::FromUTF8(folder));
    wxString name;
    for (bool more = dir.GetFirst(&name, wxS("*.cpf"), wxDIR_FILES); more; more = dir.GetNext(&name))
        names.push_back(folder + "/" + std::string(name.utf8_str()));
    return names;
}

// Net plot jobs "net0.cpf" ... in the folder, each of letters, the first
// 1500 bytes long, the next twice as long and so on; their paths.
inline std::vector<std::string> NetJobs(const TempDir& dir, int count)
{
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "net" + std::to_string(i) + ".cpf";
        std::string bytes;
        for (int k = 0; k < 1500 * (i + 1); ++k)
            bytes.push_back(char('a' + (k * 7 + i) % 26));
        dir.Write(name, bytes);
        files.push_back(dir.File(name));
    }
    return files;
}

inline wxArrayString Paths(const std::vector<std::string>& files)
{
    wxArrayString paths;
    for (const std::string& f : files)
        paths.Add(wxString::FromUTF8(f));
    return paths;
}
} // namespace PlotJobs
