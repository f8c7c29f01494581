/*
 * Shows a message box through ShowMessageBox with the message box handler cleared, so the
 * toolkit's own dialog appears. While that call is modal, a 20 ms wxTimer looks through GTK's
 * top-level windows for a mapped message dialog. Once the dialog's size has stayed the same for
 * five looks, or after 500 ticks, its size and labels are read into the RealMessageBox and it is
 * answered with OK, which ends ShowMessageBox. The handler in place before is then restored.
 */
#include "tests/support/RealMessageBox.h"

#include <gtest/gtest.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include "platform/MessageBox.h"

namespace {
GtkWidget* ShownMessageDialog()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    // When more than one mapped message dialog is listed, the last one wins.
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
            found = GTK_WIDGET(w->data);
    // Only the list is freed; the windows it named are left alone.
    g_list_free(windows);
    return found;
}

void CollectLabels(GtkWidget* widget, gpointer data)
{
    // Hidden widgets and everything under them are skipped, so labels the user cannot see are
    // never collected.
    if (!gtk_widget_get_visible(widget))
        return;
    if (GTK_IS_LABEL(widget))
        static_cast<std::vector<GtkWidget*>*>(data)->push_back(widget);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectLabels, data);
}

void Read(GtkWidget* dialog, RealMessageBox& box)
{
    box.shown = true;
    GtkAllocation window;
    gtk_widget_get_allocation(dialog, &window);
    box.width = window.width;
    box.height = window.height;
    if (GdkWindow* gdk = gtk_widget_get_window(dialog))
    {
        GdkRectangle frame;
        gdk_window_get_frame_extents(gdk, &frame);
        // The frame extents include the window manager's decoration, so the larger of the two
        // sizes is kept.
        box.width = std::max(box.width, frame.width);
        box.height = std::max(box.height, frame.height);
    }
    std::vector<GtkWidget*> labels;
    CollectLabels(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog)), &labels);
    for (GtkWidget* label : labels)
    {
        const wxString text = wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(label)));
        if (text.empty())
            continue;
        box.labels.push_back(text);
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label));
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        GtkAllocation room;
        gtk_widget_get_allocation(label, &room);
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(label, dialog, 0, 0, &x, &y);
        // A label counts as cut when Pango shortened it, when its laid-out text needs more than
        // its allocation, or when that allocation, moved into the dialog's coordinates, reaches
        // outside the dialog.
        if (pango_layout_is_ellipsized(layout) || logical.width > room.width || logical.height > room.height ||
            x < 0 || y < 0 || x + room.width > window.width || y + room.height > window.height)
            box.cut.push_back(text);
    }
}
} // namespace

RealMessageBox ShowRealMessageBox(const wxString& text, const wxString& caption, long style)
{
    RealMessageBox box;
    // With an empty handler, ShowMessageBox puts up the real dialog instead of a recorded one.
    const MessageBoxHandler previous = SetMessageBoxHandler(MessageBoxHandler());
    // The box is read once its size has stood for a few looks (the
    // toolkit may size it again after it is first shown).
    wxTimer look;
    int ticks = 0, still = 0, lastWidth = -1, lastHeight = -1;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        GtkWidget* dialog = ShownMessageDialog();
        if (!dialog)
        {
            // After 500 ticks of 20 ms, about ten seconds, with no dialog found, the test fails.
            if (ticks > 500)
            {
                look.Stop();
                ADD_FAILURE() << "no message box was shown";
            }
            return;
        }
        const int width = gtk_widget_get_allocated_width(dialog), height = gtk_widget_get_allocated_height(dialog);
        // Counts the looks in a row at an unchanged size; the first look compares against -1, so
        // the count starts at 0.
        still = width == lastWidth && height == lastHeight ? still + 1 : 0;
        lastWidth = width;
        lastHeight = height;
        if (still < 5 && ticks < 500)
            return;
        look.Stop();
        Read(dialog, box);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    });
    look.Start(20);
    EXPECT_EQ(ShowMessageBox(text, caption, style), wxOK);
    // The timer is stopped here as well, in case ShowMessageBox returned before the dialog was
    // read.
    look.Stop();
    SetMessageBoxHandler(previous);
    return box;
}
