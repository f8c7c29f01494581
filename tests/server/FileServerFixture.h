#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>

#include "server/FileServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

// A test of the file channel: the test's folder is the user's temporary
// folder (so the receiving and queue folders lie in it) and the program
// folder, and a frame stands for the server window, counting the arrivals
// announced to it.
class FileServerFixture : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", dir.Path().c_str());
        wxAppConsole* console = wxAppConsole::GetInstance();
        if (!console || !console->IsKindOf(wxCLASSINFO(wxApp)))
            GTEST_SKIP() << "the file channel tells a window: run under a display";
        m_app = static_cast<wxApp*>(console);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Server");
        m_app->SetTopWindow(m_frame);
        m_frame->Bind(wxEVT_NET_PLOT, [this](wxCommandEvent& event) {
            ++arrivals;
            EXPECT_EQ(event.GetId(), 0);
        });
    }

    void TearDown() override
    {
        // A failure armed for a step and not taken goes with the test.
        for (auto step : {CFileServer::STORE_CREATE, CFileServer::STORE_WRITE, CFileServer::STORE_CLOSE,
                          CFileServer::STORE_MOVE})
            CFileServer::FailNext(step, 0);
        if (m_frame)
        {
            m_app->SetTopWindow(nullptr);
            m_frame->Destroy();
        }
        m_runtime.reset();
        TempFolderTest::TearDown();
    }

    std::string ReceivePath(const std::string& name) const { return dir.File("garmentcad/Temp/" + name); }
    std::string QueuePath(const std::string& name) const { return dir.File("garmentcad/TmpPlotFiles/" + name); }
    std::string Queued(const std::string& name) const { return dir.Read("garmentcad/TmpPlotFiles/" + name); }
    static bool Exists(const std::string& path)
    {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }

    // Everything in the test's folder but the settings file, by path within
    // it, in order.
    std::vector<std::string> Tree() const
    {
        std::vector<std::string> paths;
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path(), ec))
        {
            const std::string path = std::filesystem::relative(entry.path(), dir.Path()).string();
            if (path != "Setting.ini")
                paths.push_back(path);
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // No file in either folder, nor anywhere else.
    bool NothingLeft() const
    {
        for (const std::string& path : Tree())
            if (path != "garmentcad" && path != "garmentcad/Temp" && path != "garmentcad/TmpPlotFiles")
                return false;
        return true;
    }

    int arrivals = 0;

private:
    std::unique_ptr<ScopedEnv> m_runtime;
    wxApp* m_app = nullptr;
    wxFrame* m_frame = nullptr;
};
