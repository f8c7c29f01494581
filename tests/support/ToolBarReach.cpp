#include "tests/support/ToolBarReach.h"

#include <wx/control.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace {
void CollectToolbar(GtkWidget* widget, gpointer data)
{
    GtkWidget** found = static_cast<GtkWidget**>(data);
    if (*found)
        return;
    if (GTK_IS_TOOLBAR(widget))
        *found = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectToolbar, data);
}

GtkToolbar* Toolbar(wxToolBar* bar)
{
    GtkWidget* found = nullptr;
    CollectToolbar(static_cast<GtkWidget*>(bar->GetHandle()), &found);
    return found ? GTK_TOOLBAR(found) : nullptr;
}

// The widget's rectangle on the screen.
wxRect OnScreen(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, ox = 0, oy = 0;
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    return wxRect(ox + x, oy + y, a.width, a.height);
}

// Whole and inside its window.
bool Showing(GtkWidget* widget)
{
    if (!gtk_widget_get_mapped(widget) || !gtk_widget_get_child_visible(widget))
        return false;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y))
        return false;
    GtkAllocation a, window;
    gtk_widget_get_allocation(widget, &a);
    gtk_widget_get_allocation(top, &window);
    return a.width > 1 && x >= 0 && y >= 0 && x + a.width <= window.width && y + a.height <= window.height;
}

void CollectArrow(GtkWidget* widget, gpointer data)
{
    if (GTK_IS_TOGGLE_BUTTON(widget))
        *static_cast<GtkWidget**>(data) = widget;
}

GtkWidget* Arrow(GtkToolbar* toolbar)
{
    GtkWidget* arrow = nullptr;
    gtk_container_forall(GTK_CONTAINER(toolbar), CollectArrow, &arrow);
    return arrow;
}

GtkToolItem* ItemOf(wxToolBar* bar, int id)
{
    GtkToolbar* toolbar = Toolbar(bar);
    const int pos = bar->GetToolPos(id);
    if (!toolbar || pos == wxNOT_FOUND || pos >= gtk_toolbar_get_n_items(toolbar))
        return nullptr;
    return gtk_toolbar_get_nth_item(toolbar, pos);
}
} // namespace

std::vector<ToolPlace> ToolPlaces(wxToolBar* bar)
{
    std::vector<ToolPlace> places;
    GtkToolbar* toolbar = Toolbar(bar);
    if (!toolbar || gtk_toolbar_get_n_items(toolbar) != int(bar->GetToolsCount()))
        return places;
    for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(i);
        if (tool->IsSeparator())
            continue;
        GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
        ToolPlace place;
        place.id = tool->GetId();
        place.shown = !tool->IsControl() || tool->GetControl()->IsShown();
        place.onBar = Showing(GTK_WIDGET(item)) &&
                      (!tool->IsControl() || Showing(static_cast<GtkWidget*>(tool->GetControl()->GetHandle())));
        if (GtkWidget* entry = gtk_tool_item_retrieve_proxy_menu_item(item))
        {
            place.inMenu = true;
            if (GTK_IS_MENU_ITEM(entry) && gtk_menu_item_get_label(GTK_MENU_ITEM(entry)))
                place.menuLabel = wxString::FromUTF8(gtk_menu_item_get_label(GTK_MENU_ITEM(entry)));
            place.menuEnabled = gtk_widget_get_sensitive(entry);
        }
        places.push_back(place);
    }
    return places;
}

bool ChooseOverflowEntry(wxToolBar* bar, int id)
{
    GtkToolItem* item = ItemOf(bar, id);
    if (!item)
        return false;
    GtkWidget* entry = gtk_tool_item_retrieve_proxy_menu_item(item);
    if (!entry || !GTK_IS_MENU_ITEM(entry) || !gtk_widget_get_sensitive(entry))
        return false;
    gtk_menu_item_activate(GTK_MENU_ITEM(entry));
    return true;
}

bool ShownPressed(wxToolBar* bar, int id)
{
    GtkToolItem* item = ItemOf(bar, id);
    return item && GTK_IS_TOGGLE_TOOL_BUTTON(item) && gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(item));
}

wxRect ToolOnScreen(wxToolBar* bar, int id)
{
    GtkToolItem* item = ItemOf(bar, id);
    return item ? OnScreen(GTK_WIDGET(item)) : wxRect();
}

wxRect OverflowArrow(wxToolBar* bar)
{
    GtkToolbar* toolbar = Toolbar(bar);
    GtkWidget* arrow = toolbar ? Arrow(toolbar) : nullptr;
    if (!arrow || !gtk_widget_get_mapped(arrow) || !gtk_widget_get_child_visible(arrow))
        return wxRect();
    return OnScreen(arrow);
}

std::vector<MenuEntry> OverflowMenu(wxToolBar* bar)
{
    std::vector<MenuEntry> entries;
    GtkToolbar* toolbar = Toolbar(bar);
    if (!toolbar)
        return entries;
    // The toolkit attaches the menu to the bar itself.
    for (GList* l = gtk_menu_get_for_attach_widget(GTK_WIDGET(toolbar)); l; l = l->next)
    {
        GtkWidget* menu = static_cast<GtkWidget*>(l->data);
        if (!gtk_widget_get_mapped(menu))
            continue;
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* c = children; c; c = c->next)
        {
            GtkWidget* item = static_cast<GtkWidget*>(c->data);
            if (!GTK_IS_MENU_ITEM(item) || GTK_IS_SEPARATOR_MENU_ITEM(item) || !gtk_widget_get_mapped(item))
                continue;
            const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
            entries.push_back({label ? wxString::FromUTF8(label) : wxString(), OnScreen(item)});
        }
        g_list_free(children);
    }
    return entries;
}
