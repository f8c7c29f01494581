#include "shell/ToolBarFit.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace {
void FindToolbar(GtkWidget* widget, gpointer data)
{
    GtkWidget** found = static_cast<GtkWidget**>(data);
    if (*found)
        return;
    if (GTK_IS_TOOLBAR(widget))
        *found = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), FindToolbar, data);
}

// The toolkit's bar of the tool bar (the window itself, or inside it).
GtkWidget* Toolbar(wxToolBar* bar)
{
    GtkWidget* found = nullptr;
    if (bar)
        FindToolbar(static_cast<GtkWidget*>(bar->GetHandle()), &found);
    return found;
}

const char ArrowRelayoutName[] = "garment-cad-arrow-relayout";

void FindArrow(GtkWidget* child, gpointer data)
{
    if (GTK_IS_TOGGLE_BUTTON(child))
        *static_cast<GtkWidget**>(data) = child;
}

gboolean RelayOutToolbar(gpointer data)
{
    GtkWidget* toolbar = static_cast<GtkWidget*>(data);
    g_object_set_data(G_OBJECT(toolbar), ArrowRelayoutName, nullptr);
    gtk_widget_queue_resize(toolbar);
    g_object_unref(toolbar);
    return G_SOURCE_REMOVE;
}

// The toolkit's bar counts its overflow arrow as no width while the arrow
// is hidden: on the layout that first puts a tool off the bar, the tools
// take the whole bar and the arrow is shown a pixel wide, and so it stays
// until the bar changes size again. Once that has happened the bar is laid
// out again, now with the arrow at its width.
void CheckOverflowArrow(GtkWidget* toolbar, GdkRectangle*, gpointer)
{
    GtkWidget* arrow = nullptr;
    gtk_container_forall(GTK_CONTAINER(toolbar), FindArrow, &arrow);
    if (!arrow || !gtk_widget_get_visible(arrow) || g_object_get_data(G_OBJECT(toolbar), ArrowRelayoutName))
        return;
    GtkAllocation given;
    gtk_widget_get_allocation(arrow, &given);
    int width = 0;
    gtk_widget_get_preferred_width(arrow, &width, nullptr);
    if (given.width >= width)
        return;
    // Not from within the layout, which has yet to finish.
    g_object_set_data(G_OBJECT(toolbar), ArrowRelayoutName, toolbar);
    g_idle_add(RelayOutToolbar, g_object_ref(toolbar));
}
} // namespace

void KeepOverflowArrowWhole(wxToolBar* bar)
{
    GtkWidget* toolbar = Toolbar(bar);
    if (toolbar && !g_signal_handler_find(toolbar, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                          reinterpret_cast<gpointer>(CheckOverflowArrow), nullptr))
        g_signal_connect_after(toolbar, "size-allocate", G_CALLBACK(CheckOverflowArrow), nullptr);
}
