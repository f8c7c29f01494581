/*
 * Plays the menu click, reading the sound at the first Play and keeping it for every later one.
 */
#include "shell/MenuSound.h"

#include <wx/filename.h>
#include <wx/log.h>
#if wxUSE_SOUND
#include <wx/sound.h>
#endif

#include "platform/ProgramFolder.h"

CMenuSound::~CMenuSound()
{
#if wxUSE_SOUND
    delete m_sound;
#endif
}

void CMenuSound::Play()
{
#if wxUSE_SOUND
    // The file is looked for once: a missing or unplayable sound is not tried again at each play.
    if (!m_tried)
    {
        m_tried = true;
        const wxString path = CProgramFolder::Get() + wxS("/Sound/Menu.wav");
        if (wxFileName::FileExists(path))
        {
            // Keeps the toolkit from showing its own error box.
            wxLogNull quiet;
            m_sound = new wxSound(path);
            if (!m_sound->IsOk())
            {
                delete m_sound;
                m_sound = nullptr;
            }
        }
    }
    if (m_sound)
    {
        wxLogNull quiet;
        m_sound->Play(wxSOUND_ASYNC);
    }
#endif
}
