#pragma once

class wxSound;

// The click of "Sound/Menu.wav" in the program folder, played without
// waiting when the user picks a tool or a mode. The file is read at the
// first play; without it, or with one the toolkit cannot play, nothing
// sounds and nothing is said.
class CMenuSound
{
public:
    CMenuSound() = default;
    ~CMenuSound();
    CMenuSound(const CMenuSound&) = delete;
    CMenuSound& operator=(const CMenuSound&) = delete;

    void Play();

private:
    wxSound* m_sound = nullptr;
    bool m_tried = false;
};
