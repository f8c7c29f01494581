// Loses a block of its own in a handler that GLib's main loop runs, as our
// GTK signal handlers and idle calls are run. Under AddressSanitizer with
// scripts/lsan.supp the loss must be reported: the suppressions name the
// toolkit's allocating functions, never a library that runs our code.
#include <glib.h>

#include <cstdlib>

namespace
{
void* volatile g_kept = nullptr;

// Not inlined, so that the report names it.
__attribute__((noinline)) void LoseABlock()
{
    g_kept = std::malloc(77);
    g_kept = nullptr;
}

gboolean OnIdle(gpointer loop)
{
    LoseABlock();
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}
}

int main()
{
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_idle_add(OnIdle, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
