#include "shell/ToolBarFit.h"

#include <set>
#include <string>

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

void SetToolLabelPadding(wxToolBar* bar, int pixels)
{
    GtkWidget* toolbar = Toolbar(bar);
    if (!toolbar || pixels < 0)
        return;
    // One rule for the screen per padding, above the theme's; each bar that
    // takes it is marked with its class.
    const std::string mark = "garment-cad-label-padding-" + std::to_string(pixels);
    static std::set<std::string> installed;
    GdkScreen* screen = gtk_widget_get_screen(toolbar);
    if (installed.insert(mark).second && screen)
    {
        const std::string css = "toolbar." + mark + " toolbutton > button { padding-left: " + std::to_string(pixels) +
                                "px; padding-right: " + std::to_string(pixels) + "px; }";
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(toolbar), mark.c_str());
}

wxRect ToolRect(wxToolBar* bar, int pos)
{
    GtkWidget* toolbar = Toolbar(bar);
    if (!toolbar || pos < 0 || pos >= gtk_toolbar_get_n_items(GTK_TOOLBAR(toolbar)))
        return wxRect();
    GtkWidget* shown = GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), pos));
    if (!gtk_widget_get_child_visible(shown))
    {
        shown = nullptr;
        gtk_container_forall(GTK_CONTAINER(toolbar), FindArrow, &shown);
    }
    int x = 0, y = 0;
    if (!shown || !gtk_widget_get_mapped(shown) || !gtk_widget_get_child_visible(shown) ||
        !gtk_widget_translate_coordinates(shown, static_cast<GtkWidget*>(bar->GetHandle()), 0, 0, &x, &y))
        return wxRect();
    GtkAllocation a;
    gtk_widget_get_allocation(shown, &a);
    return wxRect(x, y, a.width, a.height);
}
