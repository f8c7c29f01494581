#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/string.h>

#include "tests/support/MessageBoxRecorder.h"

// While it lives, a folder that holds a file stands in the place of a
// settings file (the full path), so that the file cannot be saved; the place
// is freed again when it goes, whatever the test did in between.
class UnsavableSettings
{
public:
    explicit UnsavableSettings(const wxString& file) : m_file(file)
    {
        std::filesystem::remove(Path());
        std::filesystem::create_directories(Path() + "/inside");
    }
    ~UnsavableSettings()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path(), ignored);
    }
    UnsavableSettings(const UnsavableSettings&) = delete;
    UnsavableSettings& operator=(const UnsavableSettings&) = delete;

    // The user was told once, as an error, naming the file: that the choice
    // holds until the program ends (held), or else that the settings saved
    // before stay in force. A caller wraps it in ASSERT_NO_FATAL_FAILURE.
    void ExpectSaid(const MessageBoxRecorder& boxes, bool held) const
    {
        ASSERT_EQ(boxes.Shown().size(), 1u);
        ExpectSaid(boxes.Shown()[0], held);
    }
    // The same of a box among others that the command shows.
    void ExpectSaid(const MessageBoxRecorder::Box& box, bool held) const
    {
        EXPECT_EQ(box.text, wxS("The settings could not be saved in \"") + m_file +
                                (held ? wxS("\": they hold until the program ends.")
                                      : wxS("\": the settings saved before stay in force.")));
        EXPECT_TRUE(box.style & wxICON_ERROR);
    }

private:
    std::string Path() const { return m_file.utf8_string(); }

    wxString m_file;
};
