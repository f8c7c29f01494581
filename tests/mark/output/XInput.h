#pragma once

// The pointer and the keyboard driven through the X server (XTest), as a
// user works them: the toolkit gets the events the X server makes of them.
// Positions are screen pixels; buttons as X numbers them (1 left, 3 right,
// 4 and 5 the wheel up and down); keys by their symbols (X11/keysym.h).
class XInput
{
public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    void MoveTo(int x, int y);
    void Button(int button, bool down);
    void Key(unsigned long sym, bool down);

private:
    void Flush();
    void* m_display;
};
