/*
 * Takes over the message box handler: each box is recorded, shown to the test's look, then
 * answered from the queue or the default; the destructor restores the earlier handler.
 */
#include "tests/support/MessageBoxRecorder.h"

MessageBoxRecorder::MessageBoxRecorder(int defaultAnswer) : m_default(defaultAnswer)
{
    m_previous = SetMessageBoxHandler([this](const wxString& text, const wxString& caption, long style, wxWindow*) {
        m_shown.push_back({text, caption, style});
        if (m_look)
            m_look(m_shown.back());
        if (m_answers.empty())
            return m_default;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHandler(m_previous);
}
