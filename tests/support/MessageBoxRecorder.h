#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "platform/MessageBox.h"

// Takes the place of the message box while it lives: records every box and
// answers from a queue (or with the default answer when the queue is empty).
class MessageBoxRecorder
{
public:
    struct Box
    {
        wxString text;
        wxString caption;
        long style;
    };

    explicit MessageBoxRecorder(int defaultAnswer = wxOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void Answer(int answer) { m_answers.push_back(answer); }
    // Called with each box as it is shown, before it is answered: a test
    // looks at what stands behind the box.
    void WhenShown(std::function<void(const Box&)> look) { m_look = std::move(look); }
    const std::vector<Box>& Shown() const { return m_shown; }
    // The texts of the boxes shown, in order.
    std::vector<wxString> Texts() const
    {
        std::vector<wxString> texts;
        for (const Box& b : m_shown)
            texts.push_back(b.text);
        return texts;
    }
    void Clear() { m_shown.clear(); }

private:
    std::vector<Box> m_shown;
    std::deque<int> m_answers;
    int m_default;
    std::function<void(const Box&)> m_look;
    MessageBoxHandler m_previous;
};
