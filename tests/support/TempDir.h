#pragma once

#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    wxString WxFile(const std::string& name) const { return wxString::FromUTF8(File(name)); }
    // The bytes of the file of that name in the folder (the name may lead
    // through folders in it); empty when there is no such file.
    std::string Read(const std::string& name) const;
    // Makes the file of that name in the folder hold the bytes, replacing
    // what it held.
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// A test with its own temporary folder, which is also the program folder
// while the test runs, so settings files land there and nowhere else.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir dir;

private:
    wxString m_previousFolder;
};
