#pragma once

#include <functional>
#include <utility>

// Gives back a seam a test armed (a failure to come, a hook, a folder to
// look in) when it goes, however the test ends: an assertion that returns
// early leaves no failure armed for the next test.
class SeamReset
{
public:
    explicit SeamReset(std::function<void()> reset) : m_reset(std::move(reset)) {}
    ~SeamReset()
    {
        if (m_reset)
            m_reset();
    }
    SeamReset(const SeamReset&) = delete;
    SeamReset& operator=(const SeamReset&) = delete;

private:
    std::function<void()> m_reset;
};
