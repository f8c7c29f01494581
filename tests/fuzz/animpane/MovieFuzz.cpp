// A start movie as the pane reads it: checked, then decoded for the
// animation control, every frame turned into a picture as playing does.
// Whatever the bytes, nothing crashes; what the check lets through decodes.
#include <cstdio>
#include <cstdlib>

#include <wx/animate.h>
#include <wx/generic/animate.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "animpane/GifCheck.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!CGifCheck::IsSound(data, size))
        return 0;
    // The toolkit registers its decoders from a module that not every
    // start-up without a display runs.
    static const bool decoders = [] {
        if (wxAnimation::GetHandlers().IsEmpty())
            wxAnimation::InitStandardHandlers();
        return true;
    }();
    (void)decoders;
    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    wxAnimation movie = wxGenericAnimationCtrl::CreateCompatibleAnimation();
    if (!movie.Load(in, wxANIMATION_TYPE_GIF) || !movie.IsOk() || movie.GetFrameCount() == 0)
    {
        fprintf(stderr, "a GIF that passed the check does not decode\n");
        abort();
    }
    for (unsigned int i = 0; i < movie.GetFrameCount(); i++)
    {
        if (!movie.GetFrame(i).IsOk())
        {
            fprintf(stderr, "frame %u of a GIF that passed the check does not decode\n", i);
            abort();
        }
    }
    return 0;
}
